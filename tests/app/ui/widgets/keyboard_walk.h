#pragma once
// Where the keyboard goes, as a user meets it: the controls Tab stops on one after the other, and the
// control left with the focus after an action. Controls are told apart by what a reader hears of them.

#include "tests/app/ui/widgets/tab_stops.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <vector>

namespace orvanta::test {

// The window's focus: where the keyboard is, also while a question over the window has the application's.
inline QWidget* keyboardIn(QWidget& window)
{
    return window.window()->focusWidget();
}

// Tab from the control that has the focus until `last` has it (included) or Tab comes round again.
inline std::vector<QWidget*> tabUntil(QWidget* last, int most = 100)
{
    std::vector<QWidget*> stops;
    QWidget* first = QApplication::focusWidget();
    for (QWidget* at = first; at && static_cast<int>(stops.size()) < most;) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (!at || at == first)
            break;
        stops.push_back(at);
        if (at == last)
            break;
    }
    return stops;
}

// Tab from the window's start until `target` has the focus; whether it got there.
inline bool tabTo(QWidget& window, QWidget* target, int most = 200)
{
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    if (QApplication::focusWidget() == target)
        return true;
    window.setFocus();
    for (int i = 0; i < most && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// How each control reads: class, object name and what a reader hears.
inline QStringList described(const std::vector<QWidget*>& controls)
{
    QStringList lines;
    for (const QWidget* control : controls)
        lines << (control ? describeStop(control) : QStringLiteral("(none)"));
    return lines;
}

inline QString described(const QWidget* control)
{
    return control ? describeStop(control) : QStringLiteral("(none)");
}

} // namespace orvanta::test
