#include "app/ui/widgets/prominent_button.h"

#include "app/ui/theme/theme_manager.h"

#include <QEvent>

namespace orvanta::ui {

ProminentButton::ProminentButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    applyColors();
}

void ProminentButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void ProminentButton::applyColors()
{
    const QColor accent = themePalette().accent.color();
    // Setting the palette sends another PaletteChange: stop once it holds the colours.
    if (palette().color(QPalette::Active, QPalette::Button) == accent)
        return;
    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Button, accent);
        p.setColor(group, QPalette::ButtonText, Qt::white);
    }
    setPalette(p);
}

} // namespace orvanta::ui
