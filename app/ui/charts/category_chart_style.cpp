/*
 * Translates the chart style to its stored text and to its label, and keeps the choice in the
 * settings. Writing uses rawValue, and reading compares the stored text with rawValue of each
 * style, so both directions share one spelling.
 */
#include "app/ui/charts/category_chart_style.h"

#include "app/model/app_texts.h"
#include "app/model/settings_store.h"

namespace orvanta::ui {

const std::array<CategoryChartStyle, 3>& allCategoryChartStyles()
{
    static constexpr std::array<CategoryChartStyle, 3> all {
        CategoryChartStyle::bars, CategoryChartStyle::pie, CategoryChartStyle::both};
    return all;
}

QString rawValue(CategoryChartStyle style)
{
    switch (style) {
    case CategoryChartStyle::bars:
        return QStringLiteral("bars");
    case CategoryChartStyle::pie:
        return QStringLiteral("pie");
    // This case leaves the switch, so the return below serves it.
    case CategoryChartStyle::both:
        break;
    }
    return QStringLiteral("both");
}

std::optional<CategoryChartStyle> categoryChartStyleFromRawValue(const QString& text)
{
    // The comparison is exact: "Bars" or an empty text matches no style, and
    // storedCategoryChartStyle then falls back to the default.
    for (const CategoryChartStyle style : allCategoryChartStyles())
        if (text == rawValue(style))
            return style;
    return std::nullopt;
}

QString label(CategoryChartStyle style)
{
    switch (style) {
    case CategoryChartStyle::bars:
        return appText("Barre");
    case CategoryChartStyle::pie:
        return appText("Torta");
    case CategoryChartStyle::both:
        break;
    }
    return appText("Entrambi");
}

CategoryChartStyle storedCategoryChartStyle(const SettingsStore& settings)
{
    return categoryChartStyleFromRawValue(settings.stringValue(QLatin1String(categoryChartStyleKey)))
        .value_or(defaultCategoryChartStyle);
}

void storeCategoryChartStyle(SettingsStore& settings, CategoryChartStyle style)
{
    settings.setValue(QLatin1String(categoryChartStyleKey), rawValue(style));
}

} // namespace orvanta::ui
