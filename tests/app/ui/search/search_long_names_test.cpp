// Names of any length on the search page: a saved search's name in "Aggiorna «…»", category names in
// the category menu and account names in the account picker stay within a width a window can show,
// elided at their end, with the whole name in a tooltip; the page never grows wider than its window.
// The results' columns share the width by what they hold; a cut cell is whole in its tooltip and for
// screen readers.

#include "app/ui/movements/category_label.h"
#include "app/ui/search/category_filter_button.h"
#include "app/ui/search/search_results_delegate.h"
#include "app/ui/search/search_results_view.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/search/menu_names.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/eliding_combo_box.h"
#include "app/ui/widgets/plain_text.h"
#include "core/core_texts.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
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
            if (length == 12) {
                EXPECT_FALSE(cut);
            }
            if (length == 300) {
                EXPECT_TRUE(cut);
            }
            EXPECT_EQ(menu->toolTipsVisible(), cut);
            EXPECT_EQ(item->toolTip().startsWith(QStringLiteral("<p>")), cut);
            if (cut) {
                EXPECT_EQ(item->toolTip(), ui::plainToolTip(whole));
            }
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

// The tooltip a pointer resting on the cell shows; empty for none. A hidden tooltip fades out with its
// text still set, so a stand-in is shown first: it stays only if the cell shows nothing.
QString tooltipOf(ui::SearchResultsView* table, const QModelIndex& cell)
{
    const QPoint at = table->visualRect(cell).center();
    const QString standIn = QStringLiteral("(none)");
    QToolTip::showText(table->viewport()->mapToGlobal(at), standIn, table->viewport());
    QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &help);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown == standIn ? QString() : shown;
}

TEST_F(SearchLongNamesTest, ResultColumnsShareTheWidthByWhatTheyHoldInEitherLanguage)
{
    struct Case {
        const char* language;
        int width;
        bool roomForAll; // every cell whole; otherwise the long note is cut
        std::optional<bool> categoryCut; // none: either, as the font makes it
    };
    // Narrow, the English name is cut too; the Italian one is about the column's minimum.
    const Case cases[] = {{"it", 1000, true, false}, {"en", 1000, true, false}, {"it", 560, false, std::nullopt},
        {"en", 560, false, true}};
    const std::string longNote = "Cena di compleanno con gli amici di una vita al ristorante sul lago";
    const Uuid birthday = Uuid::random();
    const std::string language = textLanguage();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width));
        setTextLanguage(c.language);
        // The built-in category's name in this language ("Restaurants and bars" in English), on a
        // category of the book's own: the built-in names are read once per run.
        LedgerData data = book();
        data.customCategories = {{"custom-locali", coreText("Ristoranti e bar"), "fork.knife", TransactionKind::expense}};
        data.transactions.push_back(
            movement(birthday, TransactionKind::expense, "85", day(2026, 3, 12), "custom-locali", longNote.c_str()));
        writeBook(data);
        auto model = makeModel();
        QWidget window;
        ui::SearchView* page = show(*model, window);
        window.resize(c.width, 800);
        page->resize(window.size());
        settle();
        ui::SearchContent* content = page->content();
        ui::SearchResultsView* table = content->resultsView();
        const QHeaderView* head = table->horizontalHeader();
        ui::SearchResultsModel* rows = content->results();
        // The table keeps to its window.
        EXPECT_LE(head->length(), table->viewport()->width());

        const std::vector<Uuid> shown = shownIDs(*content);
        const int row = static_cast<int>(std::find(shown.begin(), shown.end(), birthday) - shown.begin());
        ASSERT_LT(row, rows->rowCount());
        const QString category = rows->index(row, ui::SearchResultsModel::categoryColumn).data().toString();
        const qreal categoryWidth
            = ui::categoryLabelWidth(ui::categoryLook(model->category(rows->row(row)), ui::themePalette(),
                                         ui::currentAppearance()),
                  table->font())
            + 2 * ui::SearchResultsDelegate::cellPadding;
        const qreal noteWidth = QFontMetricsF(table->font()).horizontalAdvance(QString::fromStdString(longNote))
            + 2 * ui::SearchResultsDelegate::cellPadding;
        const bool categoryCut = head->sectionSize(ui::SearchResultsModel::categoryColumn) < categoryWidth;
        EXPECT_EQ(categoryCut, c.categoryCut.value_or(categoryCut)) << category.toStdString();
        EXPECT_EQ(head->sectionSize(ui::SearchResultsModel::noteColumn) < noteWidth, !c.roomForAll);

        // Every cell: a tooltip with the whole text exactly when it is cut; readers hear the whole text.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(table);
        ASSERT_TRUE(reader);
        int cut = 0;
        for (int r = 0; r < rows->rowCount(); ++r)
            for (int column = 0; column < ui::SearchResultsModel::columnTotal; ++column) {
                const QModelIndex cell = rows->index(r, column);
                const QString whole = cell.data().toString();
                const QString tip = tooltipOf(table, cell);
                if (!tip.isEmpty()) {
                    ++cut;
                    EXPECT_EQ(tip, ui::plainToolTip(whole)) << whole.toStdString();
                }
                QAccessibleInterface* heard = reader->child(table->accessibleChildOf(cell));
                ASSERT_TRUE(heard);
                EXPECT_EQ(heard->text(QAccessible::Name), whole);
            }
        EXPECT_EQ(cut == 0, c.roomForAll) << cut << " cells cut";
        EXPECT_EQ(tooltipOf(table, rows->index(row, ui::SearchResultsModel::noteColumn)).isEmpty(), c.roomForAll);
        EXPECT_EQ(tooltipOf(table, rows->index(row, ui::SearchResultsModel::categoryColumn)).isEmpty(), !categoryCut);
        // A date or an amount cut short reads as another one: the category and the note give way first.
        for (int r = 0; r < rows->rowCount(); ++r)
            for (const int column : {ui::SearchResultsModel::dateColumn, ui::SearchResultsModel::amountColumn}) {
                EXPECT_EQ(tooltipOf(table, rows->index(r, column)), QString())
                    << rows->index(r, column).data().toString().toStdString();
            }
    }
    setTextLanguage(language);
}

} // namespace
