// The movements page keeps the keyboard when the control that has it goes with what it did: the list
// emptied by a deletion, the empty month filled, a banner done with; and blocks made while the page is
// shown come in the Tab order where they stand.

#include "app/ui/movements/alert_row.h"
#include "app/ui/movements/alerts_banner.h"
#include "app/ui/movements/empty_month_view.h"
#include "app/ui/movements/forecast_tile.h"
#include "app/ui/movements/quick_add_button.h"
#include "app/ui/movements/salary_due_banner.h"
#include "app/ui/movements/start_card.h"
#include "app/ui/movements/summary_tiles.h"
#include "app/ui/movements/transaction_table_view.h"
#include "tests/app/ui/movements/movements_test_support.h"
#include "tests/core/engine_test_support.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class PageKeyboardTest : public test::MovementsTest {
public:
    // The page in an active window after a control of the window's own, as the sidebar stands before the
    // pages: the keyboard sent on past the page's last control lands there, not back on the page.
    std::unique_ptr<QWidget> hostPage(LedgerViewModel& model)
    {
        auto window = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(window.get());
        auto* outside = new QPushButton(QStringLiteral("Fuori"));
        outside->setObjectName(QStringLiteral("outside"));
        row->addWidget(outside);
        row->addWidget(new ui::TransactionsPage(model), 1);
        window->resize(1200, 900);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
        return window;
    }
    static ui::TransactionsPage* pageOf(const QWidget& window) { return window.findChild<ui::TransactionsPage*>(); }
    static std::string describe(const QWidget* w)
    {
        return w ? std::string(w->metaObject()->className()) + "#" + w->objectName().toStdString() : "nothing";
    }
    // Where Tab stops come, in the page's chain.
    static int place(const ui::TransactionsPage& page, const QWidget* stop)
    {
        int at = 0;
        for (const QWidget* w = page.nextInFocusChain(); w != &page; w = w->nextInFocusChain(), ++at)
            if (w == stop)
                return at;
        return -1;
    }
};

struct EmptiedCase {
    const char* name;
    bool otherMonth; // a February movement stays: the empty month, not the welcome
};

// The last movement of the month, or of the book, deleted from the keyboard: the list goes, and the
// first card of the empty month standing in its place takes the keyboard.
TEST_F(PageKeyboardTest, DeletingTheLastMovementLeavesTheKeyboardOnTheEmptyMonthsFirstCard)
{
    for (const EmptiedCase c : {EmptiedCase {"of the month", true}, EmptiedCase {"of the book", false}}) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        book.transactions.push_back(expense("10", march(2)));
        if (c.otherMonth)
            book.transactions.push_back(expense("40", february(10)));
        writeBook(book);
        auto model = makeModel();
        const auto window = hostPage(*model);
        ui::TransactionsPage* page = pageOf(*window);
        ui::TransactionTableView* table = page->table();
        table->setFocus(Qt::TabFocusReason);
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Delete);
        ASSERT_TRUE(page->deletionConfirmation());
        QTest::keyClick(
            page->deletionConfirmation()->findChild<QPushButton*>(QStringLiteral("confirm")), Qt::Key_Space);
        settle();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
        ASSERT_TRUE(page->emptyMonthView()->isVisible());
        EXPECT_EQ(page->window()->focusWidget(), page->emptyMonthView()->card(0))
            << describe(page->window()->focusWidget());
    }
}

struct FilledCase {
    const char* name;
    int card;
    std::function<void(LedgerViewModel&)> finish; // what the card started, done
};

// A start card whose action fills the month goes with the empty month: the list now in its place takes
// the keyboard, also when the card's editor was in front meanwhile.
TEST_F(PageKeyboardTest, AStartCardThatFillsTheMonthLeavesTheKeyboardOnTheList)
{
    const FilledCase cases[] = {
        {"Registra una spesa, saved", 0,
            [](LedgerViewModel& model) {
                TransactionDraft draft = *model.draft();
                draft.amountText = "12";
                model.saveDraft(draft, std::nullopt);
            }},
        {"Prova con dati di esempio", 3, [](LedgerViewModel&) {}},
    };
    for (const FilledCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeBook(LedgerData {});
        auto model = makeModel();
        const auto window = hostPage(*model);
        ui::TransactionsPage* page = pageOf(*window);
        ui::StartCard* card = page->emptyMonthView()->card(c.card);
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, Qt::Key_Space);
        c.finish(*model);
        settle();
        ASSERT_TRUE(page->table()->isVisible());
        EXPECT_EQ(page->window()->focusWidget(), page->table()) << describe(page->window()->focusWidget());
    }
}

