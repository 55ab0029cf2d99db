#pragma once
// The editor's suites: a model over a temporary folder and a fixed clock (15 March 2026, Rome), the
// editor opened on the model's draft as the main window opens it, and ways to type and press in it.

#include "app/ui/editor/transaction_editor.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/model/model_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>

namespace orvanta::test {

class EditorTest : public ModelTest {
public:
    static Account account(const char* id, const char* name, const char* symbol = "creditcard")
    {
        return {id, name, symbol, testing_support::dec("0"), std::nullopt};
    }
    Instant march(int day) const { return calendar.date(2026, 3, day, 12); }

    // The editor on the model's draft, shown.
    std::unique_ptr<ui::TransactionEditor> openEditor(LedgerViewModel& model)
    {
        EXPECT_TRUE(model.draft().has_value());
        auto editor = std::make_unique<ui::TransactionEditor>(model, *model.draft());
        editor->show();
        settle();
        return editor;
    }

    template <typename T = QWidget> static T* child(QWidget& editor, const char* name)
    {
        T* found = editor.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Types into a field as a user does: everything selected, then the keys.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar c : text) {
            // QTest's keys are ASCII; other characters arrive as text with no key, as an input method sends them.
            QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : 0,
                Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
    }

    static void chooseMode(ui::TransactionEditor& editor, const char* key)
    {
        auto* segment = child<QAbstractButton>(editor, key);
        QTest::mouseClick(segment, Qt::LeftButton);
    }

    // Whether the row holding `widget` is shown in the sheet.
    static bool shown(QWidget* widget) { return widget && widget->isVisibleTo(widget->window()); }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Runs the event loop until the condition holds (answers from other threads arrive through it).
    static bool waitFor(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return true;
    }
};

} // namespace orvanta::test
