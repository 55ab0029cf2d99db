#include "app/ui/widgets/return_presses_buttons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace orvanta::ui {

namespace {

class ReturnPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // The event reaches the focused button first; a button's parent hearing it propagate is passed by.
        if (!button || !button->hasFocus() || !button->isEnabled() || !pressable(button))
            return false;
        if (event->type() == QEvent::KeyRelease)
            return true;
        if (!key->isAutoRepeat()) {
            // What Space does, so a button that opens a menu on Space opens it on Return too.
            const QPointer<QAbstractButton> pressed(button);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(button, &press);
            // The press may have closed the button's window or taken the button away.
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            if (pressed)
                QCoreApplication::sendEvent(pressed, &release);
        }
        return true;
    }

private:
    static bool pressable(QAbstractButton* button)
    {
        if (auto* push = qobject_cast<QPushButton*>(button))
            return !push->autoDefault() && !push->isDefault();
        return qobject_cast<QToolButton*>(button) != nullptr;
    }
};

} // namespace

QObject* makeReturnPressesButtons(QObject* parent)
{
    return new ReturnPressesButtons(parent);
}

void installReturnPressesButtons()
{
    qApp->installEventFilter(makeReturnPressesButtons(qApp));
}

} // namespace orvanta::ui
