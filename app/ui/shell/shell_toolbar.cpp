/*
 * Builds the main toolbar and keeps it in step with one ledger model, which setModel attaches and
 * replaces. The buttons and entries that act on the book call the model directly, after checking
 * that there is one. The model's signals lead back to refresh, which works out what is visible,
 * the month's title, the account's label and the account menu from the model's present state.
 * Changes of page, month and account refresh at once, while ledger changes pass through a timer
 * that folds a burst into one refresh.
 */
#include "app/ui/shell/shell_toolbar.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/model/profiles_controller.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/shell/page_table.h"
#include "app/ui/shell/profile_switcher.h"
#include "app/ui/shell/toolbar_menu_access.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/menu_button.h"
#include "app/ui/widgets/plain_text.h"

#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSizePolicy>
#include <QToolButton>
#include <algorithm>

namespace orvanta::ui {

namespace {

// Decides where the month arrows, the month's title and the account menu belong; refresh hides
// them on the other pages.
bool isMonthPage(SidebarItem page)
{
    using Page = SidebarItem::Page;
    return page == SidebarItem(Page::transactions) || page == SidebarItem(Page::charts)
        || page == SidebarItem(Page::budgets);
}

// Menu text takes a single ampersand as a mnemonic mark and does not draw it. An account named
// "Casa & Auto" therefore goes in as "Casa && Auto" and reads as it was typed.
QString literalMenuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The month's title keeps the widest width it has had, at a fixed size: a month of a name no wider then
// lays out neither the toolbar nor the window under it (a label of a free size asks for both on every new
// text), and the arrow after it stays where it was.
class MonthTitle : public PlainLabel {
public:
    // The floor for the title's width in pixels, so that a short first month does not start the
    // label narrower than this.
    static constexpr int narrowest = 130;

    explicit MonthTitle(QWidget* parent)
        : PlainLabel(QString(), TextStyle::headline, parent)
    { }

    void setTitle(const QString& title)
    {
        // refresh calls this for changes that leave the month alone too; the same text leaves here
        // before anything is measured or laid out.
        if (title == text())
            return;
        setText(title);
        fit();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        PlainLabel::changeEvent(event);
        // Widths measured with the old font or style no longer hold, so the widest one is
        // forgotten and measured anew. This is the one place where the title can become narrower.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            widest_ = 0;
            fit();
        }
    }

private:
    void fit()
    {
        const QSize hint = sizeHint();
        // Size hints of 110, 150 and 140 in turn give widths of 130, 150 and 150: first the floor,
        // then the wider name, which is then kept. The height follows the present hint.
        widest_ = std::max({widest_, hint.width(), narrowest});
        setFixedSize(widest_, hint.height());
    }

    int widest_ = 0;
};

} // namespace

ShellToolbar::ShellToolbar(ProfilesController& profiles, QWidget* parent)
    : QToolBar(parent)
    , profiles_(profiles)
    , switcher_(new ProfileSwitcher(profiles, this))
{
    setObjectName(QStringLiteral("toolbar"));
    setAccessibleName(appText("Barra degli strumenti"));
    // With a single shot and an interval of zero the timer fires once, when control is back in the
    // event loop. Starting it again while it waits just restarts it, so ten ledger changes in a
    // row end in one refresh.
    refreshAfterBookChange_.setSingleShot(true);
    refreshAfterBookChange_.setInterval(0);
    connect(&refreshAfterBookChange_, &QTimer::timeout, this, &ShellToolbar::refresh);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize({18, 18});
    // Items are appended, so the order of the calls from here on is their order on the toolbar.
    addWidget(switcher_);
    connect(switcher_, &ProfileSwitcher::manageRequested, this, &ShellToolbar::manageProfilesRequested);
    // Parts the book's name from the month; it goes with the month's items.
    monthActions_.push_back(addSeparator());
    buildMonthNavigation();
    buildAccountMenu();
    auto* spacer = new QWidget(this);
    // The empty widget takes up the spare width and so pushes the buttons added after it to the
    // far end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);
    buildNewMovement();
    buildImportExport();
    QToolButton* settings = addButton(QStringLiteral("openSettings"), appText("Impostazioni"),
        QStringLiteral("gearshape"), appText("Impostazioni: aspetto, lingua e backup (Ctrl+,)"));
    connect(settings, &QToolButton::clicked, this, &ShellToolbar::settingsRequested);
}

