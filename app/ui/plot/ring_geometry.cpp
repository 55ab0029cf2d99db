/*
 * Computes the sectors of a donut chart as angles, fillable outlines and hit tests. The weights
 * become start and end angles in sectorAngles, and each pair goes with the Ring from ringIn into
 * ringSectorPath. ringHitTest takes the same frame, weights and inner ratio, so a press matches
 * the drawing only when both get the same values. It knows nothing of insets: a press in the gap
 * between two sectors still counts for one of them.
 */
#include "app/ui/plot/ring_geometry.h"

#include "core/period_reports.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace orvanta::ui::plot {

namespace {

constexpr double fullTurn = 2 * std::numbers::pi;

// Angle 0 gives the top of the circle and a quarter turn its right side; the minus is there
// because y grows downwards.
QPointF onCircle(const QPointF& centre, double radius, double angle)
{
    return centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

// An arc from `from` to `to` (clockwise angles), added to the path.
void arc(QPainterPath& path, const QPointF& centre, double radius, double from, double to)
{
    // Qt counts arc degrees anticlockwise from three o'clock, hence the 90 minus and the negated
    // sweep: from 0 to a quarter turn starts at 90 and sweeps -90. With `to` below `from` the arc
    // runs backwards, as the inner edge needs.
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
        // Weights 1 and 3 give a quarter and three quarters of the turn. A weight of zero or less
        // keeps an empty entry, so indexes still match the weights.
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
    // The tolerance absorbs rounding in the summed angles. The path's default odd-even fill leaves
    // the inner circle as a hole.
    if (endAngle - startAngle >= fullTurn - 1e-9) {
        path.addEllipse(ring.centre, ring.outer, ring.outer);
        path.addEllipse(ring.centre, ring.inner, ring.inner);
        return path;
    }
    if (ring.outer <= 0 || endAngle <= startAngle)
        return path;
    // The inset is a length: as an angle it grows towards the centre, which keeps the gaps between
    // sectors of even width.
    const double outerStart = startAngle + angularInset / ring.outer;
    const double outerEnd = endAngle - angularInset / ring.outer;
    if (outerEnd <= outerStart)
        return path;
    const bool pointed
        = ring.inner <= 0 || endAngle - angularInset / ring.inner <= startAngle + angularInset / ring.inner;
    // Where the insets meet at the inner radius, the inner edge shrinks to one point at the middle
    // angle. With inner radius 10, inset 2 and a sector of 0.3 radians, each side loses 0.2, so it
    // is pointed.
    const double innerStart = pointed ? (startAngle + endAngle) / 2 : startAngle + angularInset / ring.inner;
    const double innerEnd = pointed ? innerStart : endAngle - angularInset / ring.inner;

    // Each corner is cut back by the radius along both of its edges and joined by a curve through it;
    // the radius shrinks where an edge is too short for it.
    const double depth = ring.outer - ring.inner;
    double corner = std::max(0.0, std::min(cornerRadius, depth / 2));
    corner = std::min(corner, (outerEnd - outerStart) * ring.outer / 2);
    const double innerCorner = pointed ? 0.0 : std::min(corner, (innerEnd - innerStart) * ring.inner / 2);
    const QPointF os = onCircle(ring.centre, ring.outer, outerStart);
    const QPointF oe = onCircle(ring.centre, ring.outer, outerEnd);
    const QPointF is = onCircle(ring.centre, ring.inner, innerStart);
    const QPointF ie = onCircle(ring.centre, ring.inner, innerEnd);
    const auto toward = [](const QPointF& from, const QPointF& to, double distance) {
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        return length > 0 ? from + d * (std::min(distance, length / 2) / length) : from;
    };

    // Outer edge clockwise, side inwards, inner edge backwards, side outwards: one closed outline.
    path.moveTo(onCircle(ring.centre, ring.outer, outerStart + corner / ring.outer));
    arc(path, ring.centre, ring.outer, outerStart + corner / ring.outer, outerEnd - corner / ring.outer);
    path.quadTo(oe, toward(oe, ie, corner));
    path.lineTo(toward(ie, oe, innerCorner));
    if (pointed) {
        path.lineTo(ie);
    } else {
        path.quadTo(ie, onCircle(ring.centre, ring.inner, innerEnd - innerCorner / ring.inner));
        arc(path, ring.centre, ring.inner, innerEnd - innerCorner / ring.inner, innerStart + innerCorner / ring.inner);
        path.quadTo(is, toward(is, os, innerCorner));
    }
    path.lineTo(toward(os, is, corner));
    path.quadTo(os, onCircle(ring.centre, ring.outer, outerStart + corner / ring.outer));
    path.closeSubpath();
    return path;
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
    // With x first and y negated, atan2 measures clockwise from the top; points on the left half
    // give negative angles.
    return PieHitTest::sliceIndex(std::atan2(dx, -dy), weights);
}

} // namespace orvanta::ui::plot
