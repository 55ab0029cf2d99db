// The settings window over the real shell and profiles controller: the stored tab both ways, the
// profile switcher's "Gestisci…", and the "Generali" tab's tray toggle and language choice.

#include "app/model/app_language.h"
#include "app/ui/settings/settings_window.h"
#include "app/ui/shell/profile_switcher.h"
#include "app/ui/shell/shell_commands.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/shell/shell_tray.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QJsonArray>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// The tests open the settings window through the shell, or build the general tab alone, and check
// what is shown against what the shared settings store holds. The store is the link between steps:
// a test writes a key before opening, acts by mouse, keyboard or accessibility action, then reads
// the key back. A window that was closed must have its deferred deletion delivered before the next
// opening, so that a new window reads the store again. Window placement is also checked as plain
// rectangle arithmetic, without any window.
class SettingsWindowTest : public test::ShellTest {
public:
    SettingsWindow* openSettings()
    {
        shell->openSettings();
        auto* window = qobject_cast<SettingsWindow*>(shell->settingsWindow());
        // On failure this records the error and returns null, so callers assert on the result
        // before using it.
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }
    QString storedTab() { return settings.store().stringValue(settingstab::settingsKey); }
    void storeLanguages(const QJsonArray& list) { settings.store().setJsonValue(applanguage::settingsKey, list); }
    // An absent key gives nullopt, which is different from a stored empty array; the language
    // tests depend on telling them apart.
    std::optional<QJsonValue> storedLanguages() { return settings.store().jsonValue(applanguage::settingsKey); }
};

