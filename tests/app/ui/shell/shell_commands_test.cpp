/*
 * Drives a running shell by keys, menu entries and actions, then checks the model's fields and the
 * windows that answer to them. A command sets a field of the current model (the draft, the import
 * session, the export request, the error message), a sheet, file panel or alert stands for that
 * field, and closing it must clear the field. File choices are answered through `panels` instead
 * of a real dialog. Tests that need a second book save its profile before `start()`, and after a
 * switch they ask `model()` again, since it then gives the other book's model. Deferred deletions
 * and queued calls are delivered by hand where a test depends on their moment.
 */
#include "app/model/model_settings.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/model_presentations.h"
#include "app/ui/shell/profile_switcher.h"
#include "app/ui/shell/shell_commands.h"
#include "app/ui/shell/shell_toolbar.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using namespace orvanta::testing_support;
using Page = SidebarItem::Page;

namespace {

// Helpers shared by the tests: they bring the shell to a state or read one back, and leave the
// judging mostly to the caller.
class ShellCommandsTest : public test::ShellTest {
public:
    // A one-movement statement chosen in the file panel and read: the import sheet the shell made for it.
    QPointer<QDialog> importSheetForAStatement()
    {
        // The file is read after the answer, not during it, so the sheet is awaited for up to 30
        // seconds. On a timeout the failure is recorded and null is returned, which is why callers
        // assert the pointer first. A QPointer is handed out because the sheet may be deleted
        // while a test still holds it.
        const std::filesystem::path statement = root() / "estratto.csv";
        orvanta::testing::writeText(statement, "Data;Importo;Descrizione\n01/03/2026;-12,50;Pane\n");
        model().chooseImportFile();
        panels.answer(statement);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window().presentations()->importSheet() != nullptr; }, 30000));
        return window().presentations()->importSheet();
    }
    // The id is random, so two households with the same last name are still two profiles. Nothing
    // is stored here: the caller saves the result.
    ManagedProfile household(std::string last)
    {
        ManagedProfile p;
        p.id = Uuid::random();
        p.kind = ManagedProfile::Kind::household;
        p.lastName = std::move(last);
        p.createdAt = calendar.date(2026, 1, 1, 9);
        return p;
    }
    // Rebuilt at each call, so that entries and check marks are those of the present state. Look
    // actions up again after a switch instead of keeping them from an earlier call.
    QMenu* switcherMenu() const
    {
        ProfileSwitcher* switcher = window().toolbar()->profileSwitcher();
        switcher->rebuildMenu();
        return switcher->profilesMenu();
    }
    // The checked book entries, by object name.
    QStringList checkedBooks() const
    {
        // All checked entries are gathered, not the first one, so comparing with a list of one
        // name proves both that this book is marked and that no other is.
        QStringList names;
        for (QAction* action : switcherMenu()->actions())
            if (action->isCheckable() && action->isChecked())
                names << action->objectName();
        return names;
    }
    void closeSheets()
    {
        if (QDialog* editor = window().presentations()->editorSheet())
            editor->reject();
        // Rejecting may leave the sheet waiting for deleteLater; the deletion is delivered here so
        // that the next step doesn't meet the old sheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A key pressed in that window, as the user would: it is the active one.
    void press(QWidget* where, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        where->activateWindow();
        // Keys reach shortcuts only in an active window. A failed assertion leaves this helper
        // alone: the key is not sent, but the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(where));
        QTest::keyClick(where, static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(ShellCommandsTest, TheSwitcherMarksTheOpenBookAndSwitchingKeepsThePage)
{
    const ManagedProfile rossi = household("Rossi");
    ProfileStore(root()).saveProfiles(ProfileList({rossi}));
    start();
    EXPECT_EQ(checkedBooks(), QStringList {QStringLiteral("profile.own")});
    EXPECT_EQ(window().toolbar()->profileSwitcher()->text(), QStringLiteral("Le mie finanze"));

    // Chosen before the switch, on the old book's model, and looked for below on the new one's.
    model().setSidebarSelection(SidebarItem(Page::charts));
    const QString rossiEntry = QStringLiteral("profile.") + QString::fromStdString(rossi.id.toString());
    switcherMenu()->findChild<QAction*>(rossiEntry)->trigger();
    ASSERT_TRUE(model().profile());
    EXPECT_EQ(model().profile()->id, rossi.id);
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::charts));
    EXPECT_EQ(checkedBooks(), QStringList {rossiEntry});
    EXPECT_EQ(window().toolbar()->profileSwitcher()->text(), QStringLiteral("Famiglia Rossi"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Grafici"));

    // The open book's entry changes nothing: the same model object stays.
    LedgerViewModel* open = &model();
    switcherMenu()->findChild<QAction*>(rossiEntry)->trigger();
    // The addresses are compared, not the contents: the same book loaded into another model would
    // not do.
    EXPECT_EQ(&model(), open);
    EXPECT_EQ(checkedBooks(), QStringList {rossiEntry});
}

TEST_F(ShellCommandsTest, AddAndManageEntriesOpenTheirPresentations)
{
    start();
    switcherMenu()->findChild<QAction*>(QStringLiteral("addProfile"))->trigger();
    EXPECT_TRUE(profiles->isAddingProfile());
    ASSERT_NE(window().addProfileSheet(), nullptr);
    EXPECT_TRUE(window().addProfileSheet()->isVisible());
    EXPECT_FALSE(model().profile());
    // Closing the sheet must reset the adding state and the window's pointer at once; no events
    // are run in between.
    window().addProfileSheet()->reject();
    EXPECT_FALSE(profiles->isAddingProfile());
    EXPECT_EQ(window().addProfileSheet(), nullptr);

    // Another tab is stored first, so that "profiles" below can only come from the menu entry.
    settings.store().setValue(QStringLiteral("settingsTab"), QStringLiteral("general"));
    switcherMenu()->findChild<QAction*>(QStringLiteral("manageProfiles"))->trigger();
    EXPECT_EQ(settings.store().stringValue(QStringLiteral("settingsTab")), QStringLiteral("profiles"));
    ASSERT_NE(shell->settingsWindow(), nullptr);
    EXPECT_TRUE(shell->settingsWindow()->isVisible());
}

TEST_F(ShellCommandsTest, EveryCommandWorksByKeyAlsoFromTheSettingsWindowAndAfterASwitch)
{
    const ManagedProfile rossi = household("Rossi");
    ProfileStore(root()).saveProfiles(ProfileList({rossi}));
    start();
    // Runs the same keys on whichever window it is given. Each step undoes what it opened, so the
    // next command, and the second window's run, start with no draft and no pending panel.
    const auto check = [&](QWidget* where) {
        press(where, Qt::Key_N);
        ASSERT_TRUE(model().draft());
        EXPECT_EQ(model().draft()->kind, TransactionKind::expense);
        closeSheets();
        EXPECT_FALSE(model().draft());

        press(where, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(panels.requests.size(), 1u);
        EXPECT_FALSE(panels.requests.front().isExport);
        // No file chosen, as when the panel is cancelled. The request must leave the list too: the
        // export below again expects exactly one, and would find two if this one stayed.
        panels.answer(std::nullopt);
        EXPECT_FALSE(model().isChoosingImportFile());

        press(where, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(panels.requests.size(), 1u);
        EXPECT_TRUE(panels.requests.front().isExport);
        panels.answer(std::nullopt);
        EXPECT_FALSE(model().exportRequest());

        // Moved off the search page first: on the second run the first one has left it selected,
        // and the key would prove nothing.
        model().setSidebarSelection(SidebarItem(Page::charts));
        press(where, Qt::Key_F);
        EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::search));

        // The spy is made anew for each run, so it counts one request per window.
        QSignalSpy quitAsked(&shell->commands(), &ShellCommands::quitRequested);
        press(where, Qt::Key_Q);
        EXPECT_EQ(quitAsked.count(), 1);
    };
    {
        SCOPED_TRACE("main window");
        check(&window());
    }
    press(&window(), Qt::Key_Comma);
    QWidget* settingsWindow = shell->settingsWindow();
    ASSERT_NE(settingsWindow, nullptr);
    EXPECT_TRUE(settingsWindow->isVisible());
    {
        SCOPED_TRACE("settings window");
        check(settingsWindow);
    }
    // Two requests were made, one from each window, yet the count of quits stays at 1.
    EXPECT_EQ(quits, 1); // quitting happens once
    profiles->switchToProfile(rossi.id);
    // The pointer was taken before the switch, so the settings window must outlive it, and its key
    // must now reach the new book's model.
    press(settingsWindow, Qt::Key_N);
    ASSERT_TRUE(model().draft());
    EXPECT_TRUE(model().profile());
}

TEST_F(ShellCommandsTest, ACommandWithTheEditorOpenKeepsTheTypedDraftAndBringsTheSheetForward)
{
    start();
    press(&window(), Qt::Key_N);
    ASSERT_TRUE(model().draft());
    // The draft is copied, changed and set back, standing in for what the user typed. The whole
    // draft is compared at the end, so a reset of any compared field shows.
    TransactionDraft typed = *model().draft();
    typed.amountText = "12,50";
    typed.note = "Pizza";
    model().setDraft(typed);
    QDialog* sheet = window().presentations()->editorSheet();

    // Both ways in are tried, the menu's income entry and the plain command; neither may replace
    // the expense draft or its sheet.
    window().toolbar()->newMovementMenu()->findChild<QAction*>(QStringLiteral("newIncome"))->trigger();
    shell->commands().newTransaction()->trigger();
    EXPECT_EQ(model().draft(), typed);
    EXPECT_EQ(window().presentations()->editorSheet(), sheet);
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(ShellCommandsTest, TheImportSheetIsMadeLaidOutGivenItsWindowAndShownInTurnsOfTheirOwn)
{
    start();
    QPointer<QDialog> sheet = importSheetForAStatement();
    ASSERT_TRUE(sheet);
    // Each turn holds the window for less: made, laid out, given its native window, shown.
    EXPECT_FALSE(sheet->isVisible());
    // Delivers the queued calls already posted to the sheet, not those posted while they run, so
    // each such line is one turn. After the first there is still no native window.
    QCoreApplication::sendPostedEvents(sheet, QEvent::MetaCall);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->windowHandle(), nullptr);
    // The second turn creates the native window, still hidden; the third, below, shows it.
    QCoreApplication::sendPostedEvents(sheet, QEvent::MetaCall);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_NE(sheet->windowHandle(), nullptr);
    QCoreApplication::sendPostedEvents(sheet, QEvent::MetaCall);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // internalWinId reads the id without creating one, as winId would. Zero means that showing the
    // sheet has not turned the detail column into a native window.
    EXPECT_EQ(window().detail()->internalWinId(), 0U);
    sheet->reject();
    EXPECT_FALSE(model().importSession());
}

TEST_F(ShellCommandsTest, AnImportSheetClosedBeforeItsTurnsComeIsNeverShown)
{
    start();
    QPointer<QDialog> sheet = importSheetForAStatement();
    ASSERT_TRUE(sheet);
    // One turn is run, so the session is cleared while the sheet is still hidden and has turns to
    // come.
    QCoreApplication::sendPostedEvents(sheet, QEvent::MetaCall);
    model().setImportSession(std::nullopt);
    QCoreApplication::processEvents();
    // processEvents runs the turns left over but may hold back deferred deletions, so these are
    // sent separately before looking for the sheet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window().presentations()->importSheet(), nullptr);
    EXPECT_TRUE(test::visibleTopLevels<QDialog>().empty());
}

TEST_F(ShellCommandsTest, EachPresentationOpensAndClosesThroughItsField)
{
    start();
    ModelPresentations* shown = window().presentations();

    // The link is tried both ways: here the sheet is closed and the draft must go, further down
    // the draft is cleared and the sheet must go.
    model().newTransaction(TransactionEditorMode::income);
    ASSERT_NE(shown->editorSheet(), nullptr);
    EXPECT_TRUE(shown->editorSheet()->isVisible());
    EXPECT_EQ(shown->editorSheet()->windowModality(), Qt::WindowModal);
    shown->editorSheet()->reject();
    EXPECT_FALSE(model().draft());
    EXPECT_EQ(shown->editorSheet(), nullptr);
    // Cleared elsewhere: the sheet goes too.
    model().newTransaction(TransactionEditorMode::expense);
    model().setDraft(std::nullopt);
    EXPECT_EQ(shown->editorSheet(), nullptr);

    const std::filesystem::path statement = root() / "estratto.csv";
    orvanta::testing::writeText(statement, "Data;Importo;Descrizione\n01/03/2026;-12,50;Pane\n");
    model().chooseImportFile();
    panels.answer(statement);
    // Read on a worker; the session comes on a later turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().importSession().has_value(); }, 30000));
    ASSERT_NE(shown->importSheet(), nullptr);
    shown->importSheet()->reject();
    EXPECT_FALSE(model().importSession());

    // The text holds a tag and an ampersand on purpose: a message box left to detect the format
    // could take it for rich text and swallow the tag. Plain text shows it as written.
    model().setErrorMessage(QStringLiteral("<b>Non</b> riesco & basta"));
    ASSERT_NE(shown->alert(), nullptr);
    EXPECT_EQ(shown->alert()->text(), QStringLiteral("<b>Non</b> riesco & basta"));
    EXPECT_EQ(shown->alert()->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->alert()->windowTitle(), QStringLiteral("Orvanta"));
    shown->alert()->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(model().errorMessage());
}

TEST_F(ShellCommandsTest, AnExportIsWrittenWhereChosenAndAnUnwritablePlaceSaysWhy)
{
    start();
    ASSERT_EQ(model().attemptChange(
                  [&](Ledger& book) { book.addTransaction(expense("4.20", calendar.date(2026, 3, 2, 12))); }),
        std::nullopt);
    model().exportCSV(false);
    ASSERT_EQ(panels.requests.size(), 1u);
    EXPECT_EQ(panels.requests.front().proposedName, QStringLiteral("Orvanta"));
    const std::filesystem::path file = root() / "uscita.csv";
    // Copied before the answer, because answering clears the request that holds the document.
    const std::string expected = model().exportRequest()->document.bytes();
    panels.answer(file);
    EXPECT_EQ(orvanta::testing::readText(file), expected);
    EXPECT_FALSE(model().exportRequest());
    EXPECT_FALSE(model().errorMessage());

    model().exportCSV(true);
    // The folder "manca" is not created, so the file cannot be opened. The request is cleared on
    // failure as on success, and the error message is what remains.
    panels.answer(root() / "manca" / "uscita.csv");
    EXPECT_FALSE(model().exportRequest());
    ASSERT_TRUE(model().errorMessage());
    // Only the beginning is compared; the reason after the colon is left open.
    EXPECT_TRUE(model().errorMessage()->startsWith(QStringLiteral("Non riesco a salvare «uscita.csv»: ")))
        << model().errorMessage()->toStdString();
    ASSERT_NE(window().presentations()->alert(), nullptr);
}

TEST_F(ShellCommandsTest, ASwitchWithTheEditorOpenClosesItWithoutTouchingTheOldBook)
{
    const ManagedProfile rossi = household("Rossi");
    ProfileStore(root()).saveProfiles(ProfileList({rossi}));
    start();
    model().newTransaction(TransactionEditorMode::expense);
    QPointer<QDialog> sheet = window().presentations()->editorSheet();
    ASSERT_TRUE(sheet);
    // An alert is pending as well as the editor, so the switch has both to put away.
    model().setErrorMessage(QStringLiteral("vecchio"));
    profiles->switchToProfile(rossi.id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A null QPointer proves the old sheet was deleted, not merely hidden.
    EXPECT_TRUE(sheet.isNull());
    EXPECT_FALSE(model().draft());
    EXPECT_EQ(window().presentations()->alert(), nullptr);
    // The new book's presentations work.
    model().newTransaction(TransactionEditorMode::expense);
    ASSERT_NE(window().presentations()->editorSheet(), nullptr);
    window().presentations()->editorSheet()->reject();
    EXPECT_FALSE(model().draft());
}

} // namespace
