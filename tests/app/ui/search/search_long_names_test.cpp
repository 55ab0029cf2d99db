// Names of any length on the search page: a saved search's name in "Aggiorna «…»", category names in
// the category menu and account names in the account picker stay within a width a window can show,
// elided at their end, with the whole name in a tooltip; the page never grows wider than its window.

#include "app/ui/search/category_filter_button.h"
#include "app/ui/search/menu_names.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/eliding_combo_box.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace orvanta;

namespace {

class SearchLongNamesTest : public test::SearchTest {
public:
    static std::string longName(std::size_t length, const char* start)
    {
        std::string name = start;
        while (name.size() < length)
            name += " lungo";
        return name.substr(0, length);
    }
};

TEST_F(SearchLongNamesTest, LongNamesInTheMenusAndPickerElideWithTheWholeNameInTheTooltip)
{
    for (const std::size_t length : {std::size_t {12}, std::size_t {60}, std::size_t {300}}) {
        SCOPED_TRACE(length);
        const std::string name = longName(length, "Nome");
        LedgerData data = book();
        data.accounts[1].name = name;
        data.customCategories.push_back({"custom-lungo", name, "tag", TransactionKind::expense});
        const SavedSearch search = saved(name.c_str(), {});
        data.savedSearches = {search};
        writeBook(data);
        auto model = makeModel();
        QWidget window;
        ui::SearchContent* content = show(*model, window, SidebarItem::savedSearch(search.id))->content();
        const QString whole = QString::fromStdString(name);

        QAction* update = content->actionsMenu()->findChild<QAction*>(QStringLiteral("updateSearchAction"));
        ASSERT_TRUE(update);
        ui::CategoryFilterButton* categories = content->filters()->categoryButton();
        QAction* category = categories->action("custom-lungo");
        ASSERT_TRUE(category);
        // A short name stands whole; the longest is cut. A cut name is whole in the item's tooltip.
        for (const auto& [menu, item] :
            {std::pair {content->actionsMenu(), update}, std::pair {categories->menu(), category}}) {
            EXPECT_LE(menu->sizeHint().width(), ui::menuNameWidth + 200);
            const bool cut = item->text().contains(QChar(0x2026));
            if (length == 12)
                EXPECT_FALSE(cut);
            if (length == 300)
                EXPECT_TRUE(cut);
            EXPECT_EQ(menu->toolTipsVisible(), cut);
            EXPECT_EQ(item->toolTip().startsWith(QStringLiteral("<p>")), cut);
            if (cut)
                EXPECT_EQ(item->toolTip(), ui::plainToolTip(whole));
        }

        auto* accounts = qobject_cast<ui::ElidingComboBox*>(content->filters()->accountPicker());
        ASSERT_TRUE(accounts);
        accounts->setCurrentIndex(2);
        EXPECT_LE(accounts->sizeHint().width(), accounts->maximumHintWidth());
        EXPECT_EQ(accounts->currentText(), whole) << "a reader hears the whole name";
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), accounts->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(accounts, &help);
        EXPECT_EQ(QToolTip::text(), ui::plainToolTip(whole)) << "the tooltip shows the whole name";
        QToolTip::hideText();

        // The page keeps to its window.
        EXPECT_LE(content->minimumSizeHint().width(), window.width());
    }
}

TEST_F(SearchLongNamesTest, AtANarrowWidthTheFiltersWrapInsideTheWindow)
{
    writeBook(book());
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    ui::SearchFilterBar* bar = content->filters();
    // Every control shown: the custom days, the account picker and the reset button.
    bar->periodPicker()->setCurrentIndex(bar->periodPicker()->findText(QStringLiteral("Dal… al…")));
    settle();
    ASSERT_TRUE(bar->resetButton()->isVisible());

    for (const int width : {1000, 600}) {
        SCOPED_TRACE(width);
        window.resize(width, 800);
        window.findChild<ui::SearchView*>()->resize(window.size());
        settle();
        EXPECT_LE(content->minimumSizeHint().width(), width);
        const QRect inside = content->rect().marginsRemoved(QMargins(20, 0, 20, 0));
        for (QWidget* control : std::initializer_list<QWidget*> {bar->periodPicker(), bar->endField(),
                 bar->kindPicker(), bar->categoryButton(), bar->maxField(), bar->attachmentsToggle(),
                 bar->accountPicker(), bar->resetButton()}) {
            const QRect at(control->mapTo(content, QPoint(0, 0)), control->size());
            EXPECT_TRUE(inside.contains(at)) << control->objectName().toStdString();
        }
        // The reset button keeps to the right edge.
        EXPECT_EQ(bar->resetButton()->mapTo(content, QPoint(bar->resetButton()->width(), 0)).x(), inside.right() + 1);
    }
}

} // namespace