TEST_F(SettingsWindowTest, TheStoredTabChoosesTheTabShownAndAnythingElseShowsGenerali)
{
    // The stored text must match exactly: "backup" selects its tab, while "Backup" falls back to
    // the general one just as unknown text and a missing key do.
    const struct {
        const char* name;
        std::optional<QString> stored;
        SettingsTab shown;
    } cases[] = {
        {"backup", QStringLiteral("backup"), SettingsTab::backup},
        {"profiles", QStringLiteral("profiles"), SettingsTab::profiles},
        {"unknown text", QStringLiteral("x"), SettingsTab::general},
        {"raw value in another case", QStringLiteral("Backup"), SettingsTab::general},
        {"absent", std::nullopt, SettingsTab::general},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            settings.store().setValue(settingstab::settingsKey, *c.stored);
        else
            settings.store().remove(settingstab::settingsKey);
        SettingsWindow* window = openSettings();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->currentTab(), c.shown);
        window->close();
        // Closing alone leaves the deletion pending. Once it is delivered, the next case gets a
        // fresh window that reads its own stored value.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsWindowTest, ClickingATabStoresItAndTheWindowTakesThatTabsHeight)
{
    start();
    SettingsWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->width(), SettingsWindow::windowWidth);
    const QStringList titles {
        QStringLiteral("Generali"), QStringLiteral("Backup"), QStringLiteral("Aspetto"), QStringLiteral("Gestioni")};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(window->tabs()->tabText(i), titles[i]);
    // Only the difference between two heights is compared later, because the window adds the same
    // amount around every tab, whatever that is on the platform.
    const int generalHeight = window->height();

    QTabBar* bar = window->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(storedTab(), QStringLiteral("backup"));
    EXPECT_EQ(window->height() - generalHeight, BackupSettings::tabHeight - GeneralSettings::tabHeight);
    EXPECT_EQ(window->width(), SettingsWindow::windowWidth);

    // The keyboard road: Ctrl+Tab moves to the next tab and stores it too.
    window->tabs()->setFocus();
    // The mouse click left the window on index 1, so one step forward lands on index 2, stored as
    // "appearance".
    QTest::keyClick(window->tabs(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(storedTab(), QStringLiteral("appearance"));
}

TEST(SettingsWindowPlacement, AFrameIsMovedOntoTheScreensFreeAreaAsLittleAsItTakes)
{
    // In the first case the frame would end at 119 + 634 = 753, beyond 640, so its top moves to
    // 640 - 634 = 6 and its size is kept. In the second, 660 is more than the 608 available, so
    // the height is cut to 608 and the top sits at 32, under the panel.
    const struct {
        const char* name;
        QRect frame;
        QRect available;
        // Sideways the rule is the same: the second screen ends at 1024 + 1280 = 2304, so a width
        // of 520 puts the left edge at 1784. Negative positions come back to the area's own
        // corner, and a frame that already fits is returned unchanged.
        QRect expected;
    } cases[] = {
        // Opened on Generali, centred on a 1024×640 screen, then grown to Backup's height.
        {"grown past the bottom of 1024x640", {252, 119, 520, 634}, {0, 0, 1024, 640}, {252, 6, 520, 634}},
        {"taller than 1024x640 under a panel", {252, 119, 520, 660}, {0, 32, 1024, 608}, {252, 32, 520, 608}},
        {"already on the screen", {252, 40, 520, 434}, {0, 0, 1024, 640}, {252, 40, 520, 434}},
        {"past the right of a second screen", {2100, 100, 520, 434}, {1024, 0, 1280, 800}, {1784, 100, 520, 434}},
        {"above and left of the screen", {-50, -20, 520, 434}, {0, 0, 1024, 640}, {0, 0, 520, 434}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsWindow::keptOnScreen(c.frame, c.available), c.expected);
    }
}

TEST_F(SettingsWindowTest, ChoosingATallerTabKeepsTheWholeWindowOnTheScreen)
{
    start();
    SettingsWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->currentTab(), SettingsTab::general);
    const QRect available = window->screen()->availableGeometry();
    // Low on the screen, as far down as Generali lets it stand (where a smaller screen centres it).
    window->move(available.left() + 40, available.bottom() + 1 - window->frameGeometry().height());
    QCoreApplication::processEvents();
    // The rest of the test means something only if the window really stands on the bottom edge, so
    // that any growth has to push it upwards.
    ASSERT_EQ(window->frameGeometry().bottom(), available.bottom());
    const int generalHeight = window->height();

    QTabBar* bar = window->tabs()->tabBar();
    // The enum value serves as the tab index, so the order of SettingsTab has to stay the same as
    // the order of the tabs.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(SettingsTab::backup)).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(window->currentTab(), SettingsTab::backup);
    // The taller tab at its height, the window moved up rather than past the bottom, "Chiudi" in sight.
    EXPECT_EQ(window->height() - generalHeight, BackupSettings::tabHeight - GeneralSettings::tabHeight);
    EXPECT_TRUE(available.contains(window->frameGeometry()));
    // Only the vertical position needed correcting, so the left edge must not have moved.
    EXPECT_EQ(window->frameGeometry().left(), available.left() + 40);
    auto* close = window->findChild<QPushButton*>(QStringLiteral("closeSettings"));
    ASSERT_NE(close, nullptr);
    // The button's position is relative to its parent, so it is mapped to screen coordinates
    // before being compared with the available area.
    EXPECT_TRUE(available.contains(QRect(close->mapToGlobal(QPoint(0, 0)), close->size())));
}

TEST_F(SettingsWindowTest, AScreenReaderIsToldWhichTabIsOpenAndCanOpenAnother)
{
    start();
    settings.store().setValue(settingstab::settingsKey, QStringLiteral("backup"));
    SettingsWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window->tabs()->tabBar());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    const QStringList titles {
        QStringLiteral("Generali"), QStringLiteral("Backup"), QStringLiteral("Aspetto"), QStringLiteral("Gestioni")};
    // At least as many children as titles, not exactly as many, since a tab bar may expose further
    // children such as its scroll buttons.
    ASSERT_GE(list->childCount(), titles.size());
    // Exactly the open tab is selected, wherever it was opened from.
    const auto expectOpen = [&](int open) {
        for (int i = 0; i < titles.size(); ++i) {
            SCOPED_TRACE(titles[i].toStdString());
            QAccessibleInterface* tab = list->child(i);
            // Inside the lambda a failed ASSERT leaves only the lambda, which is enough to avoid
            // using the null pointer below.
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->role(), QAccessible::PageTab);
            EXPECT_EQ(tab->text(QAccessible::Name), titles[i]);
            EXPECT_TRUE(tab->state().selectable);
            EXPECT_EQ(tab->state().selected, i == open);
        }
    };
    expectOpen(1);
    // Pressed over the bus, a tab opens and is stored as a click does.
    QAccessibleInterface* appearance = list->child(2);
    ASSERT_NE(appearance->actionInterface(), nullptr);
    appearance->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window->currentTab(), SettingsTab::appearance);
    EXPECT_EQ(storedTab(), QStringLiteral("appearance"));
    expectOpen(2);
    QTabBar* bar = window->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    expectOpen(3);
    // Looking a child up by its index and asking for the index again must agree, so that a screen
    // reader can tell the tab's position.
    EXPECT_EQ(list->indexOfChild(list->child(3)), 3);
}

