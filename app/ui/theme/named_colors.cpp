/*
 * Keeps the light and dark value of the named colours in one constexpr table and answers lookups
 * by enumerator, by name and by chart series index. Lookup by enumerator goes by position: the
 * NamedColor is cast to its number and used as the row index, so the enumeration and the table
 * must change together. Callers pass an appearance or let currentAppearance() supply it. The
 * result is a plain QColor that does not follow a later theme change, so it has to be asked for
 * again after one.
 */
#include "app/ui/theme/named_colors.h"

#include "app/ui/theme/theme_manager.h"

#include <array>

namespace orvanta::ui {

namespace {

// The table has one row per enumerator. Fewer initialisers than its declared size would still
// compile and leave zeroed rows at the end, with a null name and a fully transparent colour.
struct Entry {
    NamedColor color;
    const char* name;
    QRgb light;
    QRgb dark;
};

// Alpha is the top byte (0xAARRGGBB). The system tints and window colours follow the usual desktop
// values of light and dark appearances; the chart colours are chosen to stay apart from each other
// and readable on both card backgrounds.
constexpr std::array<Entry, 36> table {{
    {NamedColor::amountIncome, "AmountIncome", 0xFF1F7A1F, 0xFF4CC764},
    {NamedColor::amountExpense, "AmountExpense", 0xFFC62828, 0xFFFF6B61},
    {NamedColor::category1, "Category1", 0xFF3A7BD5, 0xFF5A9BF0},
    {NamedColor::category2, "Category2", 0xFFE8833A, 0xFFF39C55},
    {NamedColor::category3, "Category3", 0xFF2BA89B, 0xFF45C7B8},
    {NamedColor::category4, "Category4", 0xFF9B59B6, 0xFFB57ED0},
    {NamedColor::category5, "Category5", 0xFFD9489B, 0xFFEF6DB3},
    {NamedColor::category6, "Category6", 0xFFC9A227, 0xFFE3BE45},
    {NamedColor::categoryOther, "CategoryOther", 0xFF9A9AA0, 0xFF7C7C82},
    {NamedColor::chartIncome, "ChartIncome", 0xFF34A853, 0xFF4CC764},
    {NamedColor::chartExpense, "ChartExpense", 0xFFE0443A, 0xFFFF6B61},
    {NamedColor::blue, "blue", 0xFF007AFF, 0xFF0A84FF},
    {NamedColor::purple, "purple", 0xFFAF52DE, 0xFFBF5AF2},
    {NamedColor::teal, "teal", 0xFF30B0C7, 0xFF40C8E0},
    {NamedColor::orange, "orange", 0xFFFF9500, 0xFFFF9F0A},
    {NamedColor::red, "red", 0xFFFF3B30, 0xFFFF453A},
    {NamedColor::gray, "gray", 0xFF8E8E93, 0xFF98989D},
    {NamedColor::green, "green", 0xFF28CD41, 0xFF32D74B},
    {NamedColor::yellow, "yellow", 0xFFFFCC00, 0xFFFFD60A},
    {NamedColor::pink, "pink", 0xFFFF2D55, 0xFFFF375F},
    {NamedColor::indigo, "indigo", 0xFF5856D6, 0xFF5E5CE6},
    {NamedColor::brown, "brown", 0xFFA2845E, 0xFFAC8E68},
    {NamedColor::mint, "mint", 0xFF00C7BE, 0xFF63E6E2},
    {NamedColor::cyan, "cyan", 0xFF32ADE6, 0xFF64D2FF},
    {NamedColor::windowBackground, "windowBackground", 0xFFECECEC, 0xFF323232},
    {NamedColor::controlBackground, "controlBackground", 0xFFFFFFFF, 0xFF1E1E1E},
    {NamedColor::separator, "separator", 0x1A000000, 0x1AFFFFFF},
    {NamedColor::primaryLabel, "primaryLabel", 0xFF1D1D1F, 0xFFF5F5F7},
    {NamedColor::secondaryLabel, "secondaryLabel", 0x80000000, 0x8CFFFFFF},
    {NamedColor::tertiaryLabel, "tertiaryLabel", 0x4D000000, 0x40FFFFFF},
    {NamedColor::accent, "accent", 0xFF007AFF, 0xFF0A84FF},
    {NamedColor::alertAmber, "alertAmber", 0xFFFAB219, 0xFFFAB219},
    {NamedColor::alertRed, "alertRed", 0xFFD03B3B, 0xFFD03B3B},
    {NamedColor::statusGreen, "statusGreen", 0xFF0CA30C, 0xFF0CA30C},
    {NamedColor::statusAmber, "statusAmber", 0xFFFAB219, 0xFFFAB219},
    {NamedColor::statusRed, "statusRed", 0xFFD03B3B, 0xFFD03B3B},
}};

// The index is not range-checked, so color must be a declared enumerator.
const Entry& entry(NamedColor color)
{
    // The table is in enumeration order; the test checks it.
    return table[static_cast<std::size_t>(color)];
}

} // namespace

QColor namedColor(NamedColor color, Appearance appearance)
{
    const Entry& e = entry(color);
    // fromRgba keeps the alpha byte, which fromRgb would drop: the light separator 0x1A000000
    // comes back as black at 26/255, about 10% opacity.
    return QColor::fromRgba(appearance == Appearance::dark ? e.dark : e.light);
}

QColor namedColor(NamedColor color)
{
    return namedColor(color, currentAppearance());
}

QString namedColorName(NamedColor color)
{
    return QString::fromLatin1(entry(color).name);
}

// Compares each row's name exactly, case included: "blue" is found, "Blue" gives nullopt.
std::optional<NamedColor> namedColorFromName(const QString& name)
{
    for (const Entry& e : table) {
        if (name == QLatin1String(e.name))
            return e.color;
    }
    return std::nullopt;
}

NamedColor categorySeriesColor(int index)
{
    static constexpr std::array<NamedColor, 6> series {NamedColor::category1, NamedColor::category2,
        NamedColor::category3, NamedColor::category4, NamedColor::category5, NamedColor::category6};
    const int n = static_cast<int>(series.size());
    // Wraps an index outside 0…5 round the series. The second addition is for negative ones, whose
    // remainder is negative in C++: 7 gives 1 (category2), -1 gives -1 + 6 = 5 (category6).
    return series[static_cast<std::size_t>(((index % n) + n) % n)];
}

} // namespace orvanta::ui
