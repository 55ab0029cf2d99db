/*
 * Colours a button's text as destructive and recolours it when its palette changes.
 * markDestructive sets a property, attaches a shared event filter and applies the colour at once;
 * from then on the filter calls applyColor for each palette change.
 */
#include "app/ui/widgets/destructive_button.h"

#include "app/ui/theme/control_colors.h"
#include "app/ui/theme/named_colors.h"

#include <QEvent>
#include <QPushButton>

namespace orvanta::ui {

namespace {

constexpr const char* destructiveProperty = "orvantaDestructive";

void applyColor(QPushButton* button)
{
    const QColor color = destructiveTextColor(button->palette());
    // setPalette below sends a palette change that comes back here through the filter. The second
    // pass finds the colour in place and stops, which keeps the two from calling each other
    // endlessly.
    if (button->palette().color(QPalette::Active, QPalette::ButtonText) == color)
        return;
    QPalette p = button->palette();
    p.setColor(QPalette::Active, QPalette::ButtonText, color);
    // The disabled group is left alone, so a disabled button keeps the theme's own text colour.
    p.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    button->setPalette(p);
}

// Follows theme changes: a new application palette reaches the button as a palette change.
class DestructiveFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            if (auto* button = qobject_cast<QPushButton*>(watched))
                applyColor(button);
        // False passes the event on, so the button still reacts to its new palette.
        return false;
    }
};

} // namespace

void markDestructive(QPushButton* button)
{
    // One follower without a parent serves all marked buttons, so no button's deletion takes it
    // away from the others.
    static DestructiveFollower* follower = new DestructiveFollower;
    button->setProperty(destructiveProperty, true);
    button->installEventFilter(follower);
    applyColor(button);
}

bool isMarkedDestructive(const QWidget* widget)
{
    return widget && widget->property(destructiveProperty).toBool();
}

QColor destructiveTextColor(const QPalette& palette)
{
    // On the face as it is drawn, hovered and pressed too.
    return readableOnButtonFaces(namedColor(NamedColor::red), palette, QPalette::Active);
}

} // namespace orvanta::ui
