#pragma once
// Contrast as the web's accessibility guidelines measure it: relative luminance of sRGB colours and the
// ratio (L1 + 0.05) / (L2 + 0.05), from 1 (no contrast) to 21. Text wants 4.5:1 against what it is drawn
// on, the boundary of a control and a focus ring 3:1.

#include <QColor>

namespace orvanta::ui {

inline constexpr double textContrast = 4.5;
inline constexpr double boundaryContrast = 3.0;

// The relative luminance of an opaque colour (its alpha is ignored).
double relativeLuminance(const QColor& color);
// The ratio of two opaque colours, ≥ 1 whatever their order.
double contrastRatio(const QColor& a, const QColor& b);

// A translucent colour as it shows over an opaque background.
QColor flattened(const QColor& color, const QColor& background);

// `color` (flattened over `background`) if it reaches `ratio` against `background`; otherwise the
// nearest colour of the same hue, darker on a light background and lighter on a dark one, that does
// (black or white when nothing of that hue does). Always opaque.
QColor readableOn(const QColor& color, const QColor& background, double ratio = textContrast);

} // namespace orvanta::ui
