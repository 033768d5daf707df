/*
 * Turns the drag offset and a flight's state into the numbers QML binds to, recomputed by
 * swipe_math on every read rather than stored. Drags go through moveBy and snapBack into setDrag,
 * which signals only on a real change. launch records the start and a pending target, frameDrawn
 * promotes that target, and landSoon's single-shot timer calls land, which clears all flight and
 * drag state before emitting landed.
 */
#include "swipe_gesture.h"

#include "swipe_math.h"

#include <numbers>

namespace {
constexpr double degrees(double radians)
{
    // Converts swipe_math's radians into the degrees QML rotations take.
    return radians * 180.0 / std::numbers::pi;
}
} // namespace

SwipeGesture::SwipeGesture(QObject *parent)
    : QObject(parent)
{
    m_landing.setSingleShot(true);
    m_landing.setInterval(swipe::flyMs);
    connect(&m_landing, &QTimer::timeout, this, &SwipeGesture::land);
}

double SwipeGesture::progressX() const
{
    return swipe::progress(m_drag).x;
}

double SwipeGesture::progressU() const
{
    return swipe::progress(m_drag).u;
}

double SwipeGesture::nextProgress() const
{
    return swipe::progress(m_drag).n;
}

double SwipeGesture::tilt() const
{
    return degrees(swipe::tilt(progressX()));
}

SwipeGesture::Edge SwipeGesture::glowEdge() const
{
    const swipe::Progress p = swipe::progress(m_drag);
    return Edge(int(swipe::glow(p.x, p.u).edge));
}

double SwipeGesture::glowStrength() const
{
    const swipe::Progress p = swipe::progress(m_drag);
    const double strength = swipe::glow(p.x, p.u).strength;
    // Strengths at or below visibleFrom read as 0, so the glow is not drawn at all.
    return strength > swipe::visibleFrom ? strength : 0;
}

double SwipeGesture::flyTilt() const
{
    // The tilt follows the shown flight position: the start until the target is set, the target
    // afterwards.
    return degrees(swipe::tilt(swipe::progress(flyPosition()).x));
}

QVariantMap SwipeGesture::stamp(double p, double angle) const
{
    const swipe::Stamp s = swipe::stamp(p, angle);
    return {{QStringLiteral("visible"), s.visible},
            {QStringLiteral("opacity"), s.opacity},
            {QStringLiteral("rotation"), degrees(s.rotation)},
            {QStringLiteral("scale"), s.scale}};
}

QVariantList SwipeGesture::topCover(QSizeF box, double underScale, QPointF topOffset,
                                    double topTurn, double radius, double inset) const
{
    QVariantList points;
    for (const QPointF &point : swipe::topCover(box, underScale, topOffset, topTurn, radius, inset))
        points.append(point);
    return points;
}

void SwipeGesture::setDrag(QPointF drag, bool snappingBack)
{
    // An unchanged position and flag emit nothing.
    if (drag == m_drag && snappingBack == m_snappingBack)
        return;
    m_drag = drag;
    m_snappingBack = snappingBack;
    emit dragChanged();
}

void SwipeGesture::moveBy(QPointF delta)
{
    setDrag(m_drag + delta);
}

void SwipeGesture::snapBack()
{
    // While a card flies, the reset is not marked as snapping back, so it is not animated home.
    setDrag({}, !flying());
}

std::optional<SwipeAction> SwipeGesture::decision() const
{
    return swipe::decide(m_drag);
}

void SwipeGesture::launch(const UserCard &card, SwipeAction action)
{
    // One change: the card flies from where it was let go; the target follows once this frame
    // is on screen.
    m_flying = card;
    m_flyStart = m_drag;
    m_flyTarget.reset();
    // The target waits in m_pendingTarget: with m_flyTarget empty, flyPosition returns m_flyStart,
    // so the first frame draws the card where it was released.
    m_pendingTarget = swipe::flyTarget(action);
    m_drag = {};
    m_snappingBack = false;
    emit flightChanged();
    emit dragChanged();
}

void SwipeGesture::frameDrawn()
{
    // Without a pending target (no flight started, or already sent off) nothing changes.
    if (!m_pendingTarget)
        return;
    m_flyTarget = m_pendingTarget;
    m_pendingTarget.reset();
    emit flightChanged();
}

void SwipeGesture::landSoon()
{
    // A second call restarts the single-shot timer, pushing the landing back.
    m_landing.start();
}

void SwipeGesture::land()
{
    m_flying.reset();
    m_flyTarget.reset();
    m_pendingTarget.reset();
    m_drag = {};
    m_snappingBack = false;
    emit flightChanged();
    emit dragChanged();
    emit landed();
}
