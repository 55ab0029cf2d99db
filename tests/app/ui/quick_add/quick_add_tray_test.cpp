// The quick-add form inside the tray's panel of the real shell: "Apri Orvanta" brings back the one main
// window, hidden or minimised, and the form follows the book the controller opens.

#include "app/ui/quick_add/quick_add_view.h"
#include "app/ui/shell/main_window.h"
#include "app/ui/shell/shell.h"
#include "app/ui/shell/shell_tray.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

class QuickAddTrayTest : public test::ShellTest {
public:
    std::unique_ptr<ShellTray> tray;
    void startTray()
    {
        start();
        tray = std::make_unique<ShellTray>(*profiles, shell->commands(), [] { return true; });
        shell->setHidesOnClose([this] { return tray->isShown(); });
    }
    QuickAddView* openPanel()
    {
        if (!tray->panel())
            tray->togglePanel();
        return tray->panel() ? tray->panel()->findChild<QuickAddView*>() : nullptr;
    }
    ~QuickAddTrayTest() override { tray.reset(); }
};

TEST_F(QuickAddTrayTest, OpenBringsBackTheHiddenOrMinimisedMainWindowAndNoOther)
{
    startTray();
    for (const char* state : {"hidden", "minimised"}) {
        if (std::string_view(state) == "hidden")
            window().close();
        else
            window().showMinimized();
        // The tray ignores a click just after its panel closed (that click closed it).
        QTest::qWait(300);
        QuickAddView* form = openPanel();
        ASSERT_NE(form, nullptr) << state;
        form->findChild<QPushButton*>(QStringLiteral("openMainWindow"))->click();
        EXPECT_TRUE(window().isVisible()) << state;
        EXPECT_FALSE(window().isMinimized()) << state;
        EXPECT_EQ(test::visibleTopLevels<QMainWindow>().size(), 1u) << state;
        // The panel goes once the window is in front.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(tray->panel(), nullptr) << state;
    }
}

TEST_F(QuickAddTrayTest, TheFormAddsToTheBookTheControllerHasOpen)
{
    startTray();
    QuickAddView* form = openPanel();
    ASSERT_NE(form, nullptr);
    form->findChild<QLineEdit*>(QStringLiteral("amount"))->setText(QStringLiteral("4,20"));
    form->submit();
    EXPECT_EQ(model().ledger().transactions.size(), 1u);
    EXPECT_FALSE(form->findChild<QLabel*>(QStringLiteral("profileName"))->isVisible());
}

} // namespace
