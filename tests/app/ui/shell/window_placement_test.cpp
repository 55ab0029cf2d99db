// Where the main window opens: on a first launch within the screen (small screens included), then where
// the user left it, maximised or not, and back on a screen when the place it was left is on none; at its
// smallest, the toolbar still holds every control.

#include "app/model/settings_store.h"
#include "app/ui/shell/profile_switcher.h"
#include "app/ui/shell/shell_toolbar.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using namespace orvanta::testing_support;

namespace {

class WindowPlacementTest : public test::ShellTest {
public:
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

struct OpeningCase {
    const char* screen;
    QRect available;
    QRect expected;
};

TEST(WindowOpeningGeometry, TheDefaultSizeOrTheScreensAreaWhicheverIsSmallerCentred)
{
    const QMargins titleBar(0, 30, 0, 0);
    const std::vector<OpeningCase> cases {
        {"large", {0, 0, 1920, 1080}, {370, 175, 1180, 760}},
        {"1024x640", {0, 0, 1024, 640}, {0, 30, 1024, 610}},
        {"1024x640 under a panel", {0, 32, 1024, 608}, {0, 62, 1024, 578}},
        {"right of another screen", {1920, 0, 1280, 800}, {1970, 35, 1180, 760}},
        {"smaller than the minimum", {0, 0, 800, 500}, {0, 30, 820, 560}},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect placed = MainWindow::openingGeometry(c.available, titleBar);
        EXPECT_EQ(placed, c.expected);
        // With its title bar it is all on the screen whenever the screen can hold the minimum.
        if (c.available.width() >= 820 && c.available.height() >= 560 + 30) {
            EXPECT_TRUE(c.available.contains(placed.marginsAdded(titleBar)));
        }
    }
}

TEST_F(WindowPlacementTest, TheFirstLaunchOpensWithinTheScreen)
{
    start();
    const QRect screen = available();
    const QRect placed = window().geometry();
    // Not the default size when the screen is smaller; never under the minimum.
    EXPECT_LE(placed.width(), std::max(screen.width(), MainWindow::minimumContentSize.width()));
    EXPECT_LE(placed.height(), std::max(screen.height(), MainWindow::minimumContentSize.height()));
    EXPECT_TRUE(screen.contains(placed.topLeft()));
}

TEST_F(WindowPlacementTest, TheWindowOpensWhereItWasLeftMaximisedOrNot)
{
    start();
    // Wider than the test screen (800 points) can hold, so it starts at its left edge.
    window().setGeometry(QRect(0, 60, 830, 570));
    settle();
    // Where the platform put it (the offscreen one keeps a window two points off the screen's edge).
    const QRect left = window().geometry();
    ASSERT_EQ(left.size(), QSize(830, 570));
    restart();
    EXPECT_EQ(window().geometry(), left);
    EXPECT_FALSE(window().isMaximized());

    window().showMaximized();
    settle();
    ASSERT_TRUE(window().isMaximized());
    restart();
    settle();
    EXPECT_TRUE(window().isMaximized());
    window().showNormal();
    settle();
    EXPECT_EQ(window().geometry(), left);
}

TEST_F(WindowPlacementTest, AtItsSmallestTheToolbarKeepsEveryControlWithLongNames)
{
    // Names near the longest the book takes (60 characters for a family, 40 for an account).
    const ManagedProfile family = saveLongNamedFamily();
    start();
    profiles->switchToProfile(family.id);
    std::string account;
    ASSERT_EQ(model().attemptChange([&](Ledger& book) {
        addAccount(book, "Carta", "creditcard", Decimal(0));
        account = addAccount(book, "Deposito vincolato Banca Credito Coop.", "banknote", Decimal(0)).id;
    }),
        std::nullopt);
    model().setSelectedAccountID(account);
    // Away from the current month, so "Oggi" shows too.
    model().stepMonth(-1);
    settle();
    ShellToolbar* toolbar = window().toolbar();
    ASSERT_TRUE(toolbar->showsToday());
    ASSERT_TRUE(toolbar->showsAccountMenu());
    auto* picker = toolbar->findChild<MenuButton*>(QStringLiteral("accountPicker"));
    ASSERT_NE(picker, nullptr);
    for (const QSize size : {MainWindow::minimumContentSize, QSize(1024, 578), MainWindow::defaultSize}) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        window().resize(size);
        settle();
        ASSERT_EQ(window().width(), size.width());
        // Nothing went into the toolbar's overflow: every shown item stands whole on the toolbar itself.
        for (QAction* action : toolbar->actions()) {
            QWidget* item = toolbar->widgetForAction(action);
            if (!action->isVisible() || !item)
                continue;
            EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
            EXPECT_TRUE(toolbar->rect().contains(item->geometry())) << item->objectName().toStdString();
        }
        auto* overflow = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(!overflow || !overflow->isVisible());
        // Cut short, never cut away.
        for (MenuButton* named : {static_cast<MenuButton*>(toolbar->profileSwitcher()), picker})
            EXPECT_GE(named->width(), named->minimumSizeHint().width()) << named->objectName().toStdString();
    }
    // Even the default size has no room for both whole: each is cut, and neither is held narrower than the
    // toolbar allows.
    for (MenuButton* named : {static_cast<MenuButton*>(toolbar->profileSwitcher()), picker}) {
        EXPECT_TRUE(named->isElided()) << named->objectName().toStdString();
        EXPECT_EQ(named->maximumWidth(), QWIDGETSIZE_MAX) << named->objectName().toStdString();
    }
}

TEST_F(WindowPlacementTest, APlaceOnNoScreenComesBackOnTheScreen)
{
    start();
    // Where a second screen stood, now unplugged.
    window().setGeometry(QRect(available().right() + 400, 200, 830, 570));
    settle();
    ASSERT_FALSE(available().intersects(window().geometry()));
    restart();
    settle();
    const QRect back = window().geometry();
    EXPECT_TRUE(available().contains(back.topLeft())) << back.x() << "," << back.y() << " " << back.width() << "x"
                                                       << back.height() << " on " << available().width() << "x"
                                                       << available().height();
    EXPECT_TRUE(available().intersects(back));
}

} // namespace
