/*
 * Keeps a column of blocks and the month's list in step with the model. Model signals, palette
 * changes and the minute timer end in scheduleRefresh(), which queues one refreshNow() or, while
 * the page is away, leaves the work to catchUp_; refreshBlocks() then fills, shows and hides the
 * blocks. Deletions pass through requestDeletion(), which holds the ids in pendingDeletion_ while
 * the user is asked, and reach the model on a yes.
 */
#include "app/ui/movements/transactions_page.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/movements/alerts_banner.h"
#include "app/ui/movements/budget_alert.h"
#include "app/ui/movements/empty_month_view.h"
#include "app/ui/movements/forecast_tile.h"
#include "app/ui/movements/quick_add_button.h"
#include "app/ui/movements/salary_due_banner.h"
#include "app/ui/movements/summary_tiles.h"
#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/confirmation.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/notice_banner.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/window_preparation.h"
#include "core/unemployment_period.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace orvanta::ui {

// table_ is handed *rows_, so rows_ must stay declared, and thus built, before it. The blocks are
// made without a parent; the page's layout adopts them as they are added. countRow_, count_ and
// quickAdd_ stay null until makeCountRow() has run.
TransactionsPage::TransactionsPage(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , rows_(new TransactionListModel(model, this))
    , summary_(new SummaryTiles)
    , salary_(new SalaryDueBanner(model))
    , alerts_(new AlertsBanner(model))
    , unemployment_(new NoticeBanner(QStringLiteral("person.badge.clock"), namedColor(NamedColor::gray), {}))
    , budget_(new BudgetAlert([&model] { model.setSidebarSelection(SidebarItem(SidebarItem::Page::budgets)); }))
    , emptyMonth_(new EmptyMonthView(model))
    , table_(new TransactionTableView(*rows_))
    , minute_(new QTimer(this))
    , catchUp_(
          [this](bool changed) {
              // The list resumes whether or not anything changed; the blocks are filled again only
              // for a change.
              rows_->setPaused(false);
              if (changed)
                  refreshBlocks();
          },
          [this] { rows_->setPaused(true); })
{
    setObjectName(QStringLiteral("transactionsPage"));
    setAccessibleName(appText("Movimenti"));
    unemployment_->setObjectName(QStringLiteral("unemploymentNotice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    for (QWidget* block : std::initializer_list<QWidget*> {summary_, salary_, alerts_, unemployment_, budget_})
        column->addWidget(block);
    // This view and the table both stretch, but refreshBlocks() shows just one of them, so the
    // shown one takes all the height left over.
    column->addWidget(emptyMonth_, 1);
    column->addWidget(makeCountRow());
    column->addWidget(table_, 1);

    connect(table_, &TransactionTableView::openRequested, this, [this](const Uuid& id) { model_.editTransaction(id); });
    connect(table_, &TransactionTableView::deleteRequested, this, &TransactionsPage::requestDeletion);
    // The loop variable has one type, so a signal can join this list only if its parameters are
    // the same as the others'.
    for (auto signal : {&LedgerViewModel::ledgerRevisionChanged, &LedgerViewModel::selectedMonthChanged,
             &LedgerViewModel::selectedAccountIDChanged, &LedgerViewModel::salaryReminderChanged,
             &LedgerViewModel::salaryPostponedDayChanged, &LedgerViewModel::alertSettingsChanged,
             &LedgerViewModel::isDemoChanged})
        connect(&model_, signal, this, &TransactionsPage::scheduleRefresh);
    // The forecast goes while another month is shown: its button's keyboard waits beside it meanwhile.
    keysWaitBeside(*summary_->forecastTile()->infoButton(), *this);
    // Forecast, alerts and the salary reminder follow the clock's minute.
    minute_->setInterval(60 * 1000);
    connect(minute_, &QTimer::timeout, this, &TransactionsPage::scheduleRefresh);
    minute_->start();
    // Called directly, not scheduled, so that the page has its contents before the event loop
    // turns. It needs the count row built above.
    refreshBlocks();
}

QWidget* TransactionsPage::makeCountRow()
{
    countRow_ = new QWidget;
    countRow_->setObjectName(QStringLiteral("countRow"));
    auto* row = new QHBoxLayout(countRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    count_ = new PlainLabel({}, TextStyle::headline);
    count_->setObjectName(QStringLiteral("transactionCount"));
    row->addWidget(count_);
    row->addStretch(1);
    struct Button {
        const char* title;
        const char* symbol;
        const char* help;
        const char* name;
        TransactionEditorMode mode;
    };
    // The order matters: refreshTheme() tints the buttons by index, and refreshBlocks() hides the
    // transfer button as number 2.
    const Button buttons[] = {
        {"Uscita", "minus", "Nuova uscita", "newExpenseButton", TransactionEditorMode::expense},
        {"Entrata", "plus", "Nuova entrata", "newIncomeButton", TransactionEditorMode::income},
        {"Giroconto", "arrow.left.arrow.right", "Nuovo giroconto tra due conti", "newTransferButton",
            TransactionEditorMode::transfer},
    };
    for (int i = 0; i < 3; ++i) {
        const Button& b = buttons[i];
        // The empty colour is only a start: refreshTheme(), below, gives the tints once all three
        // buttons exist.
        quickAdd_[i] = new QuickAddButton(appText(b.title), QLatin1String(b.symbol), QColor());
        quickAdd_[i]->setObjectName(QLatin1String(b.name));
        setPlainToolTip(quickAdd_[i], appText(b.help));
        // Copied by value for the click handler, since the array of buttons is gone when this
        // function returns.
        const TransactionEditorMode mode = b.mode;
        connect(quickAdd_[i], &QPushButton::clicked, this, [this, mode] { model_.newTransaction(mode); });
        row->addWidget(quickAdd_[i]);
    }
    refreshTheme();
    return countRow_;
}

QString TransactionsPage::deletionTitle(std::size_t count)
{
    // One movement has a wording without a number; for three, the text is "Eliminare 3
    // movimenti?".
    if (count == 1)
        return appText("Eliminare il movimento?");
    return appTextN("Eliminare %lld movimento?", "Eliminare %lld movimenti?", static_cast<long long>(count));
}

bool TransactionsPage::showsAccountColumn() const
{
    return model_.ledger().accounts.size() >= 2 && !model_.selectedAccountID();
}

void TransactionsPage::scheduleRefresh()
{
    // Asked before pending_ is touched: while the page is away nothing is queued and the flag
    // stays false, so the first signal after the return can queue a refresh.
    if (catchUp_.noteIfAway())
        return;
    if (pending_)
        return;
    // Raised until refreshBlocks() starts: five signals in one turn queue one refresh.
    pending_ = true;
    // Queued, so the refresh runs after the code that sent the signal has returned, and is dropped
    // if the page is destroyed first.
    QMetaObject::invokeMethod(this, &TransactionsPage::refreshNow, Qt::QueuedConnection);
}

void TransactionsPage::refreshNow()
{
    // A direct call does not withdraw a refresh already queued: that one still runs at its turn.
    rows_->refreshNow();
    refreshBlocks();
}

void TransactionsPage::refreshBlocks()
{
    // Lowered before the model is read, so a change signalled while the blocks are being filled
    // queues a refresh of its own.
    pending_ = false;
    const LayoutBatch batch(*this);
    const Ledger& book = model_.ledger();
    // Blocks that go are hidden once those taking their place are shown: a block hidden with the keyboard
    // hands it to what stands in its place, else to the page's next control, never past the page.
    std::vector<std::pair<QWidget*, QWidget*>> going;
    // Shows at once but only notes what is to be hidden. isHidden() is asked, not isVisible(): a
    // block on a page that is not on screen is invisible without being hidden, and must still be
    // hidden here.
    const auto show = [&](QWidget* block, bool shown, QWidget* heir = nullptr) {
        if (shown)
            block->setVisible(true);
        else if (!block->isHidden())
            going.emplace_back(block, heir);
    };
    // This looks at the whole book, while `shown` below counts the month: an empty month in a used
    // book has the summary tiles above the empty view.
    const bool hasMovements = !book.transactions.empty();
    if (hasMovements)
        summary_->setFigures(
            model_.monthTotals(), model_.forecast(), model_.previousMonthTotals(), model_.previousMonthTitle());
    show(summary_, hasMovements);

    const bool salaryDue = model_.isSalaryDue();
    if (salaryDue)
        salary_->refresh();
    show(salary_, salaryDue);

    const std::vector<SmartAlert>& alerts = model_.alerts();
    if (!alerts.empty()) {
        alerts_->setAlerts(alerts);
        // After the salary reminder's last button, the control above the card.
        std::vector<QWidget*> chain {salary_->addButton()};
        // Read after setAlerts(), so that the tab order is chained over the controls of the alerts
        // just set.
        const std::vector<QWidget*> controls = alerts_->controls();
        chain.insert(chain.end(), controls.begin(), controls.end());
        chainTabOrder(chain);
    }
    show(alerts_, !alerts.empty());

    const std::optional<UnemploymentPeriod> period = openUnemploymentPeriod(book);
    if (period) {
        // Set again at each refresh, so the tint follows a palette change, which schedules one.
        unemployment_->setTint(namedColor(NamedColor::gray));
        unemployment_->setMessage(
            appText("In disoccupazione dal %@: lo stipendio ricorrente e il promemoria sono sospesi.",
                {textArg(fmt::longDate(period->start, model_.calendar()))}));
    }
    show(unemployment_, period.has_value());

    const std::vector<BudgetStatus> over = model_.overBudgetStatuses();
    if (!over.empty())
        budget_->setStatuses(over);
    show(budget_, !over.empty());

    // One number decides for the empty view, the count row and the table, so the list and the
    // empty view are not left shown together.
    const std::size_t shown = model_.monthTransactions().size();
    if (shown == 0)
        emptyMonth_->refresh();
    // The month filled from the empty view (a start card, the sample book): the list is in its place. The
    // month emptied from the list: the empty view's first card.
    show(emptyMonth_, shown == 0, table_);
    show(countRow_, shown > 0, emptyMonth_);
    show(table_, shown > 0, emptyMonth_);
    count_->setText(appTextN("%lld movimento", "%lld movimenti", static_cast<long long>(shown)));
    // A filter does not hide the transfer button: a book of two accounts or more shows it.
    quickAdd_[2]->setVisible(book.accounts.size() >= 2);
    table_->setAccountColumnShown(showsAccountColumn());

    // By now every block that should appear is shown, so an heir can take the keyboard. Focus
    // moves before its block is hidden, while it can still be found inside.
    for (const auto& [block, heir] : going) {
        if (focusWithin(block)) {
            // The heir itself if Tab stops at it, else the next stop from it on. When the month's
            // last row is deleted from the table, emptyMonth_ is the heir; a block without an
            // heir, such as the salary reminder, goes to passFocusOn().
            QWidget* next = !heir ? nullptr : isTabStop(heir) ? heir : nextTabStopOnPage(heir, nullptr);
            if (next)
                next->setFocus(Qt::OtherFocusReason);
            else
                passFocusOn(this, block);
        }
        block->setVisible(false);
    }
}

void TransactionsPage::refreshTheme()
{
    const ThemePalette& palette = themePalette();
    quickAdd_[0]->setTint(palette.expense.color());
    quickAdd_[1]->setTint(palette.income.color());
    quickAdd_[2]->setTint(namedColor(NamedColor::blue));
    // paintEvent() fills the background from the same palette, so the page must be painted again.
    update();
}

void TransactionsPage::requestDeletion(const std::vector<Uuid>& ids)
{
    // One question at a time: a second request is dropped and the ids of the first stay pending.
    if (ids.empty() || confirmation_)
        return;
    // Filled before the question opens, because the title counts this set: an id given twice
    // counts once.
    pendingDeletion_ = std::set<Uuid>(ids.begin(), ids.end());
    confirmation_ = openConfirmation(
        this, {deletionTitle(pendingDeletion_.size()), {}, appText("Elimina"), QStringLiteral("deletionConfirmation")},
        [this] { confirmDeletion(); },
        [this] {
            // The ids must last until confirmDeletion() has used them, so they are cleared when
            // the question closes, not when it is answered with a yes.
            pendingDeletion_.clear();
            confirmation_ = nullptr;
        });
}

void TransactionsPage::confirmDeletion()
{
    // The rows leave the list, and so the selection, when the list follows the book.
    model_.deleteTransactions(pendingDeletion_);
}

void TransactionsPage::deleteSelection()
{
    // With no row selected the list of ids is empty and no question opens.
    requestDeletion(table_->sortedSelectedIDs());
}

void TransactionsPage::startAfresh()
{
    // Closing the question empties the pending set; nothing is deleted.
    if (confirmation_)
        confirmation_->reject();
    pendingDeletion_.clear();
    table_->startAfresh();
}

void TransactionsPage::paintEvent(QPaintEvent*)
{
    // Without a custom palette nothing is painted here and the usual window background stays.
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

void TransactionsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The buttons are tinted at once; the colours that refreshBlocks() sets follow with the
    // scheduled refresh.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
        refreshTheme();
        scheduleRefresh();
    }
}

void TransactionsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // May bring the blocks up to date through the first callback given to catchUp_ in the
    // constructor.
    catchUp_.pageShown(*event);
}

void TransactionsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    catchUp_.pageHidden(*event);
}

} // namespace orvanta::ui
