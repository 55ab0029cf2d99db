// The search screen keeps the keyboard when the control that has it goes: "Azzera i filtri", which
// hides itself once pressed, and the results list when nothing matches any more. A movement gone from the
// results while the list has the keyboard leaves it on the row now in its place, else on the row now last.

#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_results_view.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/empty_state_view.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace orvanta;

namespace {

using test::choose;

class SearchKeyboardTest : public test::SearchTest {
public:
    // The page in a window after a control of the window's own, as the sidebar stands before the pages:
    // the keyboard sent on past the page's last control lands there, not back on the page.
    ui::SearchContent* hostPage(LedgerViewModel& model, QWidget& window)
    {
        auto* outside = new QPushButton(QStringLiteral("Fuori"), &window);
        outside->setObjectName(QStringLiteral("outside"));
        return show(model, window)->content();
    }
    static std::string describe(const QWidget* w)
    {
        return w ? std::string(w->metaObject()->className()) + "#" + w->objectName().toStdString() : "nothing";
    }
};

// "Azzera i filtri" pressed from the keyboard goes: the keyboard goes to the search field, where the
// search starts again, never past the page; the letters typed next search.
TEST_F(SearchKeyboardTest, ResettingFromTheKeyboardLeavesItInTheSearchField)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = hostPage(*model, window);
    ui::SearchFilterBar* bar = content->filters();
    type(bar->searchField(), QStringLiteral("zzz"));
    choose(bar->kindPicker(), QStringLiteral("Uscite"));
    settle();
    QPushButton* reset = bar->resetButton();
    ASSERT_TRUE(reset->isVisible());
    reset->setFocus(Qt::TabFocusReason);
    QTest::keyClick(reset, Qt::Key_Space);
    settle();
    ASSERT_FALSE(reset->isVisible());
    ASSERT_TRUE(content->filter().isEmpty());
    ASSERT_EQ(window.focusWidget(), bar->searchField()) << describe(window.focusWidget());
    QTest::keyClicks(window.focusWidget(), QStringLiteral("pane"));
    settle();
    EXPECT_EQ(content->filter().text, "pane");
    EXPECT_EQ(content->results()->rowCount(), 1);
}

// The list has the keyboard when the book changes so that nothing matches: the no-results placeholder
// takes its place, and the keyboard comes round to the search field.
TEST_F(SearchKeyboardTest, ResultsEmptiedUnderTheKeyboardLeaveItInTheSearchField)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = hostPage(*model, window);
    type(content->filters()->searchField(), QStringLiteral("pane"));
    settle();
    ASSERT_EQ(content->results()->rowCount(), 1);
    content->resultsView()->setFocus(Qt::TabFocusReason);
    model->applyChange([&](Ledger& ledger) { ledger.deleteTransaction(bread); });
    settle();
    ASSERT_TRUE(content->noResults()->isVisible());
    EXPECT_EQ(window.focusWidget(), content->filters()->searchField()) << describe(window.focusWidget());
}

// Newest first: bread, transfer, salary, dinner, gift. The movement on the keyboard's row is deleted (from
// its editor, opened from the list); the rows left keep their order.
TEST_F(SearchKeyboardTest, AMovementGoneFromTheResultsLeavesTheKeyboardOnTheRowNowInItsPlace)
{
    struct Case {
        const char* name;
        int current;
        int deleted;
        int expected;
    };
    const Case cases[] = {
        {"the first", 0, 0, 0},
        {"a middle one", 2, 2, 2},
        {"the last", 4, 4, 3},
        {"one above the keyboard's", 3, 1, 2},
        {"one below the keyboard's", 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBook(book());
        auto model = makeModel();
        QWidget window;
        ui::SearchContent* content = hostPage(*model, window);
        ASSERT_EQ(content->results()->rowCount(), 5);
        QAbstractItemView* list = content->resultsView();
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(content->results()->index(c.current, 0));
        const Uuid gone = content->results()->row(c.deleted).id;
        std::vector<Uuid> left = shownIDs(*content);
        left.erase(left.begin() + c.deleted);
        model->deleteTransactions({gone});
        settle();

        writesSinceLastLook(*model);
        EXPECT_EQ(bookOnDisk().transactions.size(), 4u);
        ASSERT_EQ(shownIDs(*content), left);
        EXPECT_EQ(window.focusWidget(), list) << describe(window.focusWidget());
        EXPECT_EQ(list->currentIndex().row(), c.expected);
    }
}

// A filter that goes while it has the keyboard (the period changed by a screen reader, which leaves the
// keyboard where it was; the book's second account gone): the keyboard waits beside it, on the page, and
// comes back with it.
TEST_F(SearchKeyboardTest, AFilterGoneWithTheKeyboardLeavesItBesideAndTakesItBack)
{
    const Account card {"carta", "Carta", "creditcard", Decimal(0), std::nullopt};
    struct Case {
        const char* name;
        std::function<QWidget*(ui::SearchFilterBar&)> control;
        std::function<QWidget*(ui::SearchFilterBar&)> neighbour;
        std::function<void(LedgerViewModel&, ui::SearchFilterBar&)> hide;
        std::function<void(LedgerViewModel&, ui::SearchFilterBar&)> show;
    };
    const auto period = [](const char* text) {
        return
            [text](LedgerViewModel&, ui::SearchFilterBar& bar) { choose(bar.periodPicker(), QString::fromUtf8(text)); };
    };
    const Case cases[] = {
        {"the first day", [](ui::SearchFilterBar& bar) -> QWidget* { return bar.startField(); },
            [](ui::SearchFilterBar& bar) -> QWidget* { return bar.periodPicker(); }, period("Sempre"),
            period("Dal… al…")},
        {"the last day", [](ui::SearchFilterBar& bar) -> QWidget* { return bar.endField(); },
            [](ui::SearchFilterBar& bar) -> QWidget* { return bar.periodPicker(); }, period("Questo mese"),
            period("Dal… al…")},
        {"the account", [](ui::SearchFilterBar& bar) -> QWidget* { return bar.accountPicker(); },
            [](ui::SearchFilterBar& bar) -> QWidget* { return bar.attachmentsToggle(); },
            [&](LedgerViewModel& model, ui::SearchFilterBar&) {
                model.applyChange([&](Ledger& ledger) { std::erase(ledger.accounts, card); });
            },
            [&](LedgerViewModel& model, ui::SearchFilterBar&) {
                model.applyChange([&](Ledger& ledger) { ledger.accounts.push_back(card); });
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData data;
        data.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}, card};
        writeBook(data);
        auto model = makeModel();
        QWidget window;
        ui::SearchContent* content = hostPage(*model, window);
        ui::SearchFilterBar& bar = *content->filters();
        choose(bar.periodPicker(), QStringLiteral("Dal… al…"));
        settle();
        QWidget* control = c.control(bar);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(window.focusWidget(), control) << describe(window.focusWidget());

        c.hide(*model, bar);
        settle();
        ASSERT_FALSE(control->isVisible());
        EXPECT_EQ(window.focusWidget(), c.neighbour(bar)) << describe(window.focusWidget());
        c.show(*model, bar);
        settle();
        ASSERT_TRUE(control->isVisible());
        EXPECT_EQ(window.focusWidget(), control) << describe(window.focusWidget());
    }
}

} // namespace
