// The symbol grid: where its cells lie, what a click and the keyboard choose, and which cell is
// painted as chosen.

#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/theme/theme_manager.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

// Nine cells fill a row, so indices 0 to 8 lie on row 0 and 9 to 11 on row 1. The tests below name
// cells by position (1 "creditcard", 3 "wallet.bifold", 10 "star", 11 "lock"), so reordering or
// inserting a name changes what they expect.
const QStringList twelve {"building.columns", "creditcard", "banknote", "wallet.bifold", "eurosign.circle", "bag",
    "briefcase", "house", "airplane", "gift", "star", "lock"};

// Whether the cell is painted with the accent's outline: a pixel just inside its left edge.
bool painted(SymbolGrid& grid, int cell)
{
    const QImage image = grid.grab().toImage();
    const QRect rect = grid.cellRect(cell);
    // Half way down the edge, the sample stays clear of the corners, whatever their shape.
    const QColor seen = image.pixelColor(rect.left(), rect.center().y());
    const QColor accent = themePalette().accent.color();
    // The three channel differences are summed, so a blended edge pixel still counts: 20 + 20 + 19
    // = 59 matches, 20 + 20 + 20 = 60 does not.
    return std::abs(seen.red() - accent.red()) + std::abs(seen.green() - accent.green())
        + std::abs(seen.blue() - accent.blue())
        < 60;
}

TEST(SymbolGrid, CellsFillRowsOfNineFromTheLeadingColumn)
{
    struct Case {
        int count;
        QSize size;
        int lastRow;
        int lastColumn;
    };
    // Nine 36-point columns with eight gaps of 6 give 9 * 36 + 8 * 6 = 372; two rows give 2 * 32 +
    // 6 = 70. The last of 42 cells has index 41, hence row 41 / 9 = 4 and column 41 % 9 = 5.
    const Case cases[] = {
        {12, QSize(372, 70), 1, 2},
        {18, QSize(372, 70), 1, 8},
        {42, QSize(372, 5 * 32 + 4 * 6), 4, 5},
        {0, QSize(372, 0), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        QStringList symbols;
        for (int i = 0; i < c.count; ++i)
            symbols << QStringLiteral("s%1").arg(i);
        SymbolGrid grid(symbols);
        EXPECT_EQ(grid.size(), c.size);
        // An empty grid keeps its width at height 0 and has no last cell, so its -1 values are
        // never turned into a rectangle.
        if (c.count == 0)
            continue;
        // 36-point columns 6 apart, the 32-point cell centred in its column.
        EXPECT_EQ(grid.cellRect(c.count - 1), QRect(c.lastColumn * 42 + 2, c.lastRow * 38, 32, 32));
        // With 12 cells the second row still has room for index 12, yet only indices that hold a
        // symbol get a rectangle.
        EXPECT_TRUE(grid.cellRect(c.count).isEmpty());
    }
}

TEST(SymbolGrid, AClickChoosesTheCellAndOnlyThatCellIsHighlighted)
{
    SymbolGrid grid(twelve);
    grid.setSelection(QStringLiteral("creditcard"));
    grid.show();
    // Attached after setSelection, so the count covers the clicks alone.
    QSignalSpy changes(&grid, &SymbolGrid::selectionChanged);

    // Cell 10 is row 1, column 1: its rectangle starts at (44, 38), which puts the click at (59,
    // 53).
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(10).center());

    EXPECT_EQ(grid.selection(), QStringLiteral("star"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toString(), QStringLiteral("star"));
    EXPECT_TRUE(painted(grid, 10));
    // Cell 1 was the initial choice, so its outline must have gone.
    EXPECT_FALSE(painted(grid, 1));

    // The chosen cell again: the same value, no change to tell.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(10).center());
    EXPECT_EQ(changes.size(), 1);
    // Between cells nothing is chosen.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(37, 10));
    // Column 0 covers x 0 to 35 and the gap 36 to 41, so x = 37 misses both neighbours.
    EXPECT_EQ(grid.selection(), QStringLiteral("star"));
}

TEST(SymbolGrid, AValueNotInTheListHighlightsNothingUntilACellIsPressed)
{
    // "Star" differs from the listed "star" only in case: names have to match exactly.
    for (const char* value : {"", "cart", "Star"}) {
        SCOPED_TRACE(value);
        SymbolGrid grid(twelve);
        grid.setSelection(QString::fromUtf8(value));
        grid.show();
        for (int cell = 0; cell < twelve.size(); ++cell)
            EXPECT_FALSE(painted(grid, cell)) << cell;
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(0).center());
        EXPECT_EQ(grid.selection(), QStringLiteral("building.columns"));
        EXPECT_TRUE(painted(grid, 0));
    }
}

