#include "app/ui/plot/ring_geometry.h"

#include "core/period_reports.h"

#include <QPainterPathStroker>
#include <cmath>
#include <numbers>
#include <numeric>

namespace orvanta::ui::plot {

namespace {

constexpr double fullTurn = 2 * std::numbers::pi;

QPointF onCircle(const QPointF& centre, double radius, double angle)
{
    return centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

// An arc from `from` to `to` (clockwise angles), added to the path.
void arc(QPainterPath& path, const QPointF& centre, double radius, double from, double to)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const double startDegrees = 90.0 - from * 180.0 / std::numbers::pi;
    const double sweepDegrees = -(to - from) * 180.0 / std::numbers::pi;
    path.arcTo(box, startDegrees, sweepDegrees);
}

} // namespace

Ring ringIn(const QRectF& frame, double innerRatio)
{
    const double outer = 0.5 * std::min(frame.width(), frame.height());
    return {frame.center(), outer, outer * innerRatio};
}

std::vector<std::pair<double, double>> sectorAngles(std::span<const double> weights)
{
    std::vector<std::pair<double, double>> angles;
    angles.reserve(weights.size());
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    double start = 0;
    for (const double weight : weights) {
        const double span = sum > 0 && weight > 0 ? weight / sum * fullTurn : 0;
        angles.emplace_back(start, start + span);
        start += span;
    }
    return angles;
}

QPainterPath ringSectorPath(
    const Ring& ring, double startAngle, double endAngle, double angularInset, double cornerRadius)
{
    QPainterPath path;
    const double corner = std::max(0.0, std::min(cornerRadius, (ring.outer - ring.inner) / 2));
    const double outer = ring.outer - corner;
    const double inner = ring.inner + corner;
    if (endAngle - startAngle >= fullTurn - 1e-9) {
        path.addEllipse(ring.centre, ring.outer, ring.outer);
        path.addEllipse(ring.centre, ring.inner, ring.inner);
        return path;
    }
    if (outer <= 0 || endAngle <= startAngle)
        return path;
    // The inset and the rounding are lengths: as angles they grow towards the centre, which keeps the
    // gaps between sectors of even width.
    const double side = angularInset + corner;
    const double outerStart = startAngle + side / outer;
    const double outerEnd = endAngle - side / outer;
    if (outerEnd <= outerStart)
        return path;
    double innerStart = startAngle + side / std::max(inner, 1e-6);
    double innerEnd = endAngle - side / std::max(inner, 1e-6);
    if (innerEnd < innerStart)
        innerStart = innerEnd = (startAngle + endAngle) / 2;
    path.moveTo(onCircle(ring.centre, outer, outerStart));
    arc(path, ring.centre, outer, outerStart, outerEnd);
    path.lineTo(onCircle(ring.centre, inner, innerEnd));
    if (innerEnd > innerStart)
        arc(path, ring.centre, inner, innerEnd, innerStart);
    path.closeSubpath();
    if (corner <= 0)
        return path;
    // Rounded corners: the shape shrunk by the radius, grown back by a round-joined stroke.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * corner);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return path.united(stroker.createStroke(path)).simplified();
}

std::optional<std::size_t> ringHitTest(
    const QPointF& point, const QRectF& frame, std::span<const double> weights, double innerRatio)
{
    const double dx = point.x() - frame.center().x();
    const double dy = point.y() - frame.center().y();
    const double r = 0.5 * std::min(frame.width(), frame.height());
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d > r || d < innerRatio * r)
        return std::nullopt;
    return PieHitTest::sliceIndex(std::atan2(dx, -dy), weights);
}

} // namespace orvanta::ui::plot
