#pragma once
// How the charts page draws the month's expenses by category: bars, a donut ("pie") or both. The choice
// is kept in the settings under "categoryChartStyle" as its raw value; anything else reads as both.

#include <QString>
#include <array>
#include <optional>

namespace orvanta {
class SettingsStore;
}

namespace orvanta::ui {

enum class CategoryChartStyle { bars, pie, both };

inline constexpr const char* categoryChartStyleKey = "categoryChartStyle";
inline constexpr CategoryChartStyle defaultCategoryChartStyle = CategoryChartStyle::both;

// bars, pie, both: the order of the picker.
const std::array<CategoryChartStyle, 3>& allCategoryChartStyles();

// "bars", "pie", "both".
QString rawValue(CategoryChartStyle style);
// Exactly one of the three raw values, else nothing.
std::optional<CategoryChartStyle> categoryChartStyleFromRawValue(const QString& text);
// "Barre", "Torta", "Entrambi" in the current language.
QString label(CategoryChartStyle style);

// The stored style; the default when the key is absent or holds anything else.
CategoryChartStyle storedCategoryChartStyle(const SettingsStore& settings);
void storeCategoryChartStyle(SettingsStore& settings, CategoryChartStyle style);

} // namespace orvanta::ui
