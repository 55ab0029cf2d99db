#include "app/ui/theme/control_colors.h"

#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/contrast.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <array>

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

QColor buttonFaceColor(const QPalette& palette, QPalette::ColorGroup group, ButtonFace face)
{
    const QColor button = flattened(palette.color(group, QPalette::Button), palette.color(group, QPalette::Window));
    if (face == ButtonFace::normal)
        return button;
    // Towards black on a light face, towards white on a dark one, so the change shows either way.
    const QColor away = relativeLuminance(button) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    return mixed(button, away, face == ButtonFace::hovered ? 0.05 : 0.12);
}

QColor readableOnButtonFaces(const QColor& color, const QPalette& palette, QPalette::ColorGroup group)
{
    constexpr std::array faces {ButtonFace::normal, ButtonFace::hovered, ButtonFace::pressed};
    const std::size_t shown = group == QPalette::Disabled ? 1 : faces.size();
    QColor readable = color;
    // Twice round: a step for one face may undo a little of an earlier one.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < shown; ++i)
            readable = readableOn(readable, buttonFaceColor(palette, group, faces[i]), textContrast);
    return readable;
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
