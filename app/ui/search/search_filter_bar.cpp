/*
 * Keeps one filter and a block of controls in step in both directions. A control's signal goes
 * through edit(), which changes a copy of the filter, and stores and announces it only if it
 * differs; seed() goes the other way and writes a whole filter into the controls. Both depend on
 * seeding_: while code fills the controls it is set, and edit() ignores the signals they raise.
 * The constructor builds the three rows before the first seed(), which needs the groups made
 * there. Neither seed() nor refreshBook() emits filterChanged, so their callers start any search
 * themselves.
 */
#include "app/ui/search/search_filter_bar.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/search/actions_menu_button.h"
#include "app/ui/search/category_filter_button.h"
#include "app/ui/widgets/eliding_combo_box.h"
#include "app/ui/search/flow_layout.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"
#include "core/amount_parser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int boundWidth = 80;

QHBoxLayout* rowLayout(QWidget* row, int spacing)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A label standing before its control, which screen readers hear by the label's text.
QLabel* labelFor(const QString& text, QWidget* control)
{
    auto* label = new PlainLabel(text);
    label->setBuddy(control);
    control->setAccessibleName(text);
    return label;
}

// Controls that stay together on one line of a wrapping row (a label and what it names).
QWidget* group(std::initializer_list<QWidget*> parts)
{
    auto* together = new QWidget;
    QHBoxLayout* layout = rowLayout(together, 12);
    // The layout makes each part a child of the group, so hiding the group hides a label with its
    // control.
    for (QWidget* part : parts)
        layout->addWidget(part);
    return together;
}

QString boundText(const std::optional<Decimal>& bound)
{
    // The optional is tested, not the amount: a bound of zero is written out, and only an absent
    // one leaves the field empty.
    return bound ? fmt::plainAmountText(*bound) : QString();
}

} // namespace