TEST_F(SettingsWindowTest, ManageOnTheSwitcherTurnsAnOpenWindowToGestioniAndOpensAClosedOneThere)
{
    start();
    ProfileSwitcher* switcher = window().toolbar()->profileSwitcher();
    // The menu is filled before the search, because the action is looked up among the menu's
    // children.
    switcher->rebuildMenu();
    QAction* manage = switcher->profilesMenu()->findChild<QAction*>(QStringLiteral("manageProfiles"));
    ASSERT_NE(manage, nullptr);

    settings.store().setValue(settingstab::settingsKey, QStringLiteral("general"));
    SettingsWindow* open = openSettings();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->currentTab(), SettingsTab::general);
    manage->trigger();
    // The same pointer shows that the open window was turned to the other tab, not replaced by a
    // second one.
    EXPECT_EQ(shell->settingsWindow(), open);
    EXPECT_EQ(open->currentTab(), SettingsTab::profiles);

    open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell->settingsWindow(), nullptr);
    // The key is put back to "general", so the reopened window can't reach the profiles tab merely
    // by reading what was stored earlier.
    settings.store().setValue(settingstab::settingsKey, QStringLiteral("general"));
    manage->trigger();
    auto* reopened = qobject_cast<SettingsWindow*>(shell->settingsWindow());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isVisible());
    EXPECT_EQ(reopened->currentTab(), SettingsTab::profiles);

    // Later, the settings command shows the same tab again.
    reopened->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This command names no tab. Since the key was last set to "general" by hand, finding the
    // profiles tab here shows that the manage action stored its choice.
    shell->commands().settings()->trigger();
    auto* again = qobject_cast<SettingsWindow*>(shell->settingsWindow());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentTab(), SettingsTab::profiles);
}

TEST_F(SettingsWindowTest, TheTrayToggleWritesTheKeyAndTheIconFollowsAtOnce)
{
    start();
    // The tray exists before the window opens, so its icon can only follow the toggle by reacting
    // to the changed setting.
    ShellTray tray(*profiles, shell->commands(), [] { return true; });
    SettingsWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    QCheckBox* toggle = window->general()->trayToggle();
    EXPECT_TRUE(toggle->isChecked()); // absent key: on
    EXPECT_TRUE(tray.isShown());

    toggle->click();
    // The fallback is the opposite of the expected value here and in the check after the second
    // toggle, so a key that was never written fails the test instead of passing by default.
    EXPECT_FALSE(settings.store().boolValue(ShellTray::settingKey, true));
    EXPECT_FALSE(tray.isShown());
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(settings.store().boolValue(ShellTray::settingKey, false));
    EXPECT_TRUE(tray.isShown());
}

