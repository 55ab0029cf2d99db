/*
 * Shows one person's balance, a form to record an entry with them and the history they share. The
 * constructor builds the three sections first and then calls setPerson(), which fills them through
 * refresh(). The history model is the source of the balance: the label, the settle button and the
 * accessible names are derived from it. record() and deleteEntry() change the book through the
 * ledger model and do not call refresh() themselves, so the balance label is renewed when
 * refresh() next runs.
 */
#include "app/ui/people/person_detail.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/people/balance_text.h"
#include "app/ui/people/shared_history_model.h"
#include "app/ui/people/shared_history_view.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/page_scroll_area.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/prominent_button.h"
#include "core/amount_parser.h"
#include "core/shared_balances.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

// The kind picker's options, in this order.
struct KindOption {
    SharedEntry::Kind kind;
    // The key given to appText() when the picker is filled, so the table itself can stay
    // constexpr.
    const char* text;
};
constexpr KindOption kindOptions[] = {
    {SharedEntry::Kind::paymentReceived, "Mi ha restituito"},
    {SharedEntry::Kind::paymentMade, "Gli ho restituito"},
    {SharedEntry::Kind::theyPaidForMe, "Ha pagato per me"},
};

// The locale's short date with the year in full.
QString dayFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // "dd/MM/yy" becomes "dd/MM/yyyy". A format that already has four letters must be skipped, as
    // each "yy" in it would be doubled and leave eight.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// Spaces and tabs off both ends; line breaks stay.
std::string trimmedNote(const QString& text)
{
    // The text kept is the half-open range from start to end. For two spaces, "a b" and a tab,
    // start stops at 2 and end at 5, which leaves "a b". A text of blanks alone ends with start
    // equal to end and gives an empty note.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start).toStdString();
}

} // namespace

