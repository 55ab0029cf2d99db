// The settings window by keyboard while its tabs are made anew: after a switch of book the "Backup" and
// "Gestioni" tabs are reached by Tab between the tab bar and "Chiudi" and the keyboard stays on the
// control it was on, and it stays on the "Gestioni" tab when a profile is moved to the Trash (after the
// question), renamed (in its sheet) or opened.

#include "app/ui/profiles/profile_editor_sheet.h"
#include "app/ui/profiles/profile_row_view.h"
#include "app/ui/profiles/profiles_settings.h"
#include "app/ui/settings/backup_list_view.h"
#include "app/ui/settings/backup_settings.h"
#include "app/ui/settings/settings_window.h"
#include "tests/app/ui/profiles/profiles_test_support.h"
#include "tests/app/ui/widgets/keyboard_walk.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

class ProfilesKeyboardTest : public test::ProfilesUiTest {
public:
    // The settings window open on the tab, active.
    SettingsWindow& openSettingsOn(const char* tab)
    {
        settings.store().setValue(settingstab::settingsKey, QString::fromLatin1(tab));
        shell->openSettings();
        auto* shown = qobject_cast<SettingsWindow*>(shell->settingsWindow());
        EXPECT_NE(shown, nullptr);
        activate(*shown);
        return *shown;
    }
    static void activate(QWidget& window)
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void confirm(QMessageBox* box)
    {
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Tab from the tab bar to "Chiudi": the stops in between.
    static std::vector<QWidget*> stopsOfTheTab(SettingsWindow& shown)
    {
        QWidget* bar = shown.tabs()->tabBar();
        EXPECT_TRUE(test::tabTo(shown, bar));
        return test::tabUntil(shown.findChild<QPushButton*>(QStringLiteral("closeSettings")));
    }
};

TEST_F(ProfilesKeyboardTest, AfterASwitchOfBookTabMeetsTheRemadeTabsBeforeClosing)
{
    const ManagedProfile rossi = household("Rossi");
    startWith({rossi});
    SettingsWindow& shown = openSettingsOn("backup");
    // The keyboard on the Backup tab while another book opens (from the main window's switcher).
    ASSERT_TRUE(test::tabTo(shown, shown.backup()->findChild<QPushButton*>(QStringLiteral("backUpNow"))));
    profiles->switchToProfile(rossi.id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The new book's first backup, if it makes one, is listed before the walk.
    model().disk().waitUntilIdle();
    QCoreApplication::processEvents();
    QWidget* close = shown.findChild<QPushButton*>(QStringLiteral("closeSettings"));

    BackupSettings* backup = shown.backup();
    // The same button of the tab made anew.
    EXPECT_EQ(shown.focusWidget(), backup->findChild<QPushButton*>(QStringLiteral("backUpNow")))
        << test::described(shown.focusWidget()).toStdString();
    std::vector<QWidget*> backupStops {backup->findChild<QPushButton*>(QStringLiteral("backUpNow")),
        backup->findChild<QPushButton*>(QStringLiteral("chooseBackupFolder")),
        backup->findChild<QPushButton*>(QStringLiteral("revealBackupFolder"))};
    if (!model().backups().empty())
        backupStops.push_back(backup->listView());
    backupStops.push_back(close);
    EXPECT_EQ(test::described(stopsOfTheTab(shown)), test::described(backupStops));

    shown.tabs()->setCurrentIndex(static_cast<int>(SettingsTab::profiles));
    QCoreApplication::processEvents();
    ProfilesSettings* tab = shown.profilesTab();
    const ProfileRowView* opened = tab->row(QStringLiteral("Famiglia Rossi"));
    const std::vector<QWidget*> profileStops {tab->row(QStringLiteral("Le mie finanze"))->openButton(),
        opened->editButton(), opened->removeButton(), tab->addButton(), close};
    EXPECT_EQ(test::described(stopsOfTheTab(shown)), test::described(profileStops));
}

TEST_F(ProfilesKeyboardTest, TheKeyboardStaysOnTheRowNowInPlaceOfTheOneMovedToTheTrash)
{
    startWith({person("Anna", "Rossi", 1), household("Bianchi", 2)});
    SettingsWindow& shown = openSettingsOn("profiles");
    ProfilesSettings* tab = shown.profilesTab();

    // The first profile goes: the same button of the one after it.
    QWidget* remove = tab->row(QStringLiteral("Anna Rossi"))->removeButton();
    ASSERT_TRUE(test::tabTo(shown, remove));
    QTest::keyClick(remove, Qt::Key_Space);
    confirm(tab->confirmation());
    activate(shown);
    ASSERT_EQ(tab->rows().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), tab->row(QStringLiteral("Famiglia Bianchi"))->removeButton())
        << test::described(QApplication::focusWidget()).toStdString();

    // The last one goes: the button that adds one, below the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    confirm(tab->confirmation());
    activate(shown);
    ASSERT_EQ(tab->rows().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), tab->addButton())
        << test::described(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(listOnDisk().profiles.empty());
}

TEST_F(ProfilesKeyboardTest, RenamingAProfileInItsSheetKeepsTheKeyboardOnItsRow)
{
    startWith({person("Anna", "Rossi", 1), household("Bianchi", 2)});
    SettingsWindow& shown = openSettingsOn("profiles");
    ProfilesSettings* tab = shown.profilesTab();
    QWidget* edit = tab->row(QStringLiteral("Anna Rossi"))->editButton();
    ASSERT_TRUE(test::tabTo(shown, edit));
    QTest::keyClick(edit, Qt::Key_Space);
    ProfileEditorSheet* sheet = tab->editor();
    ASSERT_NE(sheet, nullptr);
    // The sheet has the keyboard while it saves, as a window manager gives it; then the window again.
    QApplication::setActiveWindow(sheet);
    ASSERT_EQ(QApplication::focusWidget()->window(), sheet);
    sheet->firstNameField()->setText(QStringLiteral("Anna Maria"));
    sheet->confirmButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::setActiveWindow(&shown);
    ASSERT_NE(tab->row(QStringLiteral("Anna Maria Rossi")), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), tab->row(QStringLiteral("Anna Maria Rossi"))->editButton())
        << test::described(QApplication::focusWidget()).toStdString();
}

TEST_F(ProfilesKeyboardTest, OpeningAProfileKeepsTheKeyboardOnItsRow)
{
    const ManagedProfile rossi = household("Rossi");
    startWith({rossi});
    SettingsWindow& shown = openSettingsOn("profiles");
    ProfilesSettings* tab = shown.profilesTab();
    QWidget* open = tab->row(QStringLiteral("Famiglia Rossi"))->openButton();
    ASSERT_TRUE(test::tabTo(shown, open));
    QTest::keyClick(open, Qt::Key_Space);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    activate(shown);
    ASSERT_TRUE(model().profile());
    // "Apri" is gone from the open profile's row: its next button.
    EXPECT_EQ(QApplication::focusWidget(), tab->row(QStringLiteral("Famiglia Rossi"))->editButton())
        << test::described(QApplication::focusWidget()).toStdString();
}

} // namespace