SearchFilterBar::SearchFilterBar(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , search_(new QLineEdit)
    , actions_(new ActionsMenuButton)
    , period_(new QComboBox)
    , start_(new DayField(model.calendar()))
    , end_(new DayField(model.calendar()))
    , kind_(new QComboBox)
    , categories_(new CategoryFilterButton)
    , min_(new QLineEdit)
    , max_(new QLineEdit)
    , attachments_(new QCheckBox(appText("Solo con allegati")))
    , account_([] {
        auto* picker = new ElidingComboBox;
        // The filter row wraps rather than grows: a long account name is cut on the picker's face.
        picker->setMaximumHintWidth(240);
        return picker;
    }())
    , reset_(new QPushButton(appText("Azzera i filtri")))
{
    setObjectName(QStringLiteral("searchFilters"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(searchRow());
    column->addWidget(periodRow());
    column->addWidget(amountRow());
    // Qt links only widgets of the same window, so this follows the adding of the rows. Each call
    // puts its second widget right after its first, which is why the pairs run in chain order.
    setTabOrder(search_, actions_);
    setTabOrder(actions_, period_);
    setTabOrder(period_, start_);
    setTabOrder(start_, end_);
    setTabOrder(end_, kind_);
    setTabOrder(kind_, categories_);
    setTabOrder(categories_, min_);
    setTabOrder(min_, max_);
    setTabOrder(max_, attachments_);
    setTabOrder(attachments_, account_);
    setTabOrder(account_, reset_);
    // Hidden while they have the keyboard (the period changed by a screen reader, which leaves it where it
    // was; the book's second account gone), they leave it beside them and take it back on their return.
    keysWaitBeside(*start_, *this, period_);
    keysWaitBeside(*end_, *this, period_);
    keysWaitBeside(*account_, *this);
    // Lists the book's categories and accounts too.
    seed(TransactionFilter {});
}

QWidget* SearchFilterBar::searchRow()
{
    auto* row = new QWidget;
    QHBoxLayout* layout = rowLayout(row, 10);
    auto* glass = new SymbolView(QStringLiteral("magnifyingglass"), 14);
    search_->setObjectName(QStringLiteral("searchField"));
    search_->setPlaceholderText(appText("Cerca nella descrizione, nella categoria o un importo"));
    search_->setAccessibleName(appText("Cerca"));
    search_->setClearButtonEnabled(true);
    // Qt's clear button has no text: its action's text is what readers hear it called.
    if (auto* clear = search_->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(appText("Cancella il testo"));
    connect(search_, &QLineEdit::textChanged, this,
        [this](const QString& text) { edit([&](TransactionFilter& f) { f.text = text.toStdString(); }); });
    layout->addWidget(glass);
    layout->addWidget(search_, 1);
    layout->addWidget(actions_);
    return row;
}

QWidget* SearchFilterBar::periodRow()
{
    auto* row = new QWidget;
    // Wraps in a narrow window rather than widening the page.
    auto* layout = new FlowLayout(12, 8, row);
    period_->setObjectName(QStringLiteral("periodPicker"));
    const std::pair<TransactionFilter::Period, const char*> periods[] = {{TransactionFilter::Period::all, "Sempre"},
        {TransactionFilter::Period::thisMonth, "Questo mese"}, {TransactionFilter::Period::thisYear, "Quest'anno"},
        {TransactionFilter::Period::last12Months, "Ultimi 12 mesi"}, {TransactionFilter::Period::custom, "Dal… al…"}};
    // The enum value travels as the entry's data, and both the slot below and seed() go by it, so
    // the order of the entries carries no meaning.
    for (const auto& [period, title] : periods)
        period_->addItem(appText(title), static_cast<int>(period));
    // Connected after filling: a combo box selects the first entry it is given and would signal
    // that as a change.
    connect(period_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto period = static_cast<TransactionFilter::Period>(period_->itemData(index).toInt());
        edit([&](TransactionFilter& f) { f.period = period; });
    });
    start_->setObjectName(QStringLiteral("customStartField"));
    end_->setObjectName(QStringLiteral("customEndField"));
    // Only a day the user picks is stored; until then the pickers only show today.
    connect(start_, &DayField::dayChanged, this,
        [this](Instant day) { edit([&](TransactionFilter& f) { f.customStart = day; }); });
    connect(end_, &DayField::dayChanged, this,
        [this](Instant day) { edit([&](TransactionFilter& f) { f.customEnd = day; }); });
    kind_->setObjectName(QStringLiteral("kindPicker"));
    kind_->addItem(appText("Entrate e uscite"), QString());
    kind_->addItem(appText("Uscite"), QStringLiteral("expense"));
    kind_->addItem(appText("Entrate"), QStringLiteral("income"));
    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The entry without data means both kinds and clears the filter's kind; the one carrying
        // "income" sets TransactionKind::income. seed() looks the entries up by these same
        // strings, so the two places must agree.
        const QString kind = kind_->itemData(index).toString();
        edit([&](TransactionFilter& f) {
            f.kind = kind.isEmpty()
                ? std::nullopt
                : std::optional(kind == QLatin1String("income") ? TransactionKind::income : TransactionKind::expense);
        });
    });
    connect(categories_, &CategoryFilterButton::chosenChanged, this,
        [this](const std::set<std::string>& chosen) { edit([&](TransactionFilter& f) { f.categoryIDs = chosen; }); });

    layout->addWidget(group({labelFor(appText("Periodo"), period_), period_}));
    startLabel_ = labelFor(appText("Dal"), start_);
    startGroup_ = group({startLabel_, start_});
    layout->addWidget(startGroup_);
    endLabel_ = labelFor(appText("al"), end_);
    endGroup_ = group({endLabel_, end_});
    layout->addWidget(endGroup_);
    layout->addWidget(group({labelFor(appText("Tipo"), kind_), kind_}));
    layout->addWidget(categories_);
    return row;
}

QWidget* SearchFilterBar::amountRow()
{
    auto* row = new QWidget;
    // Wraps in a narrow window rather than widening the page; the reset button keeps to the right.
    auto* layout = new FlowLayout(12, 8, row);
    min_->setObjectName(QStringLiteral("minAmountField"));
    min_->setPlaceholderText(appText("min"));
    min_->setFixedWidth(boundWidth);
    max_->setObjectName(QStringLiteral("maxAmountField"));
    max_->setPlaceholderText(appText("max"));
    max_->setFixedWidth(boundWidth);
    // Parsed anew at each change of the text, and the field is not rewritten from the result, so
    // what is being typed stays as typed. When the amount comes out the same, edit() announces
    // nothing.
    connect(min_, &QLineEdit::textChanged, this, [this](const QString& text) {
        edit([&](TransactionFilter& f) { f.minAmount = AmountParser::parse(text.toStdString()); });
    });
    connect(max_, &QLineEdit::textChanged, this, [this](const QString& text) {
        edit([&](TransactionFilter& f) { f.maxAmount = AmountParser::parse(text.toStdString()); });
    });
    attachments_->setObjectName(QStringLiteral("attachmentsToggle"));
    connect(attachments_, &QCheckBox::toggled, this,
        [this](bool on) { edit([&](TransactionFilter& f) { f.onlyWithAttachments = on; }); });
    account_->setObjectName(QStringLiteral("accountPicker"));
    connect(account_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString id = account_->itemData(index).toString();
        edit(
            [&](TransactionFilter& f) { f.accountID = id.isEmpty() ? std::nullopt : std::optional(id.toStdString()); });
    });
    reset_->setObjectName(QStringLiteral("resetFiltersButton"));
    reset_->setAutoDefault(false);
    connect(reset_, &QPushButton::clicked, this, [this] {
        // reset() is silent, since seeding blocks edit(), so the change is announced here, once
        // for all the fields together.
        reset();
        Q_EMIT filterChanged();
    });

    auto* from = labelFor(appText("Importo da"), min_);
    auto* to = labelFor(appText("a"), max_);
    // Replaces the bare "a" that labelFor() gave the field, which tells a screen reader little by
    // itself; set before that call, it would be overwritten.
    max_->setAccessibleName(appText("Importo a"));
    layout->addWidget(group({from, min_, to, max_}));
    layout->addWidget(attachments_);
    accountLabel_ = labelFor(appText("Conto"), account_);
    accountGroup_ = group({accountLabel_, account_});
    layout->addWidget(accountGroup_);
    layout->setTrailingWidget(reset_);
    return row;
}