// history_ is created in the initialiser list because buildHistory() dereferences it. The person
// is copied, so the pane does not depend on the caller's object.
PersonDetail::PersonDetail(LedgerViewModel& model, const Person& person, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , person_(person)
    , history_(new SharedHistoryModel(model.calendar(), this))
{
    setObjectName(QStringLiteral("personDetail"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    // Left unfilled so that the viewport's window colour, set below, shows between the sections.
    content->setAutoFillBackground(false);
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(GroupedForm::margin, GroupedForm::margin, GroupedForm::margin, GroupedForm::margin);
    sections->setSpacing(GroupedForm::sectionSpacing);
    sections->addWidget(buildHeader());
    sections->addWidget(buildForm());
    // The stretch gives the history the height the other two sections leave over.
    sections->addWidget(buildHistory(), 1);

    // Behind the sections lies the window colour: a custom theme's windowBackground, else the system's.
    auto* scroll = new PageScrollArea;
    scroll->setObjectName(QStringLiteral("personScroll"));
    scroll->setWidget(content);
    scroll->viewport()->setBackgroundRole(QPalette::Window);
    scroll->viewport()->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Must come after the three build methods: it writes to the labels and the settle button they
    // create.
    setPerson(person);
}

QWidget* PersonDetail::buildHeader()
{
    auto* section = new GroupedFormSection;
    section->setObjectName(QStringLiteral("personHeader"));
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    name_ = new ElidedLabel({}, TextStyle::title2);
    name_->setObjectName(QStringLiteral("personName"));
    name_->setFont(withWeight(name_->font(), QFont::DemiBold));
    balanceText_ = new BalanceText;
    row->addWidget(name_, 1);
    row->addWidget(balanceText_, 0, Qt::AlignVCenter);
    section->addRow(line);
    // The inner line is kept, not the section, because refresh() gives it the accessible name.
    header_ = line;
    return section;
}

QWidget* PersonDetail::buildForm()
{
    auto* section = new GroupedFormSection(appText("Registra"));
    section->setObjectName(QStringLiteral("recordSection"));

    kindPicker_ = new QComboBox;
    kindPicker_->setObjectName(QStringLiteral("kindPicker"));
    // The kind travels as the item's data, so kind() and setKind() do not depend on the order or
    // the wording of the options.
    for (const KindOption& option : kindOptions)
        kindPicker_->addItem(appText(option.text), static_cast<int>(option.kind));
    section->addRow(appText("Cosa"), kindPicker_);

    amount_ = new QLineEdit;
    amount_->setObjectName(QStringLiteral("amountField"));
    amount_->setPlaceholderText(appText("0,00"));
    section->addRow(appText("Importo (€)"), amount_);

    date_ = new QDateEdit;
    date_->setObjectName(QStringLiteral("dateField"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(dayFormat());
    // Today comes from the model's clock and calendar, and is set once: neither a change of person
    // nor a recorded entry resets the date.
    const DateComponents today = model_.calendar().components(model_.now());
    date_->setDate(QDate(today.year, today.month, today.day));
    section->addRow(appText("Data"), date_);

    note_ = new QLineEdit;
    note_->setObjectName(QStringLiteral("noteField"));
    note_->setPlaceholderText(appText("Facoltativa"));
    section->addRow(appText("Nota"), note_);

    error_ = new SecondaryLabel({}, TextStyle::caption);
    error_->setObjectName(QStringLiteral("recordError"));
    error_->setWordWrap(true);
    // The whole row is hidden while there is no message, so that it takes no space in the form.
    errorRow_ = section->addRow(error_);
    errorRow_->hide();

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    settle_ = new QPushButton(appText("Saldo tutto"));
    settle_->setObjectName(QStringLiteral("settleAllButton"));
    record_ = new ProminentButton(appText("Registra"));
    record_->setObjectName(QStringLiteral("recordButton"));
    row->addWidget(settle_);
    row->addStretch(1);
    row->addWidget(record_);
    section->addRow(buttons);
    // The balance is read at the click, so the button settles what the history holds at that
    // moment.
    connect(settle_, &QPushButton::clicked, this, [this] { settleAll(balance()); });
    // Gone while the two are even, back once they are not: meanwhile the keyboard waits on "Registra".
    keysWaitBeside(*settle_, *this, record_);
    connect(record_, &QPushButton::clicked, this, &PersonDetail::record);
    return section;
}

QWidget* PersonDetail::buildHistory()
{
    auto* section = new GroupedFormSection(appText("Storia"));
    section->setObjectName(QStringLiteral("historySection"));
    historyView_ = new SharedHistoryView(*history_);
    historyView_->setMinimumHeight(4 * 30);
    // An empty history shows nothing that could show the focus; its last entry deleted, the keyboard goes
    // to the form that records one.
    takeTabStopWhileFilled(*historyView_, *this, kindPicker_);
    section->addRow(historyView_);
    connect(historyView_, &SharedHistoryView::deleteRequested, this, &PersonDetail::deleteEntry);
    return section;
}

void PersonDetail::setPerson(const Person& person)
{
    person_ = person;
    name_->setText(QString::fromStdString(person.name));
    refresh();
}

void PersonDetail::refresh()
{
    // The history comes first because the balance is read from it, and the summary last because it
    // is put together from the texts of the two labels.
    history_->setHistory(model_.ledger(), person_.id);
    balanceText_->setBalance(history_->balance());
    settle_->setVisible(!history_->balance().isZero());
    // The pane and its first line name the person and how the two stand.
    const QString summary = appText("%@, %@", {textArg(name_->text()), textArg(balanceText_->text())});
    header_->setAccessibleName(summary);
    setAccessibleName(summary);
}

const Decimal& PersonDetail::balance() const
{
    return history_->balance();
}

SharedEntry::Kind PersonDetail::kind() const
{
    return static_cast<SharedEntry::Kind>(kindPicker_->currentData().toInt());
}

void PersonDetail::setKind(SharedEntry::Kind kind)
{
    // A kind missing from kindOptions gives index -1, which leaves the picker without a choice;
    // kind() would then read 0.
    kindPicker_->setCurrentIndex(kindPicker_->findData(static_cast<int>(kind)));
}

// The sign picks the kind and the magnitude fills the amount: 12.50 prepares a payment received of
// 12.50, -12.50 a payment made of 12.50. Zero prepares a payment made of zero, which record()
// refuses. The date and the note stay as they are.
void PersonDetail::settleAll(const Decimal& balance)
{
    setKind(balance.signum() > 0 ? SharedEntry::Kind::paymentReceived : SharedEntry::Kind::paymentMade);
    amount_->setText(fmt::amountFieldText(balance.magnitude()));
}

void PersonDetail::record()
{
    const std::optional<Decimal> amount = AmountParser::parse(amount_->text().toStdString());
    // Text that can't be parsed, zero and negative amounts share one message. The amount has to be
    // positive because the direction lies in the kind.
    if (!amount || amount->signum() <= 0) {
        setError(appText("Scrivi un importo maggiore di zero, per esempio 12,50."));
        return;
    }
    const QDate day = date_->date();
    SharedEntry entry;
    entry.id = Uuid::random();
    entry.personID = person_.id;
    entry.kind = kind();
    entry.amount = *amount;
    // The picked day is rebuilt in the model's calendar, the one that also supplied today's date,
    // and stored as that day's noon.
    entry.date = model_.calendar().noonOfDay(model_.calendar().date(day.year(), day.month(), day.day(), 12));
    entry.note = trimmedNote(note_->text());
    // A value returned here is the refusal to show. The early return then keeps the fields as
    // typed, so the user can correct them and try again.
    if (std::optional<QString> refusal = model_.attemptChange([&](Ledger& book) { addSharedEntry(book, entry); })) {
        setError(*refusal);
        return;
    }
    setError({});
    // Only the amount and the note are emptied; the kind and the date stay for a further entry.
    amount_->clear();
    note_->clear();
}

QString PersonDetail::errorText() const
{
    // isHidden() tells whether the row itself was hidden, so the answer holds even while the pane
    // is not on screen.
    return errorRow_->isHidden() ? QString() : error_->text();
}

void PersonDetail::setError(const QString& text)
{
    error_->setText(text);
    // An empty text takes the row away, which is how record() clears an earlier message.
    errorRow_->setVisible(!text.isEmpty());
}

void PersonDetail::deleteEntry(int row)
{
    if (row < 0 || row >= history_->rowCount())
        return;
    // The view speaks in rows and the book in ids, so the row is translated through the history
    // model.
    model_.deleteSharedEntry(history_->row(row).id);
}

} // namespace orvanta::ui