// The button goes to the end of the toolbar, so right after this call its action is
// actions().constLast(). The callers that must show or hide it later rely on that.
QToolButton* ShellToolbar::addButton(
    const QString& objectName, const QString& text, const QString& symbol, const QString& help, bool opensMenu)
{
    auto* button = new QToolButton(this);
    if (opensMenu)
        exposeMenuToAssistiveTools(button);
    button->setObjectName(objectName);
    button->setText(text);
    button->setAccessibleName(text);
    if (!symbol.isEmpty())
        button->setIcon(icons::symbolIcon(symbol));
    // Without a symbol, as for the button back to the current month, the text has to be visible.
    button->setToolButtonStyle(symbol.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    setPlainToolTip(button, help);
    button->setAccessibleDescription(help);
    addWidget(button);
    return button;
}

// The text is set although the icon-only style does not draw it; buildAccountMenu changes the
// style to bring it out.
MenuButton* ShellToolbar::addMenuButton(
    const QString& objectName, const QString& text, const QString& symbol, const QString& help, QMenu* menu)
{
    auto* button = new MenuButton(this);
    button->setObjectName(objectName);
    button->setPlainText(text);
    button->setAccessibleName(text);
    button->setIcon(icons::symbolIcon(symbol));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setMenu(menu);
    setPlainToolTip(button, help);
    button->setAccessibleDescription(help);
    addWidget(button);
    return button;
}

void ShellToolbar::buildMonthNavigation()
{
    // A widget in a QToolBar is shown and hidden through the action that addWidget made for it, so
    // the actions are what is kept. It must run straight after an item is added, while that item
    // is still the last.
    const auto track = [this] { monthActions_.push_back(actions().constLast()); };
    QToolButton* previous = addButton(QStringLiteral("previousMonth"), appText("Mese precedente"),
        QStringLiteral("chevron.left"), appText("Mese precedente"));
    track();
    connect(previous, &QToolButton::clicked, this, [this] {
        if (model_)
            model_->stepMonth(-1);
    });
    monthTitle_ = new MonthTitle(this);
    monthTitle_->setObjectName(QStringLiteral("monthTitle"));
    // Digits of equal width keep the title from changing width merely because the figures of the
    // year differ.
    monthTitle_->setFont(withMonospacedDigits(monthTitle_->font()));
    monthTitle_->setAlignment(Qt::AlignCenter);
    addWidget(monthTitle_);
    track();
    QToolButton* next = addButton(QStringLiteral("nextMonth"), appText("Mese successivo"),
        QStringLiteral("chevron.right"), appText("Mese successivo"));
    track();
    connect(next, &QToolButton::clicked, this, [this] {
        if (model_)
            model_->stepMonth(1);
    });
    QToolButton* today
        = addButton(QStringLiteral("currentMonth"), appText("Oggi"), QString(), appText("Torna al mese in corso"));
    // Kept out of monthActions_ because it has a condition of its own: it is also hidden while the
    // current month is on screen.
    todayAction_ = actions().constLast();
    connect(today, &QToolButton::clicked, this, [this] {
        if (model_)
            model_->goToCurrentMonth();
    });
}

void ShellToolbar::buildAccountMenu()
{
    accountMenu_ = new QMenu(this);
    accountMenu_->setObjectName(QStringLiteral("accountMenu"));
    accountButton_ = addMenuButton(QStringLiteral("accountPicker"), appText("Conto"),
        QStringLiteral("square.stack.3d.up"), appText("Mostra un solo conto"), accountMenu_);
    // The chosen account is to be read on the button itself, so this replaces the icon-only style
    // set by addMenuButton.
    accountButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    accountAction_ = actions().constLast();
    // The refresh after a ledger change waits for the timer. Rebuilding on opening as well keeps a
    // menu opened before then from listing the old accounts.
    connect(accountMenu_, &QMenu::aboutToShow, this, &ShellToolbar::rebuildAccountMenu);
}

// Collects what the entries depend on (the model, the title for all accounts, the selection, and
// the id, name and symbol of the accounts) and compares it with what the menu was last built from.
// Equal sources leave the menu untouched, which makes it cheap to call from refresh. Anything new
// that an entry shows has to join the source, or its changes would go unnoticed.
void ShellToolbar::rebuildAccountMenu()
{
    AccountMenuSource source;
    source.model = model_;
    if (model_) {
        source.allTitle = appText("Tutti i conti");
        source.selected = model_->selectedAccountID();
        for (const Account& account : model_->ledger().accounts)
            source.accounts.push_back({account.id, account.name, account.symbol});
    }
    if (accountMenuSource_ == source)
        return;
    accountMenuSource_ = std::move(source);
    accountMenu_->clear();
    // QMenu::clear deletes the entries the menu owns but not the group, which is a separate child
    // of the menu. Without this loop one more group would be left behind at each rebuild.
    for (QActionGroup* group : accountMenu_->findChildren<QActionGroup*>())
        delete group;
    if (!model_)
        return;
    auto* group = new QActionGroup(accountMenu_);
    const std::optional<std::string>& selected = model_->selectedAccountID();
    const auto add = [&](const QString& title, const QString& symbol, std::optional<std::string> id) {
        QAction* entry = accountMenu_->addAction(icons::symbolIcon(symbol), literalMenuText(title));
        entry->setCheckable(true);
        // Two optionals are compared: with no account selected both are empty for the entry of all
        // accounts, so that one is checked.
        entry->setChecked(selected == id);
        entry->setObjectName(
            id ? QStringLiteral("account.") + QString::fromStdString(*id) : QStringLiteral("account.all"));
        // An action group is exclusive by default, so checking one entry unchecks the one before.
        group->addAction(entry);
        // The entry is tied to the model whose accounts it lists, because the id means something
        // in that book. The weak pointer turns null if the model is destroyed first, and choosing
        // the entry then does nothing.
        QPointer<LedgerViewModel> model = model_;
        connect(entry, &QAction::triggered, this, [model, id] {
            if (model)
                model->setSelectedAccountID(id);
        });
    };
    add(appText("Tutti i conti"), QStringLiteral("square.stack.3d.up"), std::nullopt);
    accountMenu_->addSeparator();
    for (const Account& account : model_->ledger().accounts)
        add(QString::fromStdString(account.name), QString::fromStdString(account.symbol), account.id);
}

void ShellToolbar::buildNewMovement()
{
    QToolButton* button = addButton(QStringLiteral("newMovement"), appText("Nuovo movimento"), QStringLiteral("plus"),
        appText("Nuovo movimento (Ctrl+N). La freccia sceglie uscita, entrata o giroconto."), true);
    // This mode splits the button: its body emits clicked, handled below, and its arrow opens the
    // menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    newMenu_ = new QMenu(button);
    newMenu_->setObjectName(QStringLiteral("newMovementMenu"));
    button->setMenu(newMenu_);
    const auto add = [this](const char* name, const QString& text, const QString& symbol, TransactionEditorMode mode) {
        QAction* entry = newMenu_->addAction(icons::symbolIcon(symbol), text);
        entry->setObjectName(QString::fromLatin1(name));
        connect(entry, &QAction::triggered, this, [this, mode] {
            if (model_)
                model_->newTransaction(mode);
        });
        return entry;
    };
    add("newExpense", appText("Nuova uscita"), QStringLiteral("minus.circle"), TransactionEditorMode::expense);
    add("newIncome", appText("Nuova entrata"), QStringLiteral("plus.circle"), TransactionEditorMode::income);
    // Kept, unlike the other two entries, because refresh hides it when the book has fewer than
    // two accounts to move money between.
    transferAction_ = add("newTransfer", appText("Nuovo giroconto"), QStringLiteral("arrow.left.arrow.right"),
        TransactionEditorMode::transfer);
    // The button's body always starts an expense.
    connect(button, &QToolButton::clicked, this, [this] {
        if (model_)
            model_->newTransaction(TransactionEditorMode::expense);
    });
}

// The entries call the same model methods as the commands of the menu bar, where true exports the
// month and false everything. The button is not kept, as nothing here changes it afterwards.
void ShellToolbar::buildImportExport()
{
    importExportMenu_ = new QMenu(this);
    importExportMenu_->setObjectName(QStringLiteral("importExportMenu"));
    addMenuButton(QStringLiteral("importExport"), appText("Importa ed esporta"),
        QStringLiteral("arrow.up.arrow.down.square"), appText("Importa ed esporta in CSV"), importExportMenu_);
    QAction* import = importExportMenu_->addAction(
        icons::symbolIcon(QStringLiteral("square.and.arrow.down")), appText("Importa estratto conto CSV…"));
    import->setObjectName(QStringLiteral("importStatement"));
    connect(import, &QAction::triggered, this, [this] {
        if (model_)
            model_->chooseImportFile();
    });
    importExportMenu_->addSeparator();
    QAction* month = importExportMenu_->addAction(
        icons::symbolIcon(QStringLiteral("square.and.arrow.up")), appText("Esporta il mese in CSV…"));
    month->setObjectName(QStringLiteral("exportMonth"));
    connect(month, &QAction::triggered, this, [this] {
        if (model_)
            model_->exportCSV(true);
    });
    QAction* all = importExportMenu_->addAction(
        icons::symbolIcon(QStringLiteral("square.and.arrow.up.on.square")), appText("Esporta tutto in CSV…"));
    all->setObjectName(QStringLiteral("exportAll"));
    connect(all, &QAction::triggered, this, [this] {
        if (model_)
            model_->exportCSV(false);
    });
}

void ShellToolbar::setModel(LedgerViewModel* model)
{
    // The old model's connections go first, or its signals would keep refreshing a toolbar that
    // shows another book. The list holds just the connections made below, so those of the buttons
    // and the timer survive the switch.
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    model_ = model;
    if (model) {
        // The loop works because the three signals share one member function type; a signal with
        // other parameters would need a connect of its own, like the one below.
        for (auto signal : {&LedgerViewModel::sidebarSelectionChanged, &LedgerViewModel::selectedMonthChanged,
                 &LedgerViewModel::selectedAccountIDChanged})
            connections_.push_back(connect(model, signal, this, &ShellToolbar::refresh));
        // QTimer::start also has overloads that take an interval; qOverload<>() picks the one
        // without arguments, which keeps the interval of zero.
        connections_.push_back(connect(
            model, &LedgerViewModel::ledgerChanged, &refreshAfterBookChange_, qOverload<>(&QTimer::start)));
    }
    refresh();
}

void ShellToolbar::refresh()
{
    // With no model there is nothing to read, so the items stay as they were last set.
    if (!model_)
        return;
    const bool monthPage = isMonthPage(shownPage(*model_));
    const bool severalAccounts = model_->ledger().accounts.size() >= 2;
    for (QAction* action : monthActions_)
        action->setVisible(monthPage);
    static_cast<MonthTitle*>(monthTitle_)->setTitle(model_->monthTitle());
    const Calendar& calendar = model_->calendar();
    // The starts of the two months are compared, not the dates: a selected 3 May and a present 20
    // May both give the start of May, so the button back to today stays hidden.
    const bool currentMonth
        = calendar.monthInterval(model_->selectedMonth()).start == calendar.monthInterval(model_->now()).start;
    todayAction_->setVisible(monthPage && !currentMonth);
    accountAction_->setVisible(monthPage && severalAccounts);
    transferAction_->setVisible(severalAccounts);

    // This title stands when no account is selected, when the book has fewer than two accounts, or
    // when the selected id matches none of them.
    QString accountTitle = appText("Tutti i conti");
    if (const std::optional<std::string>& id = model_->selectedAccountID(); id && severalAccounts)
        for (const Account& account : model_->ledger().accounts)
            if (account.id == *id)
                accountTitle = QString::fromStdString(account.name);
    if (accountButton_->plainText() != accountTitle)
        accountButton_->setPlainText(accountTitle);
    // The button's name for assistive tools carries the choice too, for example "Conto: Tutti i
    // conti".
    setAccessibleNameOnChange(accountButton_, appText("Conto: %@", {textArg(accountTitle)}));
    rebuildAccountMenu();
}

bool ShellToolbar::showsMonthNavigation() const
{
    // The first of these actions is the separator. refresh gives the whole list the same
    // visibility, so one action answers for them all.
    return !monthActions_.empty() && monthActions_.front()->isVisible();
}

bool ShellToolbar::showsToday() const
{
    // This is the action's own flag as refresh left it, so it does not depend on the window being
    // on screen.
    return todayAction_->isVisible();
}

bool ShellToolbar::showsAccountMenu() const
{
    return accountAction_->isVisible();
}

bool ShellToolbar::offersTransfer() const
{
    return transferAction_->isVisible();
}

} // namespace orvanta::ui
