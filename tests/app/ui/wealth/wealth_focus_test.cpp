// Where the keyboard goes on the wealth page: an unfolded amortisation plan is one Tab stop, right after
// its toggle, whose arrows move between its cells and whose Tab leaves it; a folded plan is none. Folding a
// plan while it has the focus leaves the keyboard on its toggle. A loan or an asset deleted with the
// keyboard in its row hands it to the same control of the row now in its place, else of the row now last,
// else to the card's "Nuovo …" button: never to what lies outside the page (the sidebar, in the main window).

#include "app/ui/wealth/asset_row.h"
#include "app/ui/wealth/loan_row.h"
#include "tests/app/ui/wealth/wealth_test_support.h"
#include "tests/app/ui/widgets/tab_stops.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class WealthFocusTest : public test::PageBesideOutside<test::WealthTest, ui::WealthView> {
public:
    Loan loan(const std::string& name, int months) const
    {
        Loan made = yearLoan("4800", "5", months);
        made.name = name;
        return made;
    }

    LedgerData book(std::initializer_list<Loan> loans, std::initializer_list<const char*> assets) const
    {
        LedgerData made;
        made.loans = loans;
        for (const char* name : assets)
            made.assets.push_back(asset(name, {{calendar.date(2026, 3, 1, 12), "15000"}}));
        return made;
    }

    // The key on the widget with the focus; what has the focus then.
    static QWidget* key(Qt::Key pressed)
    {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr);
        if (focus)
            QTest::keyClick(focus, pressed);
        settle();
        return QApplication::focusWidget();
    }

    // Space on the toggle with the focus, as the keyboard unfolds or folds the plan.
    static void pressToggle(ui::LoanRow* row)
    {
        row->planToggle()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row->planToggle(), Qt::Key_Space);
        settle();
    }
};

TEST_F(WealthFocusTest, AnUnfoldedPlanIsOneTabStopRightAfterItsToggle)
{
    // A plan longer than the rows it shows and one of two instalments: neither holds the Tab key.
    for (const int months : {24, 2}) {
        SCOPED_TRACE(months);
        auto model = modelWith(book({loan("Auto", months), loan("Mutuo", 12)}, {"Casa"}));
        QWidget window;
        ui::WealthView* page = showBesideOutside(*model, window);
        ASSERT_EQ(page->loanRows().size(), 2u);
        ui::LoanRow* first = page->loanRows()[0];
        ui::LoanRow* second = page->loanRows()[1];

        pressToggle(first);
        QTableView* plan = first->planView();
        ASSERT_NE(plan, nullptr);
        ASSERT_TRUE(plan->isVisible());
        EXPECT_EQ(key(Qt::Key_Tab), plan) << test::focusDescription();
        // The arrows go from instalment to instalment inside the plan.
        const int row = plan->currentIndex().row();
        EXPECT_EQ(key(Qt::Key_Down), plan) << test::focusDescription();
        EXPECT_EQ(plan->currentIndex().row(), row + 1);
        // One Tab leaves it, for the next loan's buttons; Shift+Tab comes back to it, then to its toggle.
        EXPECT_EQ(key(Qt::Key_Tab), second->editButton()) << test::focusDescription();
        EXPECT_EQ(key(Qt::Key_Backtab), plan) << test::focusDescription();
        EXPECT_EQ(key(Qt::Key_Backtab), first->planToggle()) << test::focusDescription();

        // The last loan's plan leads on to the assets.
        pressToggle(second);
        ASSERT_NE(second->planView(), nullptr);
        EXPECT_EQ(key(Qt::Key_Tab), second->planView()) << test::focusDescription();
        EXPECT_EQ(key(Qt::Key_Tab), page->newAssetButton()) << test::focusDescription();

        // Folded again, a plan takes no stop.
        pressToggle(first);
        ASSERT_FALSE(plan->isVisible());
        EXPECT_EQ(key(Qt::Key_Tab), second->editButton()) << test::focusDescription();
    }
}

