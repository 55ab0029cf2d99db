// The "Gestioni" tab over the real profiles controller: the open marker and "Apri", the editor for an
// existing profile, the move to the Trash with its confirmation and failures, and a switch of book
// while the settings window is open.

#include "app/ui/profiles/profile_editor_sheet.h"
#include "app/ui/profiles/profile_row_view.h"
#include "app/ui/profiles/profiles_settings.h"
#include "app/ui/settings/backup_settings.h"
#include "app/ui/settings/settings_window.h"
#include "tests/app/ui/profiles/profiles_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// Clicks through the profile list as a user would, then compares the rows with the controller, the
// open model and the list file on disk. The shell must be started first, by start() or
// startWith(), because showTab() builds the tab from the controller. Clicks leave sheets and boxes
// open without blocking, so the test fetches them from the tab and answers them itself. Deferred
// deletions are flushed before the rows are read again. The last test uses the tab inside the
// shell's own settings window instead.
class ProfilesSettingsTest : public test::ProfilesUiTest {
public:
    // Made by showTab() from the base fixture's controller, so the destructor below drops it
    // before the base members go. It stays null in a test that never calls showTab().
    std::unique_ptr<ProfilesSettings> tab;

    ProfilesSettings& showTab()
    {
        tab = std::make_unique<ProfilesSettings>(*profiles);
        // The real window's width, so the rows are laid out as wide as that constant says.
        tab->resize(SettingsWindow::windowWidth, 460);
        tab->show();
        return *tab;
    }
    // Each row as "name[open]" with its buttons, in the order shown.
    QStringList shownRows() const
    {
        QStringList shown;
        for (const ProfileRowView* row : tab->rows()) {
            QString text = row->name();
            if (row->isOpen())
                text += QStringLiteral("[open]");
            // The button is null on the row of the open book, so "Apri" is left out there.
            if (row->openButton())
                text += QStringLiteral(" Apri");
            // The two are reported together: a row with just one of them reads like a row with
            // neither.
            if (row->editButton() && row->removeButton())
                text += QStringLiteral(" Modifica Elimina");
            shown << text;
        }
        return shown;
    }
    // With confirm true this clicks the button of the destructive role, with false one of any
    // other role; if several match, the last one wins.
    void answer(QMessageBox* box, bool confirm)
    {
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_NE(box, nullptr);
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box->buttons())
            if ((box->buttonRole(button) == QMessageBox::DestructiveRole) == confirm)
                chosen = button;
        ASSERT_NE(chosen, nullptr);
        chosen->click();
        // An ordinary processEvents() does not run deleteLater() requests, so they are asked for
        // by type before the caller looks at the rows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // This body runs before the base class is torn down, so the tab and what it queued for
    // deletion go while the controller still exists.
    ~ProfilesSettingsTest() override
    {
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ProfilesSettingsTest, WithoutProfilesOnlyTheOwnBookIsListedOpenAndTheAddButtonAsksTheMainWindow)
{
    start();
    showTab();
    // The own book has no "Modifica" or "Elimina", and being open it has no "Apri" either.
    EXPECT_EQ(shownRows(), QStringList {QStringLiteral("Le mie finanze[open]")});
    ProfileRowView* own = tab->rows().front();
    EXPECT_EQ(own->findChild<QLabel*>(QStringLiteral("profileName"))->font().weight(), QFont::DemiBold);
    EXPECT_EQ(own->findChild<QLabel*>(QStringLiteral("openMarker"))->text(), QStringLiteral("Aperta ora"));

    // The request travels through the controller, and the sheet belongs to the main window, not to
    // this tab.
    tab->addButton()->click();
    EXPECT_TRUE(profiles->isAddingProfile());
    EXPECT_NE(window().addProfileSheet(), nullptr);
}

TEST_F(ProfilesSettingsTest, OpenMovesTheMarkerAndTheMainWindowShowsThatBook)
{
    // The last argument is the minute of creation, 09:01 here and 09:02 below, so the two profiles
    // differ in age.
    const ManagedProfile anna = person("Anna", "Rossi", 1);
    const ManagedProfile rossi = household("Bianchi <b>", 2);
    startWith({anna, rossi});
    showTab();
    EXPECT_EQ(shownRows(),
        (QStringList {QStringLiteral("Le mie finanze[open]"), QStringLiteral("Anna Rossi Apri Modifica Elimina"),
            QStringLiteral("Famiglia Bianchi <b> Apri Modifica Elimina")}));

    tab->row(QStringLiteral("Famiglia Bianchi <b>"))->openButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(model().profile());
    EXPECT_EQ(model().profile()->id, rossi.id);
    // The marker has left the own book, which gains "Apri", while the opened profile loses it and
    // keeps its other two buttons.
    EXPECT_EQ(shownRows(),
        (QStringList {QStringLiteral("Le mie finanze Apri"), QStringLiteral("Anna Rossi Apri Modifica Elimina"),
            QStringLiteral("Famiglia Bianchi <b>[open] Modifica Elimina")}));
    // Names are text, never markup.
    const auto* name = tab->rows().back()->findChild<QLabel*>(QStringLiteral("profileName"));
    // Under Qt's default AutoText a label decides from the text itself whether it is markup.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);

    tab->row(QStringLiteral("Le mie finanze"))->openButton()->click();
    EXPECT_FALSE(model().profile());
}

TEST_F(ProfilesSettingsTest, EditChangesAProfilesKindAndItsRowFollows)
{
    const ManagedProfile anna = person("Anna", "Rossi");
    startWith({anna});
    showTab();
    tab->row(QStringLiteral("Anna Rossi"))->editButton()->click();
    ProfileEditorSheet* sheet = tab->editor();
    ASSERT_NE(sheet, nullptr);
    // The sheet starts from the profile's present kind, so the click below is a real change.
    EXPECT_EQ(sheet->kind(), ManagedProfile::Kind::person);
    QTest::mouseClick(sheet->kindButton(ManagedProfile::Kind::household), Qt::LeftButton);
    sheet->confirmButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(tab->editor(), nullptr);
    // Rows are looked up by displayed name, and a household shows no first name: "Anna Rossi" is
    // now found as "Famiglia Rossi".
    ProfileRowView* row = tab->row(QStringLiteral("Famiglia Rossi"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->profile()->kind, ManagedProfile::Kind::household);
    EXPECT_EQ(tab->row(QStringLiteral("Anna Rossi")), nullptr);
}

TEST_F(ProfilesSettingsTest, RemovingTheOpenProfileOpensTheOwnBookFirstAfterTheConfirmation)
{
    const ManagedProfile rossi = household("Rossi");
    startWith({rossi});
    profiles->switchToProfile(rossi.id);
    showTab();
    const std::filesystem::path folder = ProfileStore(root()).folderURL(rossi.id);

    // Cancelling changes nothing.
    tab->row(QStringLiteral("Famiglia Rossi"))->removeButton()->click();
    // The click returns with the box still open, which lets the test read and answer it.
    ASSERT_NE(tab->confirmation(), nullptr);
    EXPECT_EQ(tab->confirmation()->text(), QStringLiteral("Eliminare «Famiglia Rossi»?"));
    answer(tab->confirmation(), false);
    EXPECT_EQ(profiles->list().profiles.size(), 1u);
    EXPECT_TRUE(model().profile());

    tab->row(QStringLiteral("Famiglia Rossi"))->removeButton()->click();
    answer(tab->confirmation(), true);
    EXPECT_FALSE(model().profile());
    EXPECT_TRUE(profiles->list().profiles.empty());
    EXPECT_TRUE(listOnDisk().profiles.empty());
    // Exactly one folder was moved, so the cancelled attempt sent nothing to the trash.
    EXPECT_EQ(trashed, std::vector {folder});
    EXPECT_EQ(shownRows(), QStringList {QStringLiteral("Le mie finanze[open]")});
    EXPECT_EQ(tab->message(), QString());
}

TEST_F(ProfilesSettingsTest, FailuresOfTheListAndOfTheTrashAreShownBelowTheList)
{
    const ManagedProfile anna = person("Anna", "Rossi", 1);
    const ManagedProfile luca = person("Luca", "Verdi", 2);
    startWith({anna, luca});
    // The profile to be removed is the open one, so its book has to be left before the list is
    // written.
    profiles->switchToProfile(anna.id);
    showTab();

    // The list cannot be written: the profile stays listed, the own book is open all the same.
    blockListFile();
    tab->row(QStringLiteral("Anna Rossi"))->removeButton()->click();
    answer(tab->confirmation(), true);
    EXPECT_FALSE(model().profile());
    EXPECT_NE(tab->row(QStringLiteral("Anna Rossi")), nullptr);
    // Just the start is compared, as the rest depends on the cause of the failure.
    EXPECT_TRUE(tab->message().startsWith(QStringLiteral("Non riesco a spostare l'archivio nel Cestino: ")))
        << tab->message().toStdString();
    // The failed list write comes before the trash is tried, so a profile still listed keeps its
    // folder.
    EXPECT_TRUE(trashed.empty());

    // The trash fails: the profile is gone from the list, the text says why.
    std::filesystem::remove_all(listFile());
    trashFails = true;
    // Both failures begin with the same words, so the earlier text is kept to prove that a new one
    // replaced it.
    const QString before = tab->message();
    tab->row(QStringLiteral("Luca Verdi"))->removeButton()->click();
    answer(tab->confirmation(), true);
    EXPECT_EQ(tab->row(QStringLiteral("Luca Verdi")), nullptr);
    EXPECT_TRUE(tab->message().startsWith(QStringLiteral("Non riesco a spostare l'archivio nel Cestino: ")));
    EXPECT_NE(tab->message(), before);
    // The one left is Anna, whose removal failed earlier; Luca is off the list although his folder
    // could not be moved.
    EXPECT_EQ(listOnDisk().profiles.size(), 1u);
}

TEST_F(ProfilesSettingsTest, ASwitchWithTheSettingsWindowOpenRebindsItsTabsToTheNewBook)
{
    const ManagedProfile rossi = household("Rossi");
    startWith({rossi});
    // Stored before the window opens, so that it opens on the backup tab.
    settings.store().setValue(settingstab::settingsKey, QStringLiteral("backup"));
    shell->openSettings();
    auto* settingsWindow = qobject_cast<SettingsWindow*>(shell->settingsWindow());
    ASSERT_NE(settingsWindow, nullptr);
    EXPECT_EQ(&settingsWindow->backup()->model(), &model());

    // Twice over, so the first book's model is freed while the window stays open.
    profiles->switchToProfile(rossi.id);
    profiles->switchToProfile(std::nullopt);
    profiles->switchToProfile(rossi.id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fetched again after the switches, since the tab is made anew for each book.
    BackupSettings* backup = settingsWindow->backup();
    EXPECT_EQ(&backup->model(), &model());
    backup->findChild<QPushButton*>(QStringLiteral("backUpNow"))->click();
    // The wait covers the disk work, and the event pass after it delivers what that work posted.
    model().disk().waitUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model().backups().empty());
    EXPECT_TRUE(model().backups().front().profileName);
    auto* row = settingsWindow->profilesTab()->row(QStringLiteral("Famiglia Rossi"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isOpen());
}

} // namespace
