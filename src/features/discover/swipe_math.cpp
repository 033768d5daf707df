/*
 * Stateless functions for the swipe's geometry: a drag in pixels becomes progress in units of
 * `unit`, from which tilt, glow, stamps and the next card's growth follow. decide and flyTarget
 * map a release to an action and a destination, and topCover maps the top card's opaque outline
 * into the next card's coordinates.
 */
#include "swipe_math.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace swipe {

Progress progress(QPointF drag)
{
    Progress p;
    p.x = std::clamp(drag.x() / unit, -maxProgress, maxProgress);
    // Upward only: a drag down gives u = 0. Example: drag (-55, -220) gives x = -0.5, u = 1.5 (2
    // clamped), n = 1 (2 clamped).
    p.u = std::clamp(-drag.y() / unit, 0.0, maxProgress);
    p.n = std::clamp(std::abs(p.x) + p.u, 0.0, 1.0);
    return p;
}

double tilt(double x)
{
    return std::clamp(x, -maxProgress, maxProgress) * tiltPerUnit;
}

std::optional<SwipeAction> decide(QPointF drag)
{
    const double dx = drag.x();
    const double dy = drag.y();
    // Up wins only as the larger component: (100, -130) is a super like, (150, -130) a like.
    if (-dy > unit && std::abs(dy) > std::abs(dx))
        return SwipeAction::SuperLike;
    if (dx > unit)
        return SwipeAction::Like;
    if (dx < -unit)
        return SwipeAction::Pass;
    return std::nullopt;
}

QPointF flyTarget(SwipeAction action)
{
    switch (action) {
    case SwipeAction::Like:
        return {700, -120};
    case SwipeAction::SuperLike:
        return {0, -900};
    case SwipeAction::Pass:
        break;
    }
    // Pass, and any value outside the listed cases, flies to the left.
    return {-700, -120};
}

double easeOutBack(double t)
{
    constexpr double c1 = 1.70158;
    constexpr double c3 = c1 + 1;
    const double s = t - 1;
    return 1 + c3 * s * s * s + c1 * s * s;
}

Stamp stamp(double p, double angle)
{
    p = std::clamp(p, 0.0, 1.0);
    if (p <= visibleFrom)
        return {};
    // Opacity equals p; rotation goes from 2·angle towards angle as p grows; scale reaches 1 at p
    // = 1, where easeOutBack gives 1.
    return Stamp{true, p, angle * (2 - p), 0.75 + 0.25 * easeOutBack(p)};
}

Glow glow(double x, double u)
{
    Glow g;
    // A tie between up and sideways goes to the horizontal edge.
    if (u > std::abs(x)) {
        g.edge = Edge::Bottom;
        g.strength = u;
    } else if (x >= 0) {
        g.edge = Edge::Right;
        g.strength = x;
    } else {
        g.edge = Edge::Left;
        g.strength = -x;
    }
    g.strength = std::clamp(g.strength, 0.0, 1.0);
    return g;
}

int flip(int index, int delta, int count)
{
    const int next = index + delta;
    return next >= 0 && next < count ? next : index;
}

QList<QPointF> topCover(QSizeF box, double underScale, QPointF topOffset, double topTurnDegrees,
                        double radius, double inset)
{
    const QRectF top = QRectF(QPointF(0, 0), box).adjusted(inset, inset, -inset, -inset);
    if (top.isEmpty() || underScale <= 0)
        return {};
    // The chord where a corner's rounding begins and ends lies inside the rounding.
    const double cut = std::clamp(radius - inset, 0.0, std::min(top.width(), top.height()) / 2);
    const QList<QPointF> corners{
        {top.left() + cut, top.top()},     {top.right() - cut, top.top()},
        {top.right(), top.top() + cut},    {top.right(), top.bottom() - cut},
        {top.right() - cut, top.bottom()}, {top.left() + cut, top.bottom()},
        {top.left(), top.bottom() - cut},  {top.left(), top.top() + cut}};
    const QPointF centre(box.width() / 2, box.height() / 2);
    // Applied to a point in reverse call order: moved relative to the centre, turned, offset,
    // scaled by 1/underScale into the next card's units, then moved back.
    QTransform seen;
    seen.translate(centre.x(), centre.y());
    seen.scale(1 / underScale, 1 / underScale);
    seen.translate(topOffset.x(), topOffset.y());
    seen.rotate(topTurnDegrees);
    seen.translate(-centre.x(), -centre.y());
    QList<QPointF> shape;
    shape.reserve(corners.size());
    for (const QPointF &corner : corners)
        shape.append(seen.map(corner));
    return shape;
}

} // namespace swipe