void SearchFilterBar::edit(const std::function<void(TransactionFilter&)>& change)
{
    if (seeding_)
        return;
    TransactionFilter changed = filter_;
    change(changed);
    if (changed == filter_)
        return;
    // Stored and shown before the signal, as listeners read filter() when it arrives. The reset
    // button is left alone here: it waits for showResetFor(), which the search screen calls once
    // it shows results.
    filter_ = std::move(changed);
    showFilterState();
    Q_EMIT filterChanged();
}

void SearchFilterBar::seed(const TransactionFilter& filter)
{
    // Set first, because fillAccounts() and showFilterState() read filter_ and not the argument.
    filter_ = filter;
    // Setters below can raise their control's changed signal. Unblocked, the amounts would be
    // parsed back from their formatted text into the filter, and a difference would be announced
    // as if the user had made it.
    seeding_ = true;
    search_->setText(QString::fromStdString(filter.text));
    period_->setCurrentIndex(period_->findData(static_cast<int>(filter.period)));
    const QString kind = !filter.kind             ? QString()
        : *filter.kind == TransactionKind::income ? QStringLiteral("income")
                                                  : QStringLiteral("expense");
    kind_->setCurrentIndex(kind_->findData(kind));
    categories_->setCategories(model_.ledger(), filter.categoryIDs);
    min_->setText(boundText(filter.minAmount));
    max_->setText(boundText(filter.maxAmount));
    attachments_->setChecked(filter.onlyWithAttachments);
    fillAccounts();
    seeding_ = false;
    showFilterState();
    showResetFor(filter_);
}

void SearchFilterBar::reset()
{
    seed(TransactionFilter {});
}

void SearchFilterBar::refreshBook()
{
    // Only the lists that come from the book are filled again; the search text and the amounts
    // stay as typed.
    const bool wasSeeding = seeding_;
    seeding_ = true;
    categories_->setCategories(model_.ledger(), filter_.categoryIDs);
    fillAccounts();
    seeding_ = wasSeeding;
}

void SearchFilterBar::fillAccounts()
{
    // The value found is put back instead of false: called from seed(), this must leave the flag
    // set for the caller.
    const bool wasSeeding = seeding_;
    seeding_ = true;
    const std::vector<Account>& accounts = model_.ledger().accounts;
    // Clearing signals index -1, whose empty id would wipe the filter's account through edit()
    // before it is looked up below; the flag prevents that.
    account_->clear();
    account_->addItem(appText("Tutti i conti"), QString());
    for (const Account& account : accounts)
        account_->addItem(QString::fromStdString(account.name), QString::fromStdString(account.id));
    // Entry 0 stands for all accounts, so with the book's second account chosen findData() gives
    // 2. An id not in the list gives -1, which the next line turns into entry 0.
    const int chosen = filter_.accountID ? account_->findData(QString::fromStdString(*filter_.accountID)) : 0;
    account_->setCurrentIndex(std::max(chosen, 0));
    accountGroup_->setVisible(accounts.size() >= 2);
    seeding_ = wasSeeding;
}

void SearchFilterBar::showFilterState()
{
    const bool custom = filter_.period == TransactionFilter::Period::custom;
    // Only the fields are hidden: the picked days stay in the filter, and show again when the
    // custom period is chosen again.
    startGroup_->setVisible(custom);
    endGroup_->setVisible(custom);
    // edit() calls this function, so a day set here must not come back through it: it would be
    // stored as if picked.
    const bool wasSeeding = seeding_;
    seeding_ = true;
    const Instant today = model_.now();
    start_->setDay(filter_.customStart.value_or(today));
    end_->setDay(filter_.customEnd.value_or(today));
    seeding_ = wasSeeding;
}

void SearchFilterBar::showResetFor(const TransactionFilter& shown)
{
    // The window's focus widget is asked below because it remains known while the window is
    // inactive, when the button's own hasFocus() would be false.
    const bool needed = !shown.isEmpty();
    // Pressed, the button goes with the criteria: the keyboard goes where the search starts again, not on
    // along the window's chain past the page.
    if (!needed && window()->focusWidget() == reset_)
        search_->setFocus(Qt::OtherFocusReason);
    // Hidden only after the keyboard has moved: hiding a focused widget makes Qt choose the next
    // one itself.
    reset_->setVisible(needed);
}

} // namespace orvanta::ui