TEST_F(WealthFocusTest, APlanUnfoldedOnAPageMadeAnewTakesItsPlaceToo)
{
    auto model = modelWith(book({loan("Auto", 24)}, {"Casa"}));
    QWidget window;
    ui::WealthView* page = showBesideOutside(*model, window);
    // Another page and back: the page is made again, after everything else in the window.
    delete page;
    auto* other = new QPushButton(QStringLiteral("Altra pagina"), &window);
    window.layout()->addWidget(other);
    other->hide();
    page = new ui::WealthView(*model);
    window.layout()->addWidget(page);
    auto* after = new QPushButton(QStringLiteral("Dopo"), &window);
    window.layout()->addWidget(after);
    settle();
    ui::LoanRow* row = page->loanRows().at(0);
    pressToggle(row);
    ASSERT_NE(row->planView(), nullptr);
    EXPECT_EQ(key(Qt::Key_Tab), row->planView()) << test::focusDescription();
    EXPECT_EQ(key(Qt::Key_Tab), page->newAssetButton()) << test::focusDescription();
}

TEST_F(WealthFocusTest, EveryTabStopIsANamedShownControlThatShowsItsFocusWithAPlanUnfolded)
{
    auto model = modelWith(book({loan("Auto", 2), loan("Mutuo", 24)}, {"Casa", "Auto d'epoca"}));
    QWidget window;
    ui::WealthView* page = showBesideOutside(*model, window);
    for (ui::LoanRow* row : page->loanRows())
        row->setShowsSchedule(true);
    settle();
    const test::TabWalk walk = test::walkTabStops(window);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    // Each plan is met once in a round: no grid holds the Tab key.
    for (ui::LoanRow* row : page->loanRows())
        EXPECT_EQ(std::count(walk.stops.begin(), walk.stops.end(), row->planView()), 1) << row->loan().name;
}

TEST_F(WealthFocusTest, FoldingOrDeletingALoanWhosePlanHasTheFocusKeepsTheKeyboardOnThePage)
{
    auto model = modelWith(book({loan("Auto", 24), loan("Mutuo", 12)}, {"Casa"}));
    QWidget window;
    ui::WealthView* page = showBesideOutside(*model, window);
    ui::LoanRow* first = page->loanRows().at(0);
    pressToggle(first);
    ASSERT_EQ(key(Qt::Key_Tab), first->planView());

    // Pressed as a screen reader presses it, without taking the focus: the toggle takes it back.
    first->planToggle()->click();
    settle();
    ASSERT_FALSE(first->showsSchedule());
    EXPECT_EQ(QApplication::focusWidget(), first->planToggle()) << test::focusDescription();

    // The loan deleted while its plan has the focus: the next loan's first button.
    pressToggle(first);
    ASSERT_EQ(key(Qt::Key_Tab), first->planView());
    first->deleteButton()->click();
    settle();
    ASSERT_EQ(page->loanRows().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), page->loanRows()[0]->editButton()) << test::focusDescription();

    // The last loan deleted from the keyboard: the button that adds one.
    ui::LoanRow* last = page->loanRows()[0];
    last->deleteButton()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(page->loanRows().empty());
    EXPECT_EQ(QApplication::focusWidget(), page->newLoanButton()) << test::focusDescription();
}

TEST_F(WealthFocusTest, DeletingAnAssetFromTheKeyboardKeepsTheFocusOnThePage)
{
    auto model = modelWith(book({loan("Auto", 12)}, {"Casa", "Barca", "Moto"}));
    QWidget window;
    ui::WealthView* page = showBesideOutside(*model, window);
    const auto deleteFocused = [&](std::size_t row) {
        page->assetRows().at(row)->deleteButton()->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
    };
    // The first of three: the same button of the row now in its place.
    deleteFocused(0);
    ASSERT_EQ(page->assetRows().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), page->assetRows()[0]->deleteButton()) << test::focusDescription();
    // The last of two: the same button of the row now last.
    deleteFocused(1);
    ASSERT_EQ(page->assetRows().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), page->assetRows()[0]->deleteButton()) << test::focusDescription();
    // The only one: the card's "Nuovo bene…".
    deleteFocused(0);
    EXPECT_TRUE(page->assetRows().empty());
    EXPECT_EQ(QApplication::focusWidget(), page->newAssetButton()) << test::focusDescription();
}

