// The movement editor and the quick-add form by keyboard: every Tab stop is a control the user sees, named,
// showing its focus, with shares and without.

#include "app/ui/editor/transaction_editor.h"
#include "app/ui/quick_add/quick_add_view.h"
#include "tests/app/ui/editor/editor_test_support.h"
#include "tests/app/ui/widgets/tab_stops.h"

using namespace orvanta;

namespace {

// Opens the two entry forms in real windows and walks them by Tab, collecting the stops met and
// the faults found at them. The editor is walked over a book without people and then over one with
// a person, because sharing adds controls to the sheet. Quick-add is walked once, over an empty
// book.
class EditorFocusTest : public test::EditorTest { };

TEST_F(EditorFocusTest, EveryTabStopIsANamedShownControlThatShowsItsFocus)
{
    for (const bool people : {false, true}) {
        SCOPED_TRACE(people ? "with people" : "without people");
        LedgerData book;
        book.accounts = {account("principale", "Conto"), account("carta", "Carta")};
        if (people)
            book.people = {{Uuid::random(), "Anna"}};
        writeBook(book);
        auto model = makeModel();
        model->newTransaction(TransactionEditorMode::expense);
        auto editor = openEditor(*model);
        editor->activateWindow();
        // Keyboard focus needs an active window, so the test ends here if activation never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        const test::TabWalk walk = test::walkTabStops(*editor);
        // A walk that met nothing would report no faults either, so the number of stops has to
        // pass a floor as well.
        EXPECT_GT(walk.stops.size(), 3u);
        EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(EditorFocusTest, QuickAddTabStopsAreNamedShownControlsThatShowTheirFocus)
{
    writeBook(LedgerData {});
    auto model = makeModel();
    ui::QuickAddView view(*model, [] {});
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    settle();
    const test::TabWalk walk = test::walkTabStops(view);
    EXPECT_GT(walk.stops.size(), 2u);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
