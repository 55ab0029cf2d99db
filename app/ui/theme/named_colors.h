#pragma once
// Every colour the screens name, in one table with a light and a dark value: the application's named
// colours ("AmountIncome", "Category1", …), the system tints the screens name (blue, purple, …), the
// window colours the standard palette follows, and the fixed alert and status colours.

#include <QColor>
#include <QString>
#include <QStringView>
#include <optional>

namespace orvanta::ui {

// The light or dark appearance in force; the standard palette's colours follow it.
enum class Appearance { light, dark };

enum class NamedColor {
    // The application's named colours.
    amountIncome,
    amountExpense,
    category1,
    category2,
    category3,
    category4,
    category5,
    category6,
    categoryOther,
    chartIncome,
    chartExpense,
    // System tints.
    blue,
    purple,
    teal,
    orange,
    red,
    gray,
    green,
    yellow,
    pink,
    indigo,
    brown,
    mint,
    cyan,
    // Window colours of the standard palette.
    windowBackground,
    controlBackground,
    separator,
    primaryLabel,
    secondaryLabel,
    tertiaryLabel,
    accent,
    // Fixed colours (the same in light and dark).
    alertAmber,
    alertRed,
    statusGreen,
    statusAmber,
    statusRed,
};

// The colour in the given appearance, or in the one in force.
QColor namedColor(NamedColor color, Appearance appearance);
QColor namedColor(NamedColor color);

// The table's name ("AmountIncome", "Category1", "blue", "alertAmber", …) and its reverse lookup.
QString namedColorName(NamedColor color);
std::optional<NamedColor> namedColorFromName(const QString& name);

// The six category series colours of the charts, by index 0…5.
NamedColor categorySeriesColor(int index);

// An opaque sRGB colour from 8-bit components.
inline QColor srgb(int red, int green, int blue, qreal opacity = 1.0)
{
    QColor c = QColor::fromRgb(red, green, blue);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

} // namespace orvanta::ui
