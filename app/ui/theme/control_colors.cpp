#include "app/ui/theme/control_colors.h"

#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/contrast.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace orvanta::ui {

namespace {

// Made to reach `ratio` against the window colour, then against the card colour.
QColor onBothSurfaces(const QColor& start, const QPalette& palette, double ratio)
{
    const QColor onWindow = readableOn(start, palette.color(QPalette::Active, QPalette::Window), ratio);
    return readableOn(onWindow, palette.color(QPalette::Active, QPalette::Base), ratio);
}

} // namespace

QColor controlBoundaryColor(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    return onBothSurfaces(mixed(window, text, 0.45), palette, boundaryContrast);
}

QColor focusRingColor(const QPalette& palette)
{
    return onBothSurfaces(palette.color(QPalette::Active, QPalette::Highlight), palette, boundaryContrast);
}

bool showsFocusRing(const QWidget* widget)
{
    return widget && widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(
    QPainter& painter, const QRectF& rect, qreal cornerRadius, const QPalette& palette, const QColor& under)
{
    QColor ring = focusRingColor(palette);
    if (under.isValid())
        ring = readableOn(ring, under, boundaryContrast);
    strokeInside(painter, rect, cornerRadius, ring, focusRingWidth);
}

} // namespace orvanta::ui
