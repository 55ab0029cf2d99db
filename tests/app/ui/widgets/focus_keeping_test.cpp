// Where the keyboard lands when a list's rows change under it, by one rule for every list: the same
// control of the row now in the place of the one that went, else of the row now last, else what adds a
// row, else the page's next control after the rows; and a control out of reach for a while (disabled,
// hidden) leaves the keys on a neighbour and takes them back.

#include "app/ui/widgets/focus_keeping.h"
#include "tests/app/ui/widgets/tab_stops.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace orvanta::ui;

namespace {

// A page: "Prima", the rows (each an "Apri" and an "Elimina" button), "Aggiungi", "Dopo"; beside it a
// button standing for the rest of the window.
class RowsPage {
public:
    // With madeLate the rows are added only after the window is shown, as a page does that fills
    // itself later; otherwise they are there from the start. Both ways end with the same rows in
    // the same layout, so one set of expectations serves both.
    explicit RowsPage(int rows, bool madeLate = false)
    {
        page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        before = button(QStringLiteral("Prima"), page);
        layout->addWidget(before);
        holder = new QWidget(page);
        holderLayout = new QVBoxLayout(holder);
        layout->addWidget(holder);
        adder = button(QStringLiteral("Aggiungi"), page);
        layout->addWidget(adder);
        after = button(QStringLiteral("Dopo"), page);
        layout->addWidget(after);
        if (!madeLate)
            for (int i = 0; i < rows; ++i)
                addRow();
        outside = orvanta::test::showBesideOutside(window, page);
        if (!madeLate)
            return;
        // Rows made once the page is shown come last in the window's chain unless placed.
        for (int i = 0; i < rows; ++i)
            addRow();
        // The parameter hides the member of the same name: plain `rows` is the number asked for,
        // `this->rows` the widgets just made.
        placeInTabOrder(*holder, std::vector<QWidget*>(this->rows.begin(), this->rows.end()));
    }

    // The text doubles as the object name, which is how the tests find a button again with
    // findChild. It is static so that the other fixtures can make their buttons without a
    // RowsPage.
    static QPushButton* button(const QString& text, QWidget* parent)
    {
        auto* made = new QPushButton(text, parent);
        made->setObjectName(text);
        return made;
    }

    // Numbers the row from the count before it is added, so the first is "riga 1" with "Apri 1"
    // and "Elimina 1" as accessible names. The object names stay "Apri" and "Elimina" in each row:
    // that sameness is what lets a control be matched with its counterpart in another row.
    QWidget* addRow()
    {
        auto* row = new QWidget(holder);
        auto* layout = new QHBoxLayout(row);
        const QString name = QString::number(rows.size() + 1);
        row->setObjectName(QStringLiteral("riga ") + name);
        for (const char* control : {"Apri", "Elimina"}) {
            QPushButton* made = button(QString::fromLatin1(control), row);
            made->setAccessibleName(QString::fromLatin1(control) + QLatin1Char(' ') + name);
            layout->addWidget(made);
        }
        holderLayout->addWidget(row);
        // A child added to a parent that is already on screen stays hidden until it is shown, and
        // a hidden button cannot take the keys. Rows made late depend on this.
        row->show();
        rows.push_back(row);
        return row;
    }

    // The search stays inside one row, so the names repeated in the other rows do not matter. A
    // row past the end throws from at(), and an unknown name gives null.
    QWidget* control(std::size_t row, const char* name) const
    {
        return rows.at(row)->findChild<QWidget*>(QString::fromLatin1(name));
    }

    // Removes a row the way a page would, inside RowList::change. The list is handed a function
    // that reads `rows` when called, not a copy, because the vector is different after the change.
    // `whenEmpty` may be null, for a page that names no control to fall back on.
    void remove(std::size_t at, QWidget* whenEmpty)
    {
        RowList list(*page, [this] { return std::vector<QWidget*>(rows.begin(), rows.end()); }, whenEmpty);
        list.change([&] {
            QWidget* gone = rows.at(at);
            // The row leaves the vector before it is hidden. Hiding the row that holds the focus
            // makes Qt move the focus at once, and by then the function above must already give
            // only the rows that stay.
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
            gone->hide();
            gone->deleteLater();
        });
        // Lets queued events run, so that the focus a test reads next is the settled one and not a
        // passing state.
        QCoreApplication::processEvents();
    }

