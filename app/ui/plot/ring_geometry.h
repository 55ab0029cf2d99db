#pragma once
// Ring sectors (a donut): their angles, shapes and the sector under a point. Angles are radians measured
// clockwise from straight up; sectors follow each other from angle 0, each spanning its weight's part of
// the whole turn.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orvanta::ui::plot {

struct Ring {
    QPointF centre;
    double outer = 0;
    double inner = 0;
};

// The ring that fills a frame: centred, outer radius half the frame's shorter side.
Ring ringIn(const QRectF& frame, double innerRatio);

// Start and end angle of each weight's sector; all empty-width sectors when the sum is not above zero.
std::vector<std::pair<double, double>> sectorAngles(std::span<const double> weights);

// The sector's outline with `angularInset` points of space on both of its sides and corners rounded by
// `cornerRadius`; empty when the inset leaves nothing of it. A sector of the whole turn is a full ring.
QPainterPath ringSectorPath(
    const Ring& ring, double startAngle, double endAngle, double angularInset, double cornerRadius);

// The index of the weight whose sector lies under `point`, for a ring filling `frame`: the point must lie
// on the ring (both radii included); the angle is then shared out among the weights in order (a point on
// a boundary belongs to the later sector). None off the ring, without weights or with a sum not above 0.
std::optional<std::size_t> ringHitTest(
    const QPointF& point, const QRectF& frame, std::span<const double> weights, double innerRatio);

} // namespace orvanta::ui::plot
