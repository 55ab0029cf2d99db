/*
 * Runs the tray icon against a live shell and checks what closing the window does: with the icon
 * shown the window hides and no quit is recorded, without it the close becomes a quit. startTray()
 * joins the two, and trayExists gives the answer on whether the system has a tray.
 */
#include "app/ui/shell/placeholder_page.h"
#include "app/ui/shell/shell_tray.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QFrame>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

class ShellTrayTest : public test::ShellTest {
public:
    bool trayExists = true;
    std::unique_ptr<ShellTray> tray;
    void startTray()
    {
        start();
        tray = std::make_unique<ShellTray>(*profiles, shell->commands(), [this] { return trayExists; });
        // Asked again when the window closes, so switching the icon off in the settings changes
        // the next close with no further call here.
        shell->setHidesOnClose([this] { return tray->isShown(); });
    }
    ~ShellTrayTest() override { tray.reset(); }
};

TEST_F(ShellTrayTest, TheIconFollowsTheSettingAndClosingTheWindowHidesIt)
{
    startTray();
    EXPECT_TRUE(tray->isShown());
    window().close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(quits, 0);

    settings.store().setValue(ShellTray::settingKey, false);
    EXPECT_FALSE(tray->isShown());
    // The first close hid the window, so it is shown again to be closed a second time: quits goes
    // from 0 to 1.
    window().show();
    window().close();
    EXPECT_EQ(quits, 1);

    settings.store().setValue(ShellTray::settingKey, true);
    EXPECT_TRUE(tray->isShown());
}

TEST_F(ShellTrayTest, WithoutATrayThereIsNoIconAndClosingQuits)
{
    trayExists = false;
    startTray();
    EXPECT_FALSE(tray->isShown());
    EXPECT_EQ(tray->icon(), nullptr);
    window().close();
    EXPECT_EQ(quits, 1);
}

TEST_F(ShellTrayTest, OnceQuittingTheWindowLetsItselfBeClosed)
{
    // Leaving the event loop closes every window; one that refused would keep the application running.
    startTray();
    EXPECT_FALSE(window().close());
    session->quit();
    EXPECT_TRUE(window().close());
    // Still 1: the accepted close adds no second quit to the one session->quit() recorded.
    EXPECT_EQ(quits, 1);
}

TEST_F(ShellTrayTest, AClickTogglesThePanelAndASwitchClosesIt)
{
    startTray();
    tray->togglePanel();
    ASSERT_NE(tray->panel(), nullptr);
    EXPECT_TRUE(tray->panel()->windowFlags() & Qt::Popup);
    EXPECT_NE(tray->panel()->findChild<PlaceholderPage*>(), nullptr);
    EXPECT_EQ(tray->panel()->width(), ShellTray::panelWidth);
    tray->togglePanel();
    EXPECT_EQ(tray->panel(), nullptr);

    QTest::qWait(300);
    tray->togglePanel();
    ASSERT_NE(tray->panel(), nullptr);
    // nullopt means the profile was added; the open panel then goes without a toggle.
    ASSERT_EQ(profiles->addProfile([&] {
        ManagedProfile p;
        p.id = Uuid::random();
        p.kind = ManagedProfile::Kind::household;
        p.lastName = "Bianchi";
        p.createdAt = clock;
        return p;
    }()),
        std::nullopt);
    EXPECT_EQ(tray->panel(), nullptr);
}

} // namespace
