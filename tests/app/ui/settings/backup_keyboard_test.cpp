// The "Backup" tab by keyboard: the button that goes once pressed ("Usa la cartella predefinita") leaves
// the keyboard on the button beside it and takes it back when it returns, and a restore confirmed from the
// list leaves it on the list.

#include "app/ui/settings/backup_list_model.h"
#include "app/ui/settings/backup_list_view.h"
#include "app/ui/settings/backup_settings.h"
#include "app/ui/settings/settings_window.h"
#include "tests/app/ui/profiles/profiles_test_support.h"
#include "tests/app/ui/widgets/keyboard_walk.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

class BackupKeyboardTest : public test::ProfilesUiTest {
public:
    std::unique_ptr<BackupSettings> tab;

    BackupSettings& showTab(BackupSettings::Seams seams = {})
    {
        settle();
        tab = std::make_unique<BackupSettings>(model(), std::move(seams));
        tab->resize(SettingsWindow::windowWidth, BackupSettings::tabHeight);
        tab->show();
        tab->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tab.get()));
        return *tab;
    }
    void settle()
    {
        model().disk().waitUntilIdle();
        QCoreApplication::processEvents();
    }
    QPushButton* button(const char* name) const { return tab->findChild<QPushButton*>(QLatin1String(name)); }
    ~BackupKeyboardTest() override { tab.reset(); }
};

TEST_F(BackupKeyboardTest, TheDefaultFolderButtonGoesAndTheKeyboardStaysBesideIt)
{
    writeBook(LedgerData {});
    start();
    const std::filesystem::path chosen = root().parent_path() / (root().filename().string() + "-chiavetta");
    std::filesystem::create_directories(chosen);
    model().setBackupFolder(chosen);
    showTab();
    QPushButton* useDefault = button("useDefaultBackupFolder");
    ASSERT_TRUE(test::tabTo(*tab, useDefault));
    QTest::keyClick(useDefault, Qt::Key_Space);
    settle();
    EXPECT_FALSE(useDefault->isVisible());
    EXPECT_FALSE(model().customBackupFolder());
    EXPECT_EQ(QApplication::focusWidget(), button("revealBackupFolder"))
        << test::described(QApplication::focusWidget()).toStdString();
    // A folder of the user's again while the keyboard waits beside it (a screen reader presses "Scegli
    // cartella…" without moving it): the button is back, and so is the keyboard.
    model().setBackupFolder(chosen);
    settle();
    ASSERT_TRUE(useDefault->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), useDefault) << test::described(QApplication::focusWidget()).toStdString();
    std::filesystem::remove_all(chosen);
}

TEST_F(BackupKeyboardTest, ARestoreConfirmedFromTheListLeavesTheKeyboardOnTheList)
{
    writeBook(LedgerData {});
    start();
    model().backUp(false);
    showTab();
    ASSERT_GE(tab->listModel()->rowCount(), 1);
    BackupListView* list = tab->listView();
    ASSERT_TRUE(test::tabTo(*tab, list));
    list->setCurrentIndex(tab->listModel()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QMessageBox* question = tab->confirmation();
    ASSERT_NE(question, nullptr);
    question->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    tab->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));
    // The safety backup made first is listed too.
    EXPECT_GE(tab->listModel()->rowCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), list) << test::described(QApplication::focusWidget()).toStdString();
}

} // namespace