// One rule for both cards, whatever comes after a card's rows (the assets below the loans, nothing below
// the assets): the keyboard goes to the same control of the row now in the deleted row's place, else of
// the row now last, else to the card's "Nuovo …" button. A deletion the keyboard was not in (a screen
// reader presses "Elimina" without taking the focus) leaves it on its own row's control.
TEST_F(WealthFocusTest, ADeletedRowHandsTheKeyboardToTheRowNowInItsPlace)
{
    enum class Card { loans, assets };
    enum class Control { edit, remove };
    struct Case {
        const char* name;
        Card card;
        int rows;
        int deleted;
        int focused; // the row whose control has the keyboard
        Control control;
        int expected; // the row, counted after the deletion; -1 for the card's "Nuovo …"
    };
    const Case cases[] = {
        {"first loan of three", Card::loans, 3, 0, 0, Control::remove, 0},
        {"middle loan of three", Card::loans, 3, 1, 1, Control::remove, 1},
        {"last loan of three, assets below", Card::loans, 3, 2, 2, Control::remove, 1},
        {"last loan of three, its edit button", Card::loans, 3, 2, 2, Control::edit, 1},
        {"only loan", Card::loans, 1, 0, 0, Control::remove, -1},
        {"first asset of three", Card::assets, 3, 0, 0, Control::remove, 0},
        {"middle asset of three, its edit button", Card::assets, 3, 1, 1, Control::edit, 1},
        {"last asset of three, nothing below", Card::assets, 3, 2, 2, Control::remove, 1},
        {"only asset", Card::assets, 1, 0, 0, Control::remove, -1},
        {"a loan above the focused one", Card::loans, 3, 0, 2, Control::edit, 1},
        {"the asset below the focused one", Card::assets, 3, 2, 1, Control::remove, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool loans = c.card == Card::loans;
        LedgerData made;
        const char* names[] = {"Auto", "Barca", "Casa"};
        for (int i = 0; i < c.rows; ++i) {
            if (loans)
                made.loans.push_back(loan(names[i], 12));
            else
                made.assets.push_back(asset(names[i], {{calendar.date(2026, 3, 1, 12), "15000"}}));
        }
        // Rows of the other card around the one under test.
        if (loans)
            made.assets.push_back(asset("Moto", {{calendar.date(2026, 3, 1, 12), "900"}}));
        else
            made.loans.push_back(loan("Mutuo", 12));
        auto model = modelWith(made);
        QWidget window;
        ui::WealthView* page = showBesideOutside(*model, window);
        const auto row = [&](int at) -> QWidget* {
            return loans ? static_cast<QWidget*>(page->loanRows().at(static_cast<std::size_t>(at)))
                         : page->assetRows().at(static_cast<std::size_t>(at));
        };
        const auto control = [&](int at) -> QWidget* {
            if (loans) {
                ui::LoanRow* shown = page->loanRows().at(static_cast<std::size_t>(at));
                return c.control == Control::edit ? static_cast<QWidget*>(shown->editButton()) : shown->deleteButton();
            }
            ui::AssetRow* shown = page->assetRows().at(static_cast<std::size_t>(at));
            return c.control == Control::edit ? static_cast<QWidget*>(shown->editButton()) : shown->deleteButton();
        };
        QToolButton* remove = loans ? page->loanRows().at(static_cast<std::size_t>(c.deleted))->deleteButton()
                                    : page->assetRows().at(static_cast<std::size_t>(c.deleted))->deleteButton();
        control(c.focused)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(row(c.focused)->isAncestorOf(QApplication::focusWidget()));
        if (QApplication::focusWidget() == remove)
            key(Qt::Key_Space);
        else
            remove->click();
        settle();

        // The book on disk no longer has it.
        writesSinceLastLook(*model);
        const Ledger saved = bookOnDisk();
        EXPECT_EQ(loans ? saved.loans.size() : saved.assets.size(), static_cast<std::size_t>(c.rows - 1));
        QWidget* expected
            = c.expected < 0 ? (loans ? page->newLoanButton() : page->newAssetButton()) : control(c.expected);
        EXPECT_EQ(QApplication::focusWidget(), expected) << test::focusDescription();
    }
}

} // namespace
