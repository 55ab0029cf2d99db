/*
 * Opens confirmation boxes over a real window and checks their buttons, texts, colours and
 * callbacks. The fixture's open() returns while the box is still showing, so a test can inspect
 * it, act on it and close it in sequence. The callbacks append to one string, which records both
 * what ran and in which order. A closed box is deleted later through a posted event, so the test
 * that checks for this delivers those events itself.
 */
#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/confirmation.h"
#include "tests/app/support/app_test_support.h"
#include "tests/app/ui/theme/contrast_probe.h"
#include "tests/support/language_scope.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// Title, message and the confirming button's text, in that order.
const Confirmation deleteAccount {QStringLiteral("Eliminare «Carta»?"),
    QStringLiteral("I suoi 3 movimenti e le sue ricorrenze passano al conto principale."), QStringLiteral("Elimina")};

class ConfirmationTest : public ::testing::Test {
protected:
    // The window is shown before any box opens, so the box has a visible parent to be modal over.
    ConfirmationTest()
    {
        window.resize(400, 300);
        window.show();
    }

    // Opens the box over the window and records what runs, in order.
    QMessageBox* open(const Confirmation& confirmation = deleteAccount)
    {
        return openConfirmation(
            &window, confirmation, [this] { events += "confirm;"; }, [this] { events += "closed;"; });
    }

    // deleteLater() waits for an event loop to take over, and a test body runs inside none. This
    // delivers the pending deletions now; the null receiver means for all objects.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget window;
    // One word and a semicolon per call, so a callback that runs twice, or in the wrong order,
    // changes the string.
    std::string events;
};

TEST_F(ConfirmationTest, OpensWindowModalWithoutWaitingAndCancelAsTheDefault)
{
    QMessageBox* box = open();
    // open() returned: the box waits over its window instead of a nested loop.
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(events, "");
    auto* cancel = box->findChild<QPushButton*>(QStringLiteral("cancel"));
    auto* confirm = box->findChild<QPushButton*>(QStringLiteral("confirm"));
    ASSERT_TRUE(cancel && confirm);
    EXPECT_EQ(cancel->text(), QStringLiteral("Annulla"));
    EXPECT_EQ(confirm->text(), QStringLiteral("Elimina"));
    // With Cancel as the default, a stray Return can't carry out the destructive action.
    EXPECT_EQ(box->defaultButton(), cancel);
    EXPECT_EQ(box->buttonRole(confirm), QMessageBox::DestructiveRole);
    EXPECT_EQ(box->accessibleName(), deleteAccount.title);
    EXPECT_EQ(box->accessibleDescription(), deleteAccount.message);
    box->reject();
}

// "Sposta nel Cestino" in red reads on its button in every theme, and follows a change of theme while the
// question is open.
TEST_F(ConfirmationTest, TheDestructiveActionReadsOnItsButtonInEveryTheme)
{
    test::TemporarySettings settings;
    // The settings are declared first so that they outlive the manager using their store.
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    QMessageBox* box = open({QStringLiteral("Spostare «Anna» nel Cestino?"), {}, QStringLiteral("Sposta nel Cestino")});
    auto* confirm = box->findChild<QPushButton*>(QStringLiteral("confirm"));
    ASSERT_NE(confirm, nullptr);
    for (AppTheme theme : allAppThemes()) {
        SCOPED_TRACE(rawValue(theme).toStdString());
        manager.setTheme(theme);
        // Lets the theme change reach the open box before its button is grabbed.
        QCoreApplication::processEvents();
        const QImage image = confirm->grab().toImage();
        // Five pixels in from the left at mid height is bare button face, beside the text.
        const QColor face = image.pixelColor(5, image.height() / 2);
        // The rectangle is trimmed by 6 at the sides and 4 above and below, so the button's border
        // isn't taken for the text's ink.
        const test::Ink ink = test::strongestInk(image, confirm->rect().adjusted(6, 4, -6, -4), face);
        EXPECT_GE(ink.contrast, textContrast) << ink.color.name().toStdString() << " on " << face.name().toStdString();
        // Still red: the hue of the system red, not the plain text colour.
        EXPECT_GT(ink.color.red(), ink.color.green() + 40);
    }
    box->reject();
}

// Every way of closing the box runs onClosed once; only the destructive button confirms.
TEST_F(ConfirmationTest, OnlyTheDestructiveButtonConfirms)
{
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> close;
        const char* events;
    };
    const Case cases[] = {
        {"destructive button",
            [](QMessageBox& box) {
                QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("confirm")), Qt::LeftButton);
            },
            "confirm;closed;"},
        {"Annulla",
            [](QMessageBox& box) {
                QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
            },
            "closed;"},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, "closed;"},
        {"Return goes to the default", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, "closed;"},
        {"window manager", [](QMessageBox& box) { box.close(); }, "closed;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so what the previous box recorded must go first.
        events.clear();
        // QPointer turns null when the box is destroyed; a raw pointer would be left dangling and
        // could not show the deletion.
        QPointer<QMessageBox> box = open();
        c.close(*box);
        // Compared before the deletions are flushed: the callbacks must run while the box closes,
        // not when it is destroyed.
        EXPECT_EQ(events, c.events);
        flushDeletes();
        EXPECT_TRUE(box.isNull()) << "the box deletes itself once closed";
    }
}

TEST_F(ConfirmationTest, TextsFromTheBookStayPlain)
{
    const QString name = QStringLiteral("<b>Carta</b> & <img src=x>");
    QMessageBox* box = open({QStringLiteral("Eliminare «%1»?").arg(name), name, QStringLiteral("Elimina")});
    // These are the names QMessageBox itself gives its main and informative labels, so they also
    // pin which of the two holds the title and which the message.
    auto* title = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_TRUE(title && message);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(message->text(), name);
    box->reject();
}

TEST_F(ConfirmationTest, WithoutMessageOnlyTheTitleShows)
{
    QMessageBox* box = open({QStringLiteral("Eliminare 2 movimenti?"), {}, QStringLiteral("Elimina")});
    const auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    // Either outcome will do, as QMessageBox creates the informative label only once it has such a
    // text.
    EXPECT_TRUE(message == nullptr || !message->isVisible());
    box->reject();
}

TEST_F(ConfirmationTest, CancelFollowsTheLanguage)
{
    // The language is set before the box opens, so the Cancel text is already looked up in
    // English.
    test::LanguageScope english("en");
    QMessageBox* box = open();
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("cancel"))->text(), QStringLiteral("Cancel"));
    box->reject();
}

} // namespace
