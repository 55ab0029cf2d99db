/*
 * Edits a recurring movement on a sheet whose fields write each change straight into draft_. The
 * constructor builds the two sections, then showDraft() fills the fields that depend on the kind.
 * A change of kind goes through the draft's setMode() and back through showDraft(), so the fields
 * follow what the draft decided. save() makes a rule from the draft, hands it to the model, and
 * closes the sheet or shows the refusal.
 */
#include "app/ui/organisation/recurring_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/account_picker.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/widgets/fitted_combo_box.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/segmented_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace orvanta::ui {

namespace {

// Shows the year in four digits: "dd/MM/yy" becomes "dd/MM/yyyy". The test comes first because
// replacing "yy" inside "yyyy" would double it to eight letters.
QString dayFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QComboBox* picker(const char* name)
{
    auto* combo = new FittedComboBox;
    combo->setObjectName(QLatin1String(name));
    return combo;
}

QDateEdit* dayField(const char* name)
{
    auto* field = new QDateEdit;
    field->setObjectName(QLatin1String(name));
    field->setCalendarPopup(true);
    field->setDisplayFormat(dayFormat());
    return field;
}

// The id travels as the item's data; the pickers' handlers read it back from there, and select()
// searches by it.
void addItem(QComboBox* combo, const std::string& symbol, const std::string& name, const std::string& id)
{
    combo->addItem(
        icons::symbolIcon(QString::fromStdString(symbol)), QString::fromStdString(name), QString::fromStdString(id));
}

// An id that is not in the list gives index -1, which leaves the picker with nothing chosen.
void select(QComboBox* combo, const std::string& id)
{
    combo->setCurrentIndex(combo->findData(QString::fromStdString(id)));
}

} // namespace

RecurringEditor::RecurringEditor(LedgerViewModel& model, const RecurringDraft& draft, QWidget* parent)
    : SheetScaffold(draft.isNew ? appText("Nuova ricorrenza") : appText("Modifica"),
        draft.isNew ? appText("Crea") : appText("Salva"), parent, sheetWidth)
    , model_(model)
    , draft_(draft)
    , manyAccounts_(model.ledger().accounts.size() >= 2)
{
    setObjectName(QStringLiteral("recurringEditor"));
    connect(this, &SheetScaffold::confirmRequested, this, &RecurringEditor::save);
    // Both sections must exist before showDraft(), which uses their fields and rows without
    // checking most of them for null.
    makeMainSection();
    makeRepeatSection();
    showDraft();
    amount_->setFocus();
}

void RecurringEditor::makeMainSection()
{
    GroupedFormSection* section = addSection();
    // The order has to match RecurringDraft::Mode, because the segment's index is passed to
    // setMode() and mode() is used as the index.
    std::vector<SegmentedControl::Segment> segments {
        {QStringLiteral("expense"), appText("Uscita")}, {QStringLiteral("income"), appText("Entrata")}};
    // A draft that is already a transfer needs the third segment even in a book with one account,
    // or mode() would point past the last one.
    if (manyAccounts_ || draft_.transferToAccountID)
        segments.push_back({QStringLiteral("transfer"), appText("Giroconto")});
    kind_ = new SegmentedControl(segments);
    kind_->setObjectName(QStringLiteral("kindControl"));
    kind_->setAccessibleName(appText("Tipo"));
    section->addRow(appText("Tipo"), kind_);
    // showDraft() sets this control's index itself. Comparing with the draft's mode stops that
    // from starting another round.
    connect(kind_, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index == draft_.mode())
            return;
        draft_.setMode(index, model_.ledger());
        showDraft();
    });

    amount_ = new QLineEdit(draft_.amountText);
    amount_->setObjectName(QStringLiteral("amountField"));
    amount_->setPlaceholderText(appText("0,00"));
    section->addRow(appText("Importo (€)"), amount_);
    connect(amount_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.amountText = text; });

    from_ = picker("fromPicker");
    fromRow_ = section->addRow(appText("Da"), from_);
    // activated comes from the user's choice and not from changes made in code, so clearing and
    // refilling the pickers does not overwrite the draft. A new source refills both lists, since
    // "Verso" leaves the source out.
    connect(from_, &QComboBox::activated, this, [this](int index) {
        draft_.accountID = from_->itemData(index).toString().toStdString();
        fillAccounts();
    });
    to_ = picker("toPicker");
    toRow_ = section->addRow(appText("Verso"), to_);
    connect(to_, &QComboBox::activated, this,
        [this](int index) { draft_.transferToAccountID = to_->itemData(index).toString().toStdString(); });
    category_ = picker("categoryPicker");
    categoryRow_ = section->addRow(appText("Categoria"), category_);
    connect(category_, &QComboBox::activated, this,
        [this](int index) { draft_.categoryID = category_->itemData(index).toString().toStdString(); });
    // With fewer than two accounts account_ and accountRow_ stay null, so code that uses them has
    // to check first. This picker and "Da" both write draft_.accountID: the account chosen carries
    // over when the kind changes.
    if (manyAccounts_) {
        account_ = new AccountPicker(model_);
        account_->setObjectName(QStringLiteral("accountPicker"));
        accountRow_ = section->addRow(appText("Conto"), account_);
        connect(account_, &AccountPicker::selectionChanged, this,
            [this](const QString& id) { draft_.accountID = id.toStdString(); });
    }

    note_ = new QLineEdit(QString::fromStdString(draft_.note));
    note_->setObjectName(QStringLiteral("noteField"));
    note_->setPlaceholderText(appText("Per esempio Affitto"));
    section->addRow(appText("Nota"), note_);
    connect(note_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.note = text.toStdString(); });
}

