/*
 * Keeps a chart's marks as pixels between repaints. draw() paints them once into image_, whose top
 * left pixel stands for origin_ in painter coordinates, and copyTo() puts back just the part asked
 * for. targetOf() decides whether a copy can stand for drawing, and draw() builds its image to
 * match the target it reports.
 */
#include "app/ui/plot/mark_layer.h"

#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace orvanta::ui::plot {

namespace {

const QImage* targetImage(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    return static_cast<const QImage*>(engine->paintDevice());
}

bool whole(double v)
{
    return v == std::round(v);
}

} // namespace

std::optional<MarkLayer::Target> MarkLayer::targetOf(const QPainter& painter)
{
    const QImage* image = targetImage(painter);
    if (!image || (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32))
        return std::nullopt;
    const QTransform transform = painter.deviceTransform();
    // A copy moves pixels one for one, so a scale, a rotation or an offset such as 0.5 gives no
    // target.
    if (transform.type() > QTransform::TxTranslate || !whole(transform.dx()) || !whole(transform.dy())
        || painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    // Fonts in points take their pixel size from the device the painter was opened on.
    const QPaintDevice* device = painter.device();
    // Dots per inch become dots per metre: 96 / 0.0254 = 3779.5, rounded to 3780.
    return Target {
        image->format(), QSize(qRound(device->logicalDpiX() / 0.0254), qRound(device->logicalDpiY() / 0.0254))};
}

void MarkLayer::draw(
    const QRect& area, const QPainter& like, const QColor& background, const std::function<void(QPainter&)>& paint)
{
    const Target target = targetOf(like).value_or(Target {});
    // Over an opaque colour the target's own format, so text is drawn the way it is there (subpixel or
    // not); marks over nothing keep their alpha.
    const bool opaque = background.alpha() == 255 && target.format != QImage::Format_Invalid;
    image_ = QImage(area.size(), opaque ? target.format : QImage::Format_ARGB32_Premultiplied);
    origin_ = area.topLeft();
    // Must precede opening the painter below, which takes its font sizes from this resolution.
    if (!target.dotsPerMeter.isEmpty()) {
        image_.setDotsPerMeterX(target.dotsPerMeter.width());
        image_.setDotsPerMeterY(target.dotsPerMeter.height());
    }
    image_.fill(opaque ? background : QColor(Qt::transparent));
    QPainter painter(&image_);
    painter.setRenderHints(like.renderHints());
    painter.setLayoutDirection(like.layoutDirection());
    painter.translate(-origin_);
    paint(painter);
}

void MarkLayer::copyTo(QPainter& painter, const QRect& part) const
{
    // With origin_ (10, 20), a 100 x 50 image and a part of 200 x 30 at (50, 0), 60 x 10 pixels
    // are copied to (50, 20) from (40, 0) in the image.
    const QRect source = part.intersected(QRect(origin_, image_.size()));
    if (!source.isEmpty())
        painter.drawImage(source.topLeft(), image_, source.translated(-origin_));
}

} // namespace orvanta::ui::plot
