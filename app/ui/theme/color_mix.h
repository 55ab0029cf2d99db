#pragma once
// Small colour arithmetic shared by painted widgets.

#include <QColor>

namespace orvanta::ui {

inline QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// a → b by t in [0, 1], keeping a's alpha.
inline QColor mixed(const QColor& a, const QColor& b, qreal t)
{
    auto lerp = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    return QColor::fromRgbF(
        lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()), a.alphaF());
}

} // namespace orvanta::ui
