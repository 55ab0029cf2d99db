// Return on a focused button presses it wherever the button is, once, and leaves what Qt already does
// with Return alone.

#include "app/ui/widgets/menu_button.h"
#include "app/ui/widgets/return_presses_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace orvanta::ui;

namespace {

enum class Kind { push, tool, checkBox };

// A page (or a dialog with a default "OK") holding the button under test, with the filter installed.
struct Stage {
    Stage(Kind kind, bool dialog)
        : filter(makeReturnPressesButtons())
    {
        // Installed on the application, the filter sees a key event before the widget it is sent
        // to, whichever window that widget is in.
        qApp->installEventFilter(filter.get());
        window = dialog ? new QDialog : new QWidget;
        auto* layout = new QVBoxLayout(window);
        switch (kind) {
        case Kind::push:
            button = new QPushButton(QStringLiteral("Nuovo conto"));
            break;
        case Kind::tool:
            button = new QToolButton;
            button->setText(QStringLiteral("Allega"));
            break;
        case Kind::checkBox:
            button = new QCheckBox(QStringLiteral("Ricorda"));
            break;
        }
        // Gives the three classes the same policy; a tool button by default takes focus from Tab
        // only.
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
        QObject::connect(button, &QAbstractButton::clicked, [this] { ++clicks; });
        if (dialog) {
            auto* ok = new QPushButton(QStringLiteral("OK"));
            // A default button takes the Return that the focused widget leaves alone, so its own
            // count shows whether a key went past the button under test.
            ok->setDefault(true);
            layout->addWidget(ok);
            QObject::connect(ok, &QPushButton::clicked, [this] { ++defaultClicks; });
        }
        window->show();
        QApplication::setActiveWindow(window);
        // The expectations do not stop the test because the ASSERT macros return from the
        // function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        button->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(button->hasFocus());
    }
    // The filter comes off the application while it still exists, since the unique_ptr frees it
    // only after this body. The window has no parent, so it is deleted by hand and takes its
    // buttons with it.
    ~Stage()
    {
        qApp->removeEventFilter(filter.get());
        delete window;
    }

    std::unique_ptr<QObject> filter;
    QWidget* window = nullptr;
    QAbstractButton* button = nullptr;
    int clicks = 0;
    int defaultClicks = 0;
};

// One key sent to one kind of button, with the clicks expected on it and on the dialog's OK. The
// check box in a dialog expects 0 and 1: Return does not toggle it and goes on to OK.
struct Case {
    const char* what;
    Kind kind;
    bool dialog;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
    int defaultClicks;
};

TEST(ReturnPressesButtons, PressesTheFocusedButtonOnceAndOnlyIt)
{
    const Case cases[] = {
        {"Return on a page's push button", Kind::push, false, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"Enter on a page's push button", Kind::push, false, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
        {"Return on a page's tool button", Kind::tool, false, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"Space, as before", Kind::push, false, Qt::Key_Space, Qt::NoModifier, 1, 0},
        {"Ctrl+Return stays a shortcut", Kind::push, false, Qt::Key_Return, Qt::ControlModifier, 0, 0},
        // Qt presses a dialog's focused auto-default button itself: not a second time here.
        {"Return on a dialog's push button", Kind::push, true, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"Return on a dialog's tool button", Kind::tool, true, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"Return on a dialog's check box", Kind::checkBox, true, Qt::Key_Return, Qt::NoModifier, 0, 1},
        {"Return on a page's check box", Kind::checkBox, false, Qt::Key_Return, Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(c.kind, c.dialog);
        QTest::keyClick(stage.button, c.key, c.modifiers);
        // Lets posted events run before counting, so that a second press arriving late would show
        // as well.
        QCoreApplication::processEvents();
        EXPECT_EQ(stage.clicks, c.clicks);
        EXPECT_EQ(stage.defaultClicks, c.defaultClicks);
        // Nothing connects OK to accept(), so the dialog stays open even in the case that presses
        // it.
        EXPECT_EQ(stage.window->isVisible(), true);
    }
}

TEST(ReturnPressesButtons, AHeldReturnPressesOnce)
{
    Stage stage(Kind::push, false);
    QTest::keyPress(stage.button, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an auto-repeat. One real press and three repeats
        // make four KeyPress events before the release, and they must add up to one click.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(stage.button, &repeat);
    }
    QTest::keyRelease(stage.button, Qt::Key_Return);
    EXPECT_EQ(stage.clicks, 1);
}

// Builds its own window because Stage makes no menu button; the filter therefore has to be
// installed and removed here.
TEST(ReturnPressesButtons, OpensAMenuButtonsMenuAsSpaceDoes)
{
    auto filter = std::unique_ptr<QObject>(makeReturnPressesButtons());
    qApp->installEventFilter(filter.get());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* menu = new QMenu;
    QAction* first = menu->addAction(QStringLiteral("Casa"));
    int triggered = 0;
    QObject::connect(menu, &QMenu::triggered, [&] { ++triggered; });
    auto* button = new MenuButton(QStringLiteral("Tutte le categorie"), menu);
    layout->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::TabFocusReason);

    // The checks below need the menu still open, so the key press must return while it is showing:
    // a menu that blocked until closed would hold the test here.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->activeAction(), first);
    // The first entry is highlighted, ready for the arrows, but the Return that opened the menu
    // must not choose it too.
    EXPECT_EQ(triggered, 0);
    menu->hide();
    qApp->removeEventFilter(filter.get());
}

} // namespace