TEST(SymbolGrid, ArrowsMoveFromTheChosenCellAndSpaceChooses)
{
    QWidget window;
    auto* grid = new SymbolGrid(twelve, &window);
    grid->setSelection(QStringLiteral("creditcard"));
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only in the active window, so the wait must come before
    // setFocus is checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(grid->hasFocus());

    struct Step {
        Qt::Key key;
        int cursor;
    };
    // The steps are cumulative, each starting where the previous one ended. Down adds nine: 1
    // becomes 10, while 19 would lie past the last index, 11, so the cursor stays.
    const Step steps[] = {
        {Qt::Key_Down, 10}, // from "creditcard" one row down
        {Qt::Key_Down, 10}, // no third row
        {Qt::Key_Right, 11},
        {Qt::Key_Right, 11}, // the last cell
        {Qt::Key_Up, 2},
        {Qt::Key_Left, 1},
        {Qt::Key_Home, 0},
        {Qt::Key_Left, 0},
        {Qt::Key_End, 11},
    };
    for (const Step& step : steps) {
        QTest::keyClick(grid, step.key);
        EXPECT_EQ(grid->focusedCell(), step.cursor) << step.key;
    }
    EXPECT_EQ(grid->selection(), QStringLiteral("creditcard")); // moving chooses nothing
    // End left the cursor on cell 11, and Space turns that cursor into the selection.
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->selection(), QStringLiteral("lock"));
    EXPECT_EQ(grid->accessibleDescription(), QStringLiteral("lock"));
    // Screen readers are on the cell the keyboard is on.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    ASSERT_TRUE(iface->focusChild());
    EXPECT_EQ(iface->focusChild()->text(QAccessible::Name), QStringLiteral("lock"));
    EXPECT_TRUE(iface->focusChild()->state().focused);
}

TEST(SymbolGrid, ReadersHearEveryCellAsAChoiceAndChooseOneByItsAction)
{
    SymbolGrid grid(twelve);
    grid.setSelection(QStringLiteral("lock"));
    QSignalSpy chosen(&grid, &SymbolGrid::selectionChanged);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::List);
    ASSERT_EQ(iface->childCount(), 12);
    EXPECT_EQ(iface->child(12), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* cell = iface->child(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->role(), QAccessible::ListItem);
        EXPECT_EQ(cell->text(QAccessible::Name), twelve[i]);
        // Index 11 is "lock", selected above; the other eleven cells must report themselves
        // unselected.
        EXPECT_EQ(cell->state().selected, i == 11);
        EXPECT_EQ(cell->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(cell), i);
    }

    QAccessibleInterface* wallet = iface->child(3);
    ASSERT_TRUE(wallet->actionInterface());
    // The press action has to take the same route as a click: the selection changes and the signal
    // is emitted once with the new name.
    wallet->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(grid.selection(), QStringLiteral("wallet.bifold"));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("wallet.bifold"));
    // This interface was obtained before the press, so its state has to follow the grid's current
    // selection, not the one at the time of the query.
    EXPECT_TRUE(wallet->state().selected);
    EXPECT_FALSE(iface->child(11)->state().selected);
}

} // namespace