TEST_F(SettingsWindowTest, TheStoredLanguageIsShownAndOnlyTheFirstEntryCounts)
{
    // Only the first entry decides: "en-GB" counts as English although Italian follows, while "fr"
    // gives the system choice even with "en" behind it.
    const struct {
        const char* name;
        std::optional<QJsonArray> stored;
        AppLanguage shown;
    } cases[] = {
        {"none", std::nullopt, AppLanguage::system},
        {"regional English before Italian", QJsonArray {"en-GB", "it"}, AppLanguage::english},
        {"Italian", QJsonArray {"it"}, AppLanguage::italian},
        {"French first", QJsonArray {"fr", "en"}, AppLanguage::system},
        {"empty list", QJsonArray {}, AppLanguage::system},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            storeLanguages(*c.stored);
        else
            settings.store().remove(applanguage::settingsKey);
        GeneralSettings general(settings.store());
        // The launch language is set equal to the expected one, so nothing differs and the restart
        // row has to stay hidden.
        general.setLaunchLanguage(c.shown);
        EXPECT_EQ(general.language(), c.shown);
        for (const AppLanguage language : applanguage::allCases())
            EXPECT_EQ(general.languageButton(language)->isChecked(), language == c.shown);
        // This widget is never shown, so isVisible() would be false in any case; asking relative
        // to the parent tells whether the row itself is hidden.
        EXPECT_FALSE(general.restartRow()->isVisibleTo(&general));
    }
}

TEST_F(SettingsWindowTest, EachPickIsStoredAtOnceAndTheRestartRowComparesWithTheLaunchChoice)
{
    const auto list = [](const char* code) { return std::optional<QJsonValue>(QJsonArray {code}); };
    const struct {
        const char* name;
        AppLanguage launch;
        std::vector<AppLanguage> picks;
        std::optional<QJsonValue> stored;
        // The row depends on the last pick against the launch language, not on whether anything
        // was clicked: English to Italian and back to English leaves it hidden.
        bool restartRow;
    } cases[] = {
        {"from none to Italiano", AppLanguage::system, {AppLanguage::italian}, list("it"), true},
        {"from none to Italiano and back", AppLanguage::system, {AppLanguage::italian, AppLanguage::system},
            std::nullopt, false},
        {"from none to English", AppLanguage::system, {AppLanguage::english}, list("en"), true},
        {"from English to Italiano", AppLanguage::english, {AppLanguage::italian}, list("it"), true},
        {"from English to Italiano and back", AppLanguage::english, {AppLanguage::italian, AppLanguage::english},
            list("en"), false},
        {"from English to Automatico", AppLanguage::english, {AppLanguage::system}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store starts in the state that belongs to the launch language, and the system choice
        // is expressed by having no key at all. That is also why picking it later must leave
        // nullopt.
        if (c.launch == AppLanguage::system)
            settings.store().remove(applanguage::settingsKey);
        else
            storeLanguages(QJsonArray {applanguage::rawValue(c.launch)});
        GeneralSettings general(settings.store());
        general.setLaunchLanguage(c.launch);
        general.show();
        for (const AppLanguage pick : c.picks)
            general.languageButton(pick)->click();
        EXPECT_EQ(storedLanguages(), c.stored);
        EXPECT_EQ(general.restartRow()->isVisibleTo(&general), c.restartRow);
    }
}

TEST_F(SettingsWindowTest, RestartNowRelaunchesAndAFailedLaunchKeepsTheRow)
{
    settings.store().remove(applanguage::settingsKey);
    GeneralSettings general(settings.store());
    general.setLaunchLanguage(AppLanguage::system);
    int launches = 0;
    general.setRelaunch([&] {
        ++launches;
        // Returning false plays a launch that failed, so the application keeps running and the
        // user must still be able to try again.
        return false;
    });
    general.show();
    // The pick has to differ from the launch language, since that is what brings up the row
    // holding the restart button.
    general.languageButton(AppLanguage::english)->click();
    auto* restart = general.restartRow()->findChild<QAbstractButton*>(QStringLiteral("restartNow"));
    ASSERT_NE(restart, nullptr);
    restart->click();
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(general.restartRow()->isVisibleTo(&general));
}

} // namespace
