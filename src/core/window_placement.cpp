/*
 * Implements the placement arithmetic and a staged restore driven by the caller's timer.
 * Rectangles are screened by isPlausible and rounded to whole pixels before they reach the
 * WindowOps backend, which also answers whether they touch a monitor. RestoreSequence keeps its
 * stage between calls, so the caller calls step again after each returned pause until it returns
 * nothing.
 */
#include "window_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace placement {

long roundAway(double value)
{
    // std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::lround(value);
}

Edges rounded(const Rect &rect)
{
    return {roundAway(rect.left), roundAway(rect.top), roundAway(rect.right),
            roundAway(rect.bottom)};
}

bool isPlausible(const Rect &rect)
{
    for (double v : {rect.left, rect.top, rect.right, rect.bottom}) {
        // NaN and infinities fail isfinite, so a damaged value never reaches rounding or the int
        // casts.
        if (!std::isfinite(v) || std::abs(v) > farthestCoordinate)
            return false;
    }
    return true;
}

bool isRestorable(const Rect &saved)
{
    return isPlausible(saved) && saved.width() >= leastRestoredWidth && saved.height() > 0;
}

Placement restoreTarget(const Rect &saved)
{
    // The size is rounded from the unrounded extent: left 10.4 and right 210.6 give x 10 and width
    // 200.
    return {int(roundAway(saved.left)), int(roundAway(saved.top)), int(roundAway(saved.width())),
            int(roundAway(saved.height()))};
}

std::optional<Placement> centred(const Rect &workArea, const std::optional<Rect> &current)
{
    if (!isPlausible(workArea) || (current && !isPlausible(*current)))
        return std::nullopt;
    const long areaWidth = roundAway(workArea.width());
    const long areaHeight = roundAway(workArea.height());
    // A 1920x1040 work area gives caps of 1536 and 832; the first size, 1000x720, fits unchanged
    // and is centred at left + 460, top + 160.
    const long widthCap = roundAway(workAreaShare * double(areaWidth));
    const long heightCap = roundAway(workAreaShare * double(areaHeight));
    // An empty range: the work area is too small for the minimum size.
    if (widthCap < minWidth || heightCap < minHeight)
        return std::nullopt;
    // std::clamp needs low <= high, which the check above ensures; a window 300 wide grows to 420.
    const long width
        = std::clamp(roundAway(current ? current->width() : firstWidth), long(minWidth), widthCap);
    const long height = std::clamp(roundAway(current ? current->height() : firstHeight),
                                   long(minHeight), heightCap);
    // Integer division truncates toward zero.
    const long x = roundAway(workArea.left) + (areaWidth - width) / 2;
    const long y = roundAway(workArea.top) + (areaHeight - height) / 2;
    return Placement{int(x), int(y), int(width), int(height)};
}

bool sizeAccepted(const Placement &asked, const Rect &obtained)
{
    // Within 4 pixels either way: a 1000 request answered with 1004 passes and with 1005 fails.
    return std::abs(obtained.width() - asked.width) <= sizeTolerance
           && std::abs(obtained.height() - asked.height) <= sizeTolerance;
}

bool isWorthSaving(const Rect &bounds)
{
    return isPlausible(bounds) && bounds.width() >= leastSavedSide
           && bounds.height() >= leastSavedSide;
}

bool onScreen(const WindowOps &ops, const Rect &rect)
{
    return isPlausible(rect) && ops.touchesMonitor(rounded(rect));
}

void centreOnPrimary(WindowOps &ops)
{
    const auto workArea = ops.primaryWorkArea();
    if (!workArea)
        return;
    // The current bounds choose only the size; when centred gives nothing, the window stays where
    // it is.
    if (const auto target = centred(*workArea, ops.bounds()))
        ops.place(*target);
}

std::optional<Rect> boundsToSave(const WindowOps &ops)
{
    const auto bounds = ops.bounds();
    // The monitor query runs only on readable bounds that are big enough to keep.
    if (!bounds || !isWorthSaving(*bounds) || !onScreen(ops, *bounds))
        return std::nullopt;
    return bounds;
}

RestoreSequence::RestoreSequence(WindowOps &ops, std::optional<Rect> saved)
    : m_ops(ops)
    , m_saved(saved)
{}

std::optional<int> RestoreSequence::step()
{
    switch (m_stage) {
    case Stage::Start:
        // Unusable saved bounds fall back to centring, and the sequence ends at once with no
        // pause.
        if (!m_saved || !isRestorable(*m_saved) || !onScreen(m_ops, *m_saved)) {
            centreOnPrimary(m_ops);
            m_stage = Stage::Done;
            return std::nullopt;
        }
        m_target = restoreTarget(*m_saved);
        m_ops.move(m_target.x, m_target.y);
        m_stage = Stage::Moved;
        return settleMs;
    case Stage::Moved:
        m_ops.place(m_target);
        m_stage = Stage::Sized;
        return settleMs;
    case Stage::Sized:
        // An unreadable result counts as accepted; a readable size off by more than the tolerance
        // is placed once more, with no further check.
        if (const auto obtained = m_ops.bounds(); obtained && !sizeAccepted(m_target, *obtained))
            m_ops.place(m_target);
        m_stage = Stage::Done;
        return std::nullopt;
    // Once done, further calls do nothing and keep returning nothing.
    case Stage::Done:
        break;
    }
    return std::nullopt;
}

} // namespace placement