void RecurringEditor::makeRepeatSection()
{
    GroupedFormSection* section = addSection({},
        draft_.isNew
            ? appText("Se la prima volta è nel passato, Orvanta crea subito anche i movimenti già scaduti.")
            : appText("Le modifiche valgono per le prossime volte: i movimenti già creati restano come sono."));
    frequency_ = picker("frequencyPicker");
    // The frequency's number is stored as item data, so the order of the entries can change
    // without changing what is saved.
    frequency_->addItem(appText("Ogni settimana"), static_cast<int>(RecurringRule::Frequency::weekly));
    frequency_->addItem(appText("Ogni mese"), static_cast<int>(RecurringRule::Frequency::monthly));
    frequency_->addItem(appText("Ogni anno"), static_cast<int>(RecurringRule::Frequency::yearly));
    frequency_->setCurrentIndex(frequency_->findData(static_cast<int>(draft_.frequency)));
    section->addRow(appText("Si ripete"), frequency_);
    connect(frequency_, &QComboBox::activated, this, [this](int index) {
        draft_.frequency = static_cast<RecurringRule::Frequency>(frequency_->itemData(index).toInt());
    });

    start_ = dayField("startField");
    // Set before the signal is connected, so that showing the date does not write it back to the
    // draft.
    setDay(start_, draft_.startDate);
    section->addRow(appText("La prima volta"), start_);
    connect(start_, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (day.isValid())
            draft_.startDate = dayOf(day);
    });

    // The handler uses endRow_, so it is connected after that row is made; until then the row's
    // visibility is set by hand. Switching the end off hides the date but keeps it in the draft,
    // and switching it on again brings it back.
    hasEnd_ = new QCheckBox;
    hasEnd_->setObjectName(QStringLiteral("endToggle"));
    hasEnd_->setChecked(draft_.hasEnd);
    section->addRow(appText("Ha una fine"), hasEnd_);
    end_ = dayField("endField");
    setDay(end_, draft_.endDate);
    endRow_ = section->addRow(appText("L'ultima volta"), end_);
    endRow_->setVisible(draft_.hasEnd);
    connect(hasEnd_, &QCheckBox::toggled, this, [this](bool on) {
        draft_.hasEnd = on;
        endRow_->setVisible(on);
    });
    connect(end_, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (day.isValid())
            draft_.endDate = dayOf(day);
    });

    placeRefusalIn(section);
}

// Reads the day with the model's calendar, the same one dayOf() writes with, so that a day
// survives the round trip: 3 May 2024 is stored as noon of that day and shown again as 3 May.
void RecurringEditor::setDay(QDateEdit* field, Instant day)
{
    const DateComponents parts = model_.calendar().components(day);
    field->setDate(QDate(parts.year, parts.month, parts.day));
}

Instant RecurringEditor::dayOf(const QDate& date) const
{
    return model_.calendar().date(date.year(), date.month(), date.day(), 12);
}

// Touches only what depends on the kind; amount, note and dates stay as typed. The rows for the
// other kinds are hidden, not removed, so their fields can be filled either way.
void RecurringEditor::showDraft()
{
    const bool transfer = draft_.transferToAccountID.has_value();
    kind_->setCurrentIndex(draft_.mode());
    fromRow_->setVisible(transfer);
    toRow_->setVisible(transfer);
    categoryRow_->setVisible(!transfer);
    if (accountRow_)
        accountRow_->setVisible(!transfer);
    fillAccounts();
    fillCategories();
}

// The list depends on the draft's kind, so it is rebuilt each time. If the draft's category is not
// in it, the picker shows no choice and the draft keeps its id until the user picks one.
void RecurringEditor::fillCategories()
{
    category_->clear();
    for (const TransactionCategory& category : model_.ledger().categories(draft_.kind))
        addItem(category_, category.symbol, category.name, category.id);
    select(category_, draft_.categoryID);
}

// With accounts A, B and C and A as the source, "Da" lists all three and "Verso" lists B and C.
// Making B the source changes "Verso" to A and C.
void RecurringEditor::fillAccounts()
{
    from_->clear();
    to_->clear();
    for (const Account& account : model_.ledger().accounts) {
        addItem(from_, account.symbol, account.name, account.id);
        if (account.id != draft_.accountID)
            addItem(to_, account.symbol, account.name, account.id);
    }
    select(from_, draft_.accountID);
    // A destination equal to the source shows no choice; saving then says why.
    select(to_, draft_.transferToAccountID.value_or(std::string()));
    if (account_)
        account_->setSelection(QString::fromStdString(draft_.accountID));
}

// Without a valid amount the model is not called. An empty result from saveRecurring() means
// success: it also clears the error of an earlier attempt and closes the sheet. After a refusal
// the draft keeps its id, so trying again sends the same rule with the corrected fields.
void RecurringEditor::save()
{
    if (const std::optional<RecurringRule> rule = draft_.makeRule(model_.calendar()))
        error_ = model_.saveRecurring(*rule);
    else
        error_ = appText("Scrivi un importo maggiore di zero, per esempio 12,50.");
    if (!error_) {
        accept();
        return;
    }
    setRefusal(*error_);
}

QLabel* RecurringEditor::errorLabel() const
{
    return refusalLabelOf(this);
}

} // namespace orvanta::ui
