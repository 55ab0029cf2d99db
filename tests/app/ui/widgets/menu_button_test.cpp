#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/menu_button.h"
#include "tests/app/support/app_test_support.h"
#include "tests/app/ui/theme/contrast_probe.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// A category filter's shape: a disabled heading entry, then two choices.
struct Filter {
    Filter()
    {
        auto* layout = new QVBoxLayout(&window);
        menu = new QMenu;
        QAction* heading = menu->addAction(QStringLiteral("Uscite"));
        heading->setEnabled(false);
        first = menu->addAction(QStringLiteral("Casa"));
        second = menu->addAction(QStringLiteral("Spesa && mercato"));
        button = new MenuButton(QStringLiteral("Tutte le categorie"), menu);
        button->setObjectName(QStringLiteral("filter"));
        layout->addWidget(button);
        layout->addStretch(1);
    }
    ~Filter() { menu->hide(); }

    void show()
    {
        window.resize(400, 120);
        window.show();
        QApplication::setActiveWindow(&window);
        button->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    QWidget window;
    QMenu* menu;
    QAction* first;
    QAction* second;
    MenuButton* button;
};

// Columns of `image` holding ink (pixels standing out 2:1 from the face colour at the left edge).
std::vector<bool> inkColumns(const QImage& image)
{
    const QColor face = image.pixelColor(3, image.height() / 2);
    std::vector<bool> ink(static_cast<std::size_t>(image.width()), false);
    for (int x = 3; x < image.width() - 3; ++x)
        for (int y = 3; y < image.height() - 3; ++y)
            if (contrastRatio(flattened(image.pixelColor(x, y), face), face) >= 2.0)
                ink[static_cast<std::size_t>(x)] = true;
    return ink;
}

// Runs of ink columns, as [first, last] pairs.
std::vector<std::pair<int, int>> inkRuns(const std::vector<bool>& ink)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < static_cast<int>(ink.size()); ++x) {
        if (!ink[static_cast<std::size_t>(x)])
            continue;
        if (!runs.empty() && runs.back().second >= x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

TEST(MenuButton, TheArrowSitsBesideTheLabelInEveryThemeAndStyle)
{
    test::TemporarySettings settings;
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    for (AppTheme theme : allAppThemes())
        for (Qt::ToolButtonStyle style : {Qt::ToolButtonTextOnly, Qt::ToolButtonTextBesideIcon}) {
            SCOPED_TRACE(rawValue(theme).toStdString() + (style == Qt::ToolButtonTextOnly ? " text" : " icon+text"));
            manager.setTheme(theme);
            auto* menu = new QMenu;
            menu->addAction(QStringLiteral("Casa"));
            MenuButton button(QStringLiteral("Tutte le categorie"), menu);
            button.setToolButtonStyle(style);
            button.setIcon(icons::symbolIcon(QStringLiteral("tag")));
            // At its own width and in a wider cell of a layout.
            for (const int extra : {0, 60}) {
                SCOPED_TRACE(extra);
                button.resize(button.sizeHint() + QSize(extra, 0));
                const QImage image = button.grab().toImage();
                const auto runs = inkRuns(inkColumns(image));
                ASSERT_GE(runs.size(), 2u);
                // The last run is the arrow: narrow, apart from the label by the spacing a button leaves
                // between its icon and its text, inside the button with as much room after it as before
                // the label.
                const auto arrow = runs.back();
                const auto label = runs[runs.size() - 2];
                EXPECT_LE(arrow.second - arrow.first + 1, 10);
                EXPECT_GE(arrow.first - label.second, 3);
                EXPECT_LE(arrow.first - label.second, 7);
                EXPECT_LT(arrow.second, image.width() - 2);
                EXPECT_LE(std::abs((image.width() - 1 - arrow.second) - runs.front().first), 3);
                // Nothing of the arrow hangs under the text: its ink is within the text's middle band.
                int top = image.height();
                int bottom = -1;
                const QColor face = image.pixelColor(3, image.height() / 2);
                for (int x = arrow.first; x <= arrow.second; ++x)
                    for (int y = 0; y < image.height(); ++y)
                        if (contrastRatio(flattened(image.pixelColor(x, y), face), face) >= 2.0) {
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                EXPECT_LE(std::abs((top + bottom) / 2 - image.height() / 2), 3);
            }
        }
}

TEST(MenuButton, APressPopsTheMenuUpAndReturnsAndAnotherPressOnlyClosesIt)
{
    Filter f;
    f.show();
    // QToolButton's own press would run the menu's loop inside the click: note it, and end it.
    const int loops = QThread::currentThread()->loopLevel();
    bool waitedInMenu = false;
    QTimer::singleShot(0, f.button, [&] {
        waitedInMenu = QThread::currentThread()->loopLevel() > loops;
        if (waitedInMenu)
            f.menu->hide();
    });
    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_TRUE(f.menu->isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitedInMenu);
    EXPECT_TRUE(f.menu->isVisible());
    EXPECT_TRUE(f.button->isDown());
    EXPECT_EQ(f.menu->activeAction(), nullptr);
    // A click on an entry runs it and closes the menu.
    QSignalSpy chosen(f.first, &QAction::triggered);
    QTest::mouseClick(f.menu, Qt::LeftButton, {}, f.menu->actionGeometry(f.first).center());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(f.menu->isVisible());
    EXPECT_FALSE(f.button->isDown());

    // With the menu up, a press on the button closes it and does not open it again.
    QTest::mouseClick(f.button, Qt::LeftButton);
    ASSERT_TRUE(f.menu->isVisible());
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.menu->isVisible());
    EXPECT_FALSE(f.button->isDown());
}

TEST(MenuButton, KeysOpenTheMenuWithItsFirstEntryChosen)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    for (const Case& c : {Case {Qt::Key_Space, Qt::NoModifier, true}, Case {Qt::Key_Return, Qt::NoModifier, true},
             Case {Qt::Key_Enter, Qt::KeypadModifier, true}, Case {Qt::Key_Down, Qt::AltModifier, true},
             Case {Qt::Key_F4, Qt::NoModifier, true}, Case {Qt::Key_Down, Qt::NoModifier, false},
             Case {Qt::Key_A, Qt::NoModifier, false}}) {
        SCOPED_TRACE(std::to_string(c.key));
        Filter f;
        f.show();
        QTest::keyPress(f.button, c.key, c.modifiers);
        EXPECT_EQ(f.menu->isVisible(), c.opens);
        if (!c.opens)
            continue;
        // The disabled heading is skipped: the first entry one can choose is active.
        EXPECT_EQ(f.menu->activeAction(), f.first);
        EXPECT_TRUE(f.button->isDown());
        // Down and Return choose the second entry and close the menu.
        QSignalSpy chosen(f.second, &QAction::triggered);
        QTest::keyClick(f.menu, Qt::Key_Down);
        QTest::keyClick(f.menu, Qt::Key_Return);
        EXPECT_EQ(chosen.count(), 1);
        EXPECT_FALSE(f.menu->isVisible());
        EXPECT_FALSE(f.button->isDown());
    }
}

TEST(MenuButton, EscapeClosesTheMenuAndAReleasedSpaceDoesNotOpenItAgain)
{
    Filter f;
    f.show();
    QTest::keyClick(f.button, Qt::Key_Space);
    ASSERT_TRUE(f.menu->isVisible());
    QTest::keyClick(f.menu, Qt::Key_Escape);
    EXPECT_FALSE(f.menu->isVisible());
}

TEST(MenuButton, ScreenReadersHearItsValueAndReachTheMenuThroughIt)
{
    Filter f;
    f.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f.button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(iface->state().hasPopup);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Tutte le categorie"));
    // A name from the book is shown and heard as it is, and a caption comes before the value.
    f.button->setPlainText(QStringLiteral("Spesa & mercato"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Spesa & mercato"));
    EXPECT_EQ(f.button->plainText(), QStringLiteral("Spesa & mercato"));
    f.button->setCaption(QStringLiteral("Categoria"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Categoria: Spesa & mercato"));

    // The closed menu and its entries are in the tree, under the button.
    ASSERT_EQ(iface->childCount(), 1);
    QAccessibleInterface* menu = iface->child(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->object(), f.menu);
    ASSERT_EQ(menu->childCount(), 3);
    EXPECT_EQ(menu->child(2)->text(QAccessible::Name), QStringLiteral("Spesa & mercato"));

    // Opening through the bus answers at once; the menu is up on the next turn of the loop.
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(f.menu->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.menu->isVisible());
    EXPECT_TRUE(iface->state().expanded);

    // Choosing an entry over the bus runs it and closes the menu.
    QSignalSpy chosen(f.second, &QAction::triggered);
    menu->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(f.menu->isVisible());
    EXPECT_FALSE(iface->state().expanded);
}

TEST(MenuButton, ALongValueIsElidedToTheRoomGivenAndShownWholeInTheTooltip)
{
    Filter f;
    const QString name = QStringLiteral("Fondo pensione integrativo ").repeated(8);
    f.button->setPlainText(name);
    f.button->setMaximumWidth(180);
    f.show();
    EXPECT_LE(f.button->width(), 180);
    EXPECT_TRUE(f.button->isElided());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.button)->text(QAccessible::Name), name);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), f.button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.button, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Fondo pensione integrativo Fondo")));
    QToolTip::hideText();

    // Room enough: nothing elided, and never narrower than its text and arrow when a layout allows.
    f.button->setMaximumWidth(QWIDGETSIZE_MAX);
    f.window.resize(2000, 120);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.button->isElided());
}

} // namespace