struct SalaryCase {
    const char* name;
    bool later;
};

// The salary reminder goes once its button did its part: "Più tardi" at once, "Aggiungi stipendio" once
// the salary is saved. The keyboard stays on the page, on what follows the banner.
TEST_F(PageKeyboardTest, TheSalaryBannerDoneWithLeavesTheKeyboardOnThePage)
{
    for (const SalaryCase c : {SalaryCase {"Più tardi", true}, SalaryCase {"Aggiungi stipendio", false}}) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        book.transactions.push_back(expense("10", march(2)));
        writeBook(book);
        auto model = makeModel();
        model->setSalaryReminder(SalaryReminder(true, 10, 9));
        model->setSalaryPostponedDay(std::nullopt);
        const auto window = hostPage(*model);
        ui::TransactionsPage* page = pageOf(*window);
        ui::SalaryDueBanner* banner = page->salaryBanner();
        ASSERT_TRUE(banner->isVisible());
        QPushButton* button = c.later ? banner->laterButton() : banner->addButton();
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        if (!c.later) {
            ASSERT_TRUE(model->draft());
            TransactionDraft draft = *model->draft();
            draft.amountText = "1500";
            model->saveDraft(draft, std::nullopt);
        }
        settle();
        ASSERT_FALSE(banner->isVisible());
        QWidget* now = page->window()->focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(now->isVisible() && page->isAncestorOf(now)) << describe(now);
    }
}

// The alert card's rows and its link to the rest come before the list in the Tab order, as they stand
// above it, and each row's buttons in the order shown: when the page opens on them, and when they come
// while it is shown.
TEST_F(PageKeyboardTest, TheAlertCardsControlsComeInTheTabOrderWhereTheyStand)
{
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "while shown" : "at opening");
        LedgerData book;
        book.transactions.push_back(expense("10", march(2)));
        addPossibleDuplicate(book);
        if (!later)
            addLowAccounts(book, 3);
        writeBook(book);
        auto model = makeModel();
        model->setAlertSettings(AlertSettings({SmartAlert::Kind::lowBalance, SmartAlert::Kind::possibleDuplicate}));
        const auto window = hostPage(*model);
        ui::TransactionsPage* page = pageOf(*window);
        if (later) {
            Ledger changed = model->ledger();
            addLowAccounts(changed, 3);
            model->setLedger(changed);
            settle();
        }
        ui::AlertsBanner* banner = page->alertsBanner();
        ASSERT_TRUE(banner->isVisible());
        ASSERT_EQ(banner->rows().size(), 2u);
        ASSERT_NE(banner->showAllButton(), nullptr);
        std::vector<int> order {place(*page, banner->showAllButton())};
        int shows = 0;
        for (const ui::AlertRow* row : banner->rows()) {
            if (row->showButton()) {
                order.push_back(place(*page, row->showButton()));
                ++shows;
            }
            order.push_back(place(*page, row->dismissButton()));
        }
        ASSERT_EQ(shows, 1); // the possible duplicate's "Vedi"
        order.insert(order.end(), {place(*page, page->quickAddButton(0)), place(*page, page->table())});
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) && order.front() >= 0)
            << ::testing::PrintToString(order);
    }
}

// The forecast goes while another month is shown: its information button, holding the keyboard, leaves it
// on the page meanwhile, and takes it back with the current month unless the user took it elsewhere.
TEST_F(PageKeyboardTest, TheForecastsButtonLeavesTheKeyboardOnThePageWhileAnotherMonthIsShown)
{
    LedgerData book;
    book.transactions.push_back(expense("10", march(2)));
    book.transactions.push_back(expense("40", february(10)));
    writeBook(book);
    auto model = makeModel();
    const auto window = hostPage(*model);
    ui::TransactionsPage* page = pageOf(*window);
    QWidget* info = page->summaryTiles()->forecastTile()->infoButton();
    ASSERT_TRUE(info->isVisible());
    info->setFocus(Qt::TabFocusReason);

    model->stepMonth(-1);
    settle();
    ASSERT_FALSE(info->isVisible());
    QWidget* meanwhile = page->window()->focusWidget();
    ASSERT_NE(meanwhile, nullptr);
    EXPECT_TRUE(meanwhile->isVisible() && page->isAncestorOf(meanwhile)) << describe(meanwhile);

    model->goToCurrentMonth();
    settle();
    ASSERT_TRUE(info->isVisible());
    EXPECT_EQ(page->window()->focusWidget(), info) << describe(page->window()->focusWidget());
}

} // namespace
