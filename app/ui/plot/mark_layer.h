#pragma once
// Marks drawn once into an image and copied onto the chart at each repaint after. Qt's raster engine
// hands a translucent fill of many rows to its thread pool and waits for it, while a copy at a
// whole-pixel offset is one plain pass over the pixels. A translucent mark drawn over a transparent image
// leaves there exactly the colour it blends, and the copy blends it the same way; marks drawn over an
// opaque image of the colour under them leave the pixels they leave there. Either way the chart shows
// the same pixels as when it draws the marks itself, as long as the marks of one layer do not overlap.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QPainter;

namespace orvanta::ui::plot {

class MarkLayer {
public:
    // The image a painter paints on, as much of it as a layer depends on.
    struct Target {
        QImage::Format format = QImage::Format_Invalid;
        QSize dotsPerMeter;
        bool operator==(const Target&) const = default;
    };
    // The target of `painter` when copying stands for drawing with it: Qt's raster engine on an image of
    // 32-bit pixels, one device pixel per point, whole-pixel offsets, full opacity and source-over.
    static std::optional<Target> targetOf(const QPainter& painter);

    bool isEmpty() const { return image_.isNull(); }
    void clear() { image_ = QImage(); }

    // Draws with `paint`, in the coordinates of `like` (whose target it must be drawn for), into an
    // image of `area` filled with `background` (transparent: nothing under the marks).
    void draw(
        const QRect& area, const QPainter& like, const QColor& background, const std::function<void(QPainter&)>& paint);
    // Copies the layer's pixels that lie in `part` (painter coordinates).
    void copyTo(QPainter& painter, const QRect& part) const;

private:
    QImage image_;
    QPoint origin_;
};

} // namespace orvanta::ui::plot