    QWidget window;
    QWidget* page = nullptr;
    QWidget* before = nullptr;
    QWidget* holder = nullptr;
    QVBoxLayout* holderLayout = nullptr;
    QWidget* adder = nullptr;
    QWidget* after = nullptr;
    QWidget* outside = nullptr;
    std::vector<QWidget*> rows;
};

// One removal and where the keys should land. `removed` counts the rows before the removal and
// `landsOnRow` those after it: in "middle", row 1 of three goes and the answer is again 1, the row
// that used to be 2.
struct RemovalCase {
    const char* name;
    int rows;
    bool madeLate;
    const char* control; // the focused control of the removed row
    std::size_t removed;
    bool withAdder;
    int landsOnRow; // -1: `landsOn` instead
    const char* landsOn; // "Aggiungi", "Dopo"
};

class RowRemovalTest : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RowRemovalTest, TheKeyboardLandsByTheRule)
{
    const RemovalCase& c = GetParam();
    RowsPage page(c.rows, c.madeLate);
    QWidget* focused = page.control(c.removed, c.control);
    focused->setFocus(Qt::TabFocusReason);
    // Stops the test if the button never had the keys, since the removal would then prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), focused);
    page.remove(c.removed, c.withAdder ? page.adder : nullptr);
    // Looked up after the removal, so the index is into the shortened list. The same control name
    // is used on both sides: keys on "Elimina" must land on an "Elimina", not on the first button
    // of the row.
    QWidget* wanted = c.landsOnRow >= 0 ? page.control(static_cast<std::size_t>(c.landsOnRow), c.control)
                                        : page.page->findChild<QWidget*>(QString::fromLatin1(c.landsOn));
    EXPECT_EQ(QApplication::focusWidget(), wanted) << orvanta::test::focusDescription();
}

// When the last of three goes, rows 0 and 1 remain and the keys fall back to 1. With four rows
// made late, removing row 1 lands on the new row 1. The cases without an adder still expect
// "Aggiungi", because it is also the page's next control after the rows; there it is reached by
// its place on the page and not by being named.
INSTANTIATE_TEST_SUITE_P(Rows, RowRemovalTest,
    ::testing::Values(RemovalCase {"first", 3, false, "Elimina", 0, true, 0, nullptr},
        RemovalCase {"middle", 3, false, "Elimina", 1, true, 1, nullptr},
        RemovalCase {"last", 3, false, "Elimina", 2, true, 1, nullptr},
        RemovalCase {"lastOfTwoFirstControl", 2, false, "Apri", 1, true, 0, nullptr},
        RemovalCase {"lastMadeLate", 3, true, "Elimina", 2, true, 1, nullptr},
        RemovalCase {"middleMadeLate", 4, true, "Apri", 1, true, 1, nullptr},
        RemovalCase {"onlyToTheAdder", 1, false, "Elimina", 0, true, -1, "Aggiungi"},
        RemovalCase {"onlyWithoutAdder", 1, false, "Elimina", 0, false, -1, "Aggiungi"},
        RemovalCase {"onlyMadeLateWithoutAdder", 1, true, "Elimina", 0, false, -1, "Aggiungi"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowFocusTest, AnotherRowGoingLeavesTheKeysOnTheirRow)
{
    RowsPage page(3);
    QWidget* focused = page.control(2, "Apri");
    focused->setFocus(Qt::TabFocusReason);
    // Taken while all three rows are alive: it has to know which row holds the keys before
    // anything is deleted.
    const RowFocus kept(std::vector<QWidget*>(page.rows.begin(), page.rows.end()));
    QWidget* gone = page.rows.front();
    page.rows.erase(page.rows.begin());
    delete gone;
    // The focused row was number 2 and is number 1 in the list given here. Its button is the same
    // widget throughout, and the keys must still be on it.
    kept.restore(std::vector<QWidget*>(page.rows.begin(), page.rows.end()), page.page, page.adder);
    EXPECT_EQ(QApplication::focusWidget(), focused) << orvanta::test::focusDescription();
}

// None of the old widgets survive, so the keys can only be given back by place and control name:
// row 1, "Elimina".
TEST(RowFocusTest, RowsMadeAnewGiveTheKeysToTheSameControlAtTheSamePlace)
{
    RowsPage page(3);
    page.control(1, "Elimina")->setFocus(Qt::TabFocusReason);
    const RowFocus kept(std::vector<QWidget*>(page.rows.begin(), page.rows.end()));
    // The exchange empties the member before the old rows are deleted. The loop below then numbers
    // its rows from 1 again, and the vector never holds a deleted row.
    for (QWidget* row : std::exchange(page.rows, {}))
        delete row;
    for (int i = 0; i < 3; ++i)
        page.addRow();
    kept.restore(std::vector<QWidget*>(page.rows.begin(), page.rows.end()), page.page, page.adder);
    EXPECT_EQ(QApplication::focusWidget(), page.control(1, "Elimina")) << orvanta::test::focusDescription();
}

TEST(RowFocusTest, NoRowHoldingTheKeysLeavesThemWhereTheyAre)
{
    RowsPage page(2);
    page.after->setFocus(Qt::TabFocusReason);
    // An adder is named and a row does go, yet neither may draw the keys away from a control
    // outside the rows.
    page.remove(1, page.adder);
    EXPECT_EQ(QApplication::focusWidget(), page.after);
}

// A list view: the rows of a string list, the current one removed or the list made anew.
class ViewRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        view = new QListView(page);
        view->setModel(&model);
        layout->addWidget(view);
        adder = RowsPage::button(QStringLiteral("Aggiungi"), page);
        layout->addWidget(adder);
        after = RowsPage::button(QStringLiteral("Dopo"), page);
        layout->addWidget(after);
        model.setStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // Called once the model has its three rows and before the page is shown, with the adder
        // named as the place for the keys when the view runs empty.
        takeTabStopWhileFilled(*view, *page, adder);
        orvanta::test::showBesideOutside(window, page);
        // Comes after the window is shown, so that the view really holds the keys when each test
        // starts.
        view->setFocus(Qt::TabFocusReason);
    }

    int currentRow() const { return view->currentIndex().row(); }

    QWidget window;
    QWidget* page = nullptr;
    QListView* view = nullptr;
    QWidget* adder = nullptr;
    QWidget* after = nullptr;
    QStringListModel model;
};

