#pragma once
// How far apart two paintings are: the largest difference of one colour channel (or alpha) at any pixel
// (drawing a thing two ways that should match may differ by rounding only), or where they differ at all;
// and a window as the user sees it beside the same window painted whole.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>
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

// The smallest rectangle holding every pixel that differs (empty when the images are equal).
inline QRect differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.rect() | b.rect();
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (rowA[x] != rowB[x])
                area |= QRect(x, y, 1, 1);
    }
    return area;
}

// What the window's backing store holds: what the user sees.
inline QImage onScreen(QWidget& window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The window painted whole, now.
inline QImage repainted(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace orvanta::test
