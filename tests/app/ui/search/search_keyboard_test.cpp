// The search screen keeps the keyboard when the control that has it goes: "Azzera i filtri", which
// hides itself once pressed, and the results list when nothing matches any more.

#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_results_view.h"
#include "app/ui/widgets/empty_state_view.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QLineEdit>
#include <QPushButton>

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

} // namespace
