#pragma once

#include "models/deck.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

// The numbers of the swipe: how far a drag has gone, what a release decides, how the card,
// the stamps, the glow and the next card look at a given drag.
namespace swipe {

// 110 px of drag make one unit of progress; a drag of more than that is a swipe.
inline constexpr double unit = 110.0;
inline constexpr double maxProgress = 1.5;
inline constexpr double tiltPerUnit = 0.18;
// Below this strength a stamp or the glow is not drawn.
inline constexpr double visibleFrom = 0.01;
inline constexpr int snapBackMs = 260;
inline constexpr int flyMs = 280;
inline constexpr double flyingOpacity = 0.35;
inline constexpr double underScale = 0.94;
inline constexpr double underOpacity = 0.55;

struct Progress
{
    double x = 0; // horizontal, −1.5 … 1.5
    double u = 0; // upward, 0 … 1.5
    double n = 0; // the next card's, 0 … 1
};

Progress progress(QPointF drag);
// The card's turn in radians for a horizontal progress (clockwise to the right).
double tilt(double x);
// What releasing the card at `drag` does: a swipe, or nothing (it snaps back).
std::optional<SwipeAction> decide(QPointF drag);
// Where a swiped card flies, from its resting place.
QPointF flyTarget(SwipeAction action);

// The ease-out-back curve (a slight overshoot before settling), t in 0 … 1.
double easeOutBack(double t);

struct Stamp
{
    bool visible = false;
    double opacity = 0;
    double rotation = 0; // radians
    double scale = 1;
};
// A stamp of angle `angle` at strength `p` (clamped to 0 … 1).
Stamp stamp(double p, double angle);

enum class Edge { Left, Right, Bottom };
struct Glow
{
    Edge edge = Edge::Right;
    double strength = 0; // 0 … 1; drawn only above `visibleFrom`
};
Glow glow(double x, double u);

// The photo index after a tap on one half of the card: no wrap-around.
int flip(int index, int delta, int count);

// What the top card surely hides of the next card, as a convex polygon in the next card's own
// coordinates: the box of size `box` moved by `topOffset` and turned by `topTurnDegrees` about
// its centre, seen from the next card (the same box scaled by `underScale` about its centre).
// Only what the top card draws opaque counts: its rectangle `inset` px in from its edges (which
// its drawing smooths), each corner cut straight where its rounding of `radius` begins.
QList<QPointF> topCover(QSizeF box, double underScale, QPointF topOffset, double topTurnDegrees,
                        double radius, double inset);

} // namespace swipe
