#pragma once

// Where the main window goes: restoring the saved bounds, centring on the primary work area and
// deciding which bounds are worth saving. Plain C++ without Qt types, so the Windows build runs
// the same arithmetic on the native window handle as the Qt build runs on QScreen geometry.

#include <optional>

namespace placement {

// Outer window rectangle by its edges, in physical screen pixels.
struct Rect
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// A rectangle rounded to whole pixels, by its edges.
struct Edges
{
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};

// Position and outer size to ask of the window.
struct Placement
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Placement &) const = default;
};

inline constexpr int minWidth = 420;
inline constexpr int minHeight = 560;
inline constexpr int firstWidth = 1000;
inline constexpr int firstHeight = 720;
inline constexpr double workAreaShare = 0.8;
inline constexpr int leastRestoredWidth = 200;
inline constexpr int leastSavedSide = 100;
inline constexpr int settleMs = 120;
inline constexpr int saveDelayMs = 600;
inline constexpr int sizeTolerance = 4;
// No desktop reaches this far; anything beyond is a damaged value, not a place on a screen.
inline constexpr double farthestCoordinate = 100000;

// Halves away from zero.
long roundAway(double value);
Edges rounded(const Rect &rect);

// Finite and within any real desktop.
bool isPlausible(const Rect &rect);

// A saved rectangle that may be restored if it also lies on a screen: plausible, positive
// height and at least `leastRestoredWidth` wide.
bool isRestorable(const Rect &saved);

// The restore target of a saved rectangle: its edges rounded, size from the rounded extent.
Placement restoreTarget(const Rect &saved);

// The centred placement on `workArea` for a window of `current` size (or the first size when
// unknown), clamped to the minimum and to `workAreaShare` of the work area. Nothing when that
// range is empty: the work area is too small and the window is left where it is.
std::optional<Placement> centred(const Rect &workArea, const std::optional<Rect> &current);

// Whether the obtained outer size is close enough to the one asked for.
bool sizeAccepted(const Placement &asked, const Rect &obtained);

// Whether a rectangle is big enough to be remembered (the screen check comes on top).
bool isWorthSaving(const Rect &bounds);

// What the placement routines need of a window and its screens.
class WindowOps
{
public:
    virtual ~WindowOps() = default;
    // The outer rectangle; nothing when it cannot be read.
    virtual std::optional<Rect> bounds() const = 0;
    // Whether the rectangle touches any monitor.
    virtual bool touchesMonitor(const Edges &edges) const = 0;
    // The primary monitor without the task bar; nothing when it cannot be read.
    virtual std::optional<Rect> primaryWorkArea() const = 0;
    virtual void move(int x, int y) = 0;
    virtual void place(const Placement &placement) = 0;
};

bool onScreen(const WindowOps &ops, const Rect &rect);

// Centres the window on the primary work area; leaves it alone when that is too small or
// unknown.
void centreOnPrimary(WindowOps &ops);

// Whether the current bounds should be saved: readable, big enough and on a screen. Minimised
// and hidden windows are the caller's check.
std::optional<Rect> boundsToSave(const WindowOps &ops);

// Restores saved bounds in steps with pauses between them, so that a move to a monitor with
// another scaling has settled before the size is applied and checked:
// move; pause; move and size; pause; a second size when the result is more than
// `sizeTolerance` off. Without usable saved bounds the window is centred instead.
class RestoreSequence
{
public:
    RestoreSequence(WindowOps &ops, std::optional<Rect> saved);

    // Runs the next step. Returns the pause in milliseconds before the next call, or nothing
    // when the sequence is over.
    std::optional<int> step();

private:
    enum class Stage { Start, Moved, Sized, Done };

    WindowOps &m_ops;
    std::optional<Rect> m_saved;
    Placement m_target;
    Stage m_stage = Stage::Start;
};

} // namespace placement