TEST_F(ViewRowsTest, TheCurrentRowRemovedLeavesTheRowNowInItsPlaceElseTheLast)
{
    // Removing row 0 leaves "b" at 0, removing row 1 leaves "c" at 1, and removing row 2 leaves
    // nothing in its place, so the last row, 1, is wanted.
    const struct {
        int current;
        int wanted;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // Each case starts from three rows again, as the one before left only two.
        model.setStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        view->setCurrentIndex(model.index(c.current));
        model.removeRows(c.current, 1);
        EXPECT_EQ(currentRow(), c.wanted);
        EXPECT_EQ(QApplication::focusWidget(), view);
    }
}

TEST_F(ViewRowsTest, ARowsMadeAnewKeepTheCurrentRowsPlaceElseTheLast)
{
    // The current row, the number of new rows, and the row wanted: from row 2 with two new rows,
    // place 2 is gone and the last one, 1, is taken.
    const struct {
        int current;
        int rows;
        int wanted;
    } cases[] = {{1, 3, 1}, {2, 2, 1}, {0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        model.setStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        view->setCurrentIndex(model.index(c.current));
        QStringList fewer;
        for (int i = 0; i < c.rows; ++i)
            fewer << QString::number(i);
        // Setting the whole list resets the model, unlike a removal: the view loses its current
        // index, so the place has to be remembered across the reset.
        model.setStringList(fewer);
        EXPECT_EQ(currentRow(), c.wanted);
        EXPECT_EQ(QApplication::focusWidget(), view);
    }
}

TEST_F(ViewRowsTest, AViewLeftEmptyGivesTheKeysToWhatAddsARowAndTakesNoStop)
{
    view->setCurrentIndex(model.index(2));
    // No row is left to take the place of row 2 and there is no last one either, so the keys must
    // leave the view.
    model.setStringList({});
    EXPECT_EQ(QApplication::focusWidget(), adder) << orvanta::test::focusDescription();
    EXPECT_FALSE(isTabStop(view));
}

// A button that disables itself while its work runs, between a field and another button.
class WaitingKeysTest : public ::testing::Test {
protected:
    // The order of making is also the tab order: "Campo", "Cambio", "Data". The middle button gets
    // the keys once the window is shown, with a neighbour on either side.
    void SetUp() override
    {
        page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        field = RowsPage::button(QStringLiteral("Campo"), page);
        busy = RowsPage::button(QStringLiteral("Cambio"), page);
        next = RowsPage::button(QStringLiteral("Data"), page);
        for (QWidget* control : {field, busy, next})
            layout->addWidget(control);
        orvanta::test::showBesideOutside(window, page);
        busy->setFocus(Qt::TabFocusReason);
    }

    QWidget window;
    QWidget* page = nullptr;
    QWidget* field = nullptr;
    QWidget* busy = nullptr;
    QWidget* next = nullptr;
};

TEST_F(WaitingKeysTest, DisabledOrHiddenTheKeysWaitBesideAndComeBack)
{
    // Asked for once and expected to serve both rounds below. No neighbour is named, so the keys
    // should wait on `field`, the control before, and not on `next`.
    keysWaitBeside(*busy, *page);
    for (const bool hiding : {false, true}) {
        SCOPED_TRACE(hiding ? "hidden" : "disabled");
        busy->setFocus(Qt::TabFocusReason);
        hiding ? busy->hide() : busy->setEnabled(false);
        EXPECT_EQ(QApplication::focusWidget(), field) << orvanta::test::focusDescription();
        hiding ? busy->show() : busy->setEnabled(true);
        EXPECT_EQ(QApplication::focusWidget(), busy) << orvanta::test::focusDescription();
    }
}

TEST_F(WaitingKeysTest, AGivenNeighbourHoldsThemAndKeysTakenElsewhereStayThere)
{
    keysWaitBeside(*busy, *page, next);
    // The neighbour named above now wins over the one before: the keys go to `next`, where the
    // previous test expects `field`.
    busy->setEnabled(false);
    EXPECT_EQ(QApplication::focusWidget(), next) << orvanta::test::focusDescription();
    // Stands for a user who moves on during the wait. Once the keys have left the neighbour that
    // was holding them, enabling the button must not pull them back.
    field->setFocus(Qt::TabFocusReason);
    busy->setEnabled(true);
    EXPECT_EQ(QApplication::focusWidget(), field) << orvanta::test::focusDescription();
}

} // namespace
