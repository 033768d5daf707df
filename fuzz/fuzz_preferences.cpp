// The stored preferences under a fuzzer. They come back from the secure store as text that
// anything with the user's rights may have changed. A theme name reads back to the name it was
// written as; bounds that were read print as text that reads back to the very same numbers;
// and read bounds go through the window placement as they do at start-up.
#include "fuzz_support.h"

#include "core/preferences.h"
#include "core/window_placement.h"

#include <QRectF>

#include <cmath>

namespace {

// The same number, bit for bit as far as a number goes: NaN is NaN, and 0 and -0 are apart.
bool sameNumber(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

bool sameRect(const QRectF &a, const QRectF &b)
{
    return sameNumber(a.x(), b.x()) && sameNumber(a.y(), b.y()) && sameNumber(a.width(), b.width())
           && sameNumber(a.height(), b.height());
}

// One 1920 × 1080 monitor with a task bar; the window takes whatever it is asked for.
class Desk : public placement::WindowOps
{
public:
    std::optional<placement::Rect> current;

    std::optional<placement::Rect> bounds() const override { return current; }
    bool touchesMonitor(const placement::Edges &e) const override
    {
        return e.right > 0 && e.left < 1920 && e.bottom > 0 && e.top < 1080;
    }
    std::optional<placement::Rect> primaryWorkArea() const override
    {
        return placement::Rect{0, 0, 1920, 1040};
    }
    void move(int x, int y) override
    {
        const placement::Rect r = current.value_or(placement::Rect{});
        current = placement::Rect{double(x), double(y), x + r.width(), y + r.height()};
    }
    void place(const placement::Placement &p) override
    {
        current = placement::Rect{double(p.x), double(p.y), double(p.x) + p.width,
                                  double(p.y) + p.height};
    }
};

void restore(const QRectF &saved)
{
    // As the window service keeps them: by their edges.
    const placement::Rect edges{saved.left(), saved.top(), saved.right(), saved.bottom()};
    Desk desk;
    placement::RestoreSequence sequence(desk, edges);
    int steps = 0;
    while (sequence.step())
        FUZZ_REQUIRE(++steps < 4);
    // Restored or centred, the window has been placed somewhere on a real desktop.
    FUZZ_REQUIRE(desk.current.has_value() && placement::isPlausible(*desk.current));
    if (const auto kept = placement::boundsToSave(desk)) {
        const QRectF back(QPointF(kept->left, kept->top), QPointF(kept->right, kept->bottom));
        const auto again = Preferences::parseBounds(Preferences::boundsText(back));
        FUZZ_REQUIRE(again && sameRect(*again, back));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quietQt();
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));

    if (const auto mode = Preferences::parseTheme(text))
        FUZZ_REQUIRE(Preferences::themeName(*mode) == text);

    const auto bounds = Preferences::parseBounds(text);
    if (!bounds)
        return 0;
    const QString printed = Preferences::boundsText(*bounds);
    const auto again = Preferences::parseBounds(printed);
    if (!again || !sameRect(*again, *bounds)) {
        std::fprintf(stderr, "bounds \"%s\" print as \"%s\", which reads back as %s\n",
                     qPrintable(text), qPrintable(printed),
                     again ? qPrintable(Preferences::boundsText(*again)) : "nothing");
        std::abort();
    }
    restore(*bounds);
    return 0;
}
