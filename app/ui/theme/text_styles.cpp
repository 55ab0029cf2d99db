/*
 * Derives the fonts of the text styles from a base font by scaling its size and setting the
 * weight, and swaps in a fixed-width font where digits differ in width. Sizes are held as
 * proportions to a body size of 13, so they all follow the base font. Both functions that set a
 * size keep the unit the incoming font uses, pixels or points.
 */
#include "app/ui/theme/text_styles.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>

namespace orvanta::ui {

namespace {

struct StyleMetrics {
    qreal size; // relative to body 13
    QFont::Weight weight;
};

StyleMetrics metrics(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle:
        return {26, QFont::Normal};
    case TextStyle::title:
        return {22, QFont::Normal};
    case TextStyle::title2:
        return {17, QFont::Normal};
    case TextStyle::title3:
        return {15, QFont::Normal};
    case TextStyle::headline:
        return {13, QFont::Bold};
    case TextStyle::subheadline:
        return {11, QFont::Normal};
    case TextStyle::body:
        return {13, QFont::Normal};
    case TextStyle::callout:
        return {12, QFont::Normal};
    case TextStyle::footnote:
    case TextStyle::caption:
        return {10, QFont::Normal};
    case TextStyle::caption2:
        return {10, QFont::Normal};
    }
    // Reached only by a value outside the enumeration, which is treated as body.
    return {13, QFont::Normal};
}

} // namespace

QFont textStyleFont(TextStyle style, const QFont& base)
{
    const StyleMetrics m = metrics(style);
    QFont font = base;
    const qreal factor = m.size / 13.0;
    // pixelSize() is -1 for a font sized in points. Title scales by 22/13: a 16-pixel base gives
    // 27.08, rounded to 27, while a 10-point base keeps its fraction at about 16.9. The floor of 1
    // keeps the size valid.
    if (base.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(base.pixelSize() * factor))));
    else
        font.setPointSizeF(std::max(1.0, base.pointSizeF() * factor));
    font.setWeight(m.weight);
    return font;
}

QFont textStyleFont(TextStyle style)
{
    return textStyleFont(style, QApplication::font());
}

QFont withMonospacedDigits(const QFont& font)
{
    const QFontMetricsF fm(font);
    const qreal zero = fm.horizontalAdvance(QLatin1Char('0'));
    bool equal = true;
    for (char digit = '1'; digit <= '9' && equal; ++digit)
        equal = std::abs(fm.horizontalAdvance(QLatin1Char(digit)) - zero) < 0.01;
    if (equal)
        return font;
    // Only size and weight are carried over; other attributes of font, such as italics, are not.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (font.pixelSize() > 0)
        fixed.setPixelSize(font.pixelSize());
    else
        fixed.setPointSizeF(font.pointSizeF());
    fixed.setWeight(font.weight());
    return fixed;
}

QFont withWeight(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

} // namespace orvanta::ui
