#include "swipe_math.h"

#include <algorithm>
#include <cmath>

namespace swipe {

Progress progress(QPointF drag)
{
    Progress p;
    p.x = std::clamp(drag.x() / unit, -maxProgress, maxProgress);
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
    return Stamp{true, p, angle * (2 - p), 0.75 + 0.25 * easeOutBack(p)};
}

Glow glow(double x, double u)
{
    Glow g;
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

} // namespace swipe
