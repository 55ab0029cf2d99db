#pragma once
// Contrast measured from rendered pixels, as a user sees it: the ink of a text or a control's boundary
// is the pixel within an area that stands out most from the background there.

#include "app/ui/theme/contrast.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace orvanta::test {

// The pixel of `area` (clipped to the image) with the highest contrast against `background`, and that
// contrast. An area of only background answers the background and 1.
struct Ink {
    QColor color;
    double contrast = 1.0;
};

inline Ink strongestInk(const QImage& image, const QRect& area, const QColor& background)
{
    Ink best {background, 1.0};
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = ui::flattened(image.pixelColor(x, y), background);
            const double ratio = ui::contrastRatio(pixel, background);
            if (ratio > best.contrast)
                best = {pixel, ratio};
        }
    return best;
}

} // namespace orvanta::test
