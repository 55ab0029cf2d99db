// A screen reader asks a scroll area for a child by an index it counted a moment before; the scroll bar
// behind that index may have gone since (a row deleted, the window made taller). The scroll areas
// answer nothing for such an index instead of reading past their list of children.

#include "app/ui/organisation/categories_view.h"
#include "app/ui/widgets/scroll_area_accessible.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class ScrollAreaAccessibleTest : public test::OrganisationTest {
public:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        ui::installScrollAreaAccessible();
    }

    static void expectNoChildPast(QAccessibleInterface* area, int count)
    {
        for (const int index : {count, count + 1, count + 5, -1}) {
            SCOPED_TRACE(index);
            EXPECT_EQ(area->child(index), nullptr);
        }
    }
};

TEST_F(ScrollAreaAccessibleTest, ChildrenFollowTheScrollBarsAndAGoneOneIsNothing)
{
    QScrollArea area;
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    area.setWidgetResizable(true);
    area.setWidget(content);
    area.resize(300, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    settle();

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&area);
    ASSERT_TRUE(iface);
    ASSERT_TRUE(area.verticalScrollBar()->isVisible());
    ASSERT_EQ(iface->childCount(), 2);
    EXPECT_EQ(iface->child(0)->object(), area.viewport());
    EXPECT_EQ(iface->child(1)->object(), area.verticalScrollBar()->parentWidget());
    EXPECT_EQ(iface->indexOfChild(iface->child(1)), 1);

    // The content shrinks and the bar goes: the reader still asks for child 1.
    content->setMinimumHeight(10);
    settle();
    ASSERT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(iface->childCount(), 1);
    expectNoChildPast(iface, 1);
    EXPECT_EQ(iface->child(0)->object(), area.viewport());
}

TEST_F(ScrollAreaAccessibleTest, ACategoryDeletedUnderAReaderLeavesThePageAnsweringItsChildren)
{
    LedgerData book;
    for (const char* name : {"Palestra", "Libri", "Regali", "Animali"})
        book.customCategories.push_back(custom(name, name, TransactionKind::expense, "tag"));
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::CategoriesView>(*model, window);
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("categoriesScroll"));
    ASSERT_TRUE(scroll);
    // Just too short for every row: one row less and the scroll bar goes.
    const int needed = scroll->widget()->minimumSizeHint().height();
    window.resize(900, needed - 8);
    page->resize(window.size());
    settle();
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(scroll);
    ASSERT_TRUE(iface);
    const int counted = iface->childCount();
    ASSERT_EQ(counted, 2);

    ASSERT_EQ(model->deleteCustomCategory(book.customCategories.back().id), std::nullopt);
    settle();
    ASSERT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(iface->child(counted - 1), nullptr);
    expectNoChildPast(iface, iface->childCount());
}

} // namespace
