#pragma once
// How far apart two paintings of one size are: the largest difference of one colour channel (or alpha)
// at any pixel. Drawing a thing two ways that should match may differ by rounding only.

#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace orvanta::test {

inline int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

} // namespace orvanta::test
