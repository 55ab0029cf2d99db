#include "app/ui/theme/contrast.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace orvanta::ui {

namespace {

double linear(float component)
{
    const double c = component;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The colour with its HSL lightness set to `lightness` in [0, 1].
QColor withLightness(const QColor& color, double lightness)
{
    const QColor hsl = color.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), static_cast<float>(lightness));
}

} // namespace

double relativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor flattened(const QColor& color, const QColor& background)
{
    const QColor top = color.toRgb();
    const QColor under = background.toRgb();
    const float a = top.alphaF();
    return QColor::fromRgbF(under.redF() + (top.redF() - under.redF()) * a,
        under.greenF() + (top.greenF() - under.greenF()) * a, under.blueF() + (top.blueF() - under.blueF()) * a);
}

namespace {

QColor searchReadable(const QColor& color, const QColor& background, double ratio)
{
    const QColor opaqueBackground = flattened(background, Qt::white);
    const QColor start = flattened(color, opaqueBackground);
    if (contrastRatio(start, opaqueBackground) >= ratio)
        return start;
    // Away from the background: towards black on a light one, towards white on a dark one.
    const bool darken = relativeLuminance(opaqueBackground) > 0.18;
    double near = start.toHsl().lightnessF();
    double far = darken ? 0.0 : 1.0;
    if (contrastRatio(withLightness(start, far), opaqueBackground) < ratio)
        return darken ? QColor(Qt::black) : QColor(Qt::white);
    // The lightness closest to the colour's own that reaches the ratio.
    for (int i = 0; i < 24; ++i) {
        const double middle = (near + far) / 2;
        if (contrastRatio(withLightness(start, middle), opaqueBackground) >= ratio)
            far = middle;
        else
            near = middle;
    }
    // Colours are kept in 8-bit components: step on until the rounded colour reaches the ratio too.
    const double step = darken ? -1.0 / 255 : 1.0 / 255;
    QColor found = QColor(withLightness(start, far).rgb());
    for (double lightness = far; contrastRatio(found, opaqueBackground) < ratio && lightness >= 0 && lightness <= 1;
         lightness += step)
        found = QColor(withLightness(start, std::clamp(lightness, 0.0, 1.0)).rgb());
    return found;
}

} // namespace

QColor readableOn(const QColor& color, const QColor& background, double ratio)
{
    // The same few colours are asked for over and over (each card with a delete button, each theme
    // change), and the search takes a few dozen contrast sums. Only the colours' RGB values count: the
    // search flattens both to RGB first.
    struct Asked {
        quint64 color;
        quint64 background;
        double ratio;
        bool operator==(const Asked&) const = default;
    };
    if (!color.isValid() || !background.isValid())
        return searchReadable(color, background, ratio);
    constexpr std::size_t kept = 64;
    thread_local std::vector<std::pair<Asked, QColor>> answers;
    const Asked asked {color.rgba64(), background.rgba64(), ratio};
    for (const auto& [known, answer] : answers)
        if (known == asked)
            return answer;
    if (answers.size() >= kept)
        answers.erase(answers.begin());
    return answers.emplace_back(asked, searchReadable(color, background, ratio)).second;
}

} // namespace orvanta::ui
