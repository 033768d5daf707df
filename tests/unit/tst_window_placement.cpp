/*
 * Checks the window-placement rules against a fake window. They cover rounding, centring on the
 * primary work area, the sequence that restores saved bounds, and the choice of which bounds are
 * worth saving. In the centring cases the current size is clamped to at least 420 × 560 and to at
 * most 80 % of the work area; if the minimum does not fit, nothing is placed. RestoreSequence is
 * stepped until it returns no pause, and it records the move and place calls it makes. Sizes land
 * ±4 px off or less are accepted; larger errors are placed again.
 */
#include "core/window_placement.h"
#include "support/test_registry.h"

#include <QTest>

#include <cmath>
#include <limits>

using placement::Placement;
using placement::Rect;

Q_DECLARE_METATYPE(Rect)
Q_DECLARE_METATYPE(std::optional<Rect>)
Q_DECLARE_METATYPE(std::optional<Placement>)

namespace {

// A window on a set of monitors that records what it is asked to do. `skew` is added to the
// size the window actually takes, as a monitor with another scaling would.
class FakeOps : public placement::WindowOps
{
public:
    // The window's bounds as bounds() reports them; empty means the window cannot report them.
    std::optional<Rect> current;
    // One 1920 × 1080 monitor whose work area leaves out the bottom 40 px.
    std::vector<Rect> monitors{{0, 0, 1920, 1080}};
    std::optional<Rect> workArea = Rect{0, 0, 1920, 1040};
    int skew = 0;
    QStringList calls;

    std::optional<Rect> bounds() const override { return current; }
    // Overlap is strict on each side, so a rectangle that only shares an edge with a monitor does
    // not touch it.
    bool touchesMonitor(const placement::Edges &e) const override
    {
        for (const Rect &m : monitors) {
            if (e.left < m.right && e.right > m.left && e.top < m.bottom && e.bottom > m.top)
                return true;
        }
        return false;
    }
    std::optional<Rect> primaryWorkArea() const override { return workArea; }
    void move(int x, int y) override
    {
        calls << QStringLiteral("move %1,%2").arg(x).arg(y);
        // A move keeps the current size, or 1000 × 720 if the size is unknown.
        const double w = current ? current->width() : 1000;
        const double h = current ? current->height() : 720;
        current = Rect{double(x), double(y), x + w, y + h};
    }
    void place(const Placement &p) override
    {
        calls << QStringLiteral("place %1,%2 %3x%4").arg(p.x).arg(p.y).arg(p.width).arg(p.height);
        // skew is added to the right and bottom, so the size that lands is the asked size plus
        // skew.
        current = Rect{double(p.x), double(p.y), double(p.x + p.width + skew),
                       double(p.y + p.height + skew)};
        skew = 0; // the second attempt lands
    }
};

// Calls step() until it returns no pause. When `pauses` is given, each returned pause is recorded
// in order. Returns every call the ops received.
QStringList runRestore(FakeOps &ops, std::optional<Rect> saved, QList<int> *pauses = nullptr)
{
    placement::RestoreSequence sequence(ops, saved);
    while (const auto pause = sequence.step()) {
        if (pauses)
            pauses->append(*pause);
    }
    return ops.calls;
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void roundsHalvesAwayFromZero()
    {
        QCOMPARE(placement::roundAway(2.5), 3L);
        QCOMPARE(placement::roundAway(-2.5), -3L);
        QCOMPARE(placement::roundAway(2.49), 2L);
        QCOMPARE(placement::roundAway(-0.5), -1L);
    }

    void centred_data()
    {
        QTest::addColumn<Rect>("workArea");
        QTest::addColumn<std::optional<Rect>>("current");
        QTest::addColumn<std::optional<Placement>>("expected");
        const Rect hd{0, 0, 1920, 1040};
        // A 1250 × 900 window: 80 % of 1040 is 832, so the height is cut; the width stays under 80
        // % of 1920. x = (1920 − 1250) / 2 = 335 and y = (1040 − 832) / 2 = 104.
        QTest::newRow("height cut to 80 %") << hd << std::optional(Rect{10, 10, 1260, 910})
                                            << std::optional(Placement{335, 104, 1250, 832});
        QTest::newRow("raised to the minimum") << hd << std::optional(Rect{0, 0, 300, 400})
                                               << std::optional(Placement{750, 240, 420, 560});
        QTest::newRow("size unknown: first size")
            << hd << std::optional<Rect>() << std::optional(Placement{460, 160, 1000, 720});
        QTest::newRow("offset work area, odd remainder truncated")
            << Rect{-1280, 24, 0, 1024} << std::optional(Rect{0, 0, 801, 601})
            << std::optional(Placement{-1041, 223, 801, 601});
        QTest::newRow("fractional size rounds half away")
            << hd << std::optional(Rect{0, 0, 800.5, 600.5})
            << std::optional(Placement{559, 219, 801, 601});
        QTest::newRow("80 % narrower than the minimum: left alone")
            << Rect{0, 0, 524, 1040} << std::optional(Rect{0, 0, 300, 400})
            << std::optional<Placement>();
        QTest::newRow("80 % lower than the minimum: left alone")
            << Rect{0, 0, 1920, 699} << std::optional(Rect{0, 0, 300, 400})
            << std::optional<Placement>();
        QTest::newRow("smallest work area that fits")
            << Rect{0, 0, 525, 700} << std::optional(Rect{0, 0, 300, 400})
            << std::optional(Placement{52, 70, 420, 560});
        QTest::newRow("damaged size")
            << hd << std::optional(Rect{0, 0, std::nan(""), 400}) << std::optional<Placement>();
    }
    void centred()
    {
        QFETCH(Rect, workArea);
        QFETCH(std::optional<Rect>, current);
        QFETCH(std::optional<Placement>, expected);
        QCOMPARE(placement::centred(workArea, current), expected);
    }

    void restore_data()
    {
        QTest::addColumn<std::optional<Rect>>("saved");
        QTest::addColumn<QStringList>("calls");
        // The result of the centring fallback for the fixed 1250 × 900 current size. It is a
        // single place, with no move before it.
        const QString centred = QStringLiteral("place 335,104 1250x832");
        const double inf = std::numeric_limits<double>::infinity();
        // Positions round half away from zero (50.5 becomes 51). A restore on screen is a move
        // followed by a place with the saved size.
        QTest::newRow("on screen") << std::optional(Rect{100.4, 50.5, 1300.4, 850.5})
                                   << QStringList{"move 100,51", "place 100,51 1200x800"};
        // A 250 × 20 window is kept as saved, while 150 wide below falls back to centring; the
        // height is not checked by these rows.
        QTest::newRow("250 wide, any height") << std::optional(Rect{10, 10, 260, 30})
                                              << QStringList{"move 10,10", "place 10,10 250x20"};
        QTest::newRow("150 wide: centred")
            << std::optional(Rect{10, 10, 160, 800}) << QStringList{centred};
        QTest::newRow("nothing saved: centred") << std::optional<Rect>() << QStringList{centred};
        QTest::newRow("on a monitor that is gone: centred")
            << std::optional(Rect{2500, 100, 3500, 800}) << QStringList{centred};
        // 1919 < 1920 overlaps the monitor by one pixel, so the bounds count as on screen.
        QTest::newRow("touching a monitor's edge by a pixel")
            << std::optional(Rect{1919, 0, 2919, 700})
            << QStringList{"move 1919,0", "place 1919,0 1000x700"};
        QTest::newRow("NaN") << std::optional(Rect{std::nan(""), 0, 1000, 700})
                             << QStringList{centred};
        QTest::newRow("infinite") << std::optional(Rect{0, 0, inf, 700}) << QStringList{centred};
        // NaN, infinite, huge and inverted rectangles all fall back to centring instead of being
        // applied.
        QTest::newRow("10^9 px") << std::optional(Rect{0, 0, 1e9, 1e9}) << QStringList{centred};
        QTest::newRow("upside down")
            << std::optional(Rect{0, 700, 1000, 0}) << QStringList{centred};
    }
    void restore()
    {
        QFETCH(std::optional<Rect>, saved);
        QFETCH(QStringList, calls);
        FakeOps ops;
        ops.current = Rect{0, 0, 1250, 900};
        QCOMPARE(runRestore(ops, saved), calls);
    }

    void restorePausesAndSecondAttempt_data()
    {
        QTest::addColumn<int>("skew");
        QTest::addColumn<int>("places");
        QTest::newRow("exact") << 0 << 1;
        QTest::newRow("4 px off is accepted") << 4 << 1;
        QTest::newRow("-4 px off is accepted") << -4 << 1;
        QTest::newRow("5 px off: applied again") << 5 << 2;
        QTest::newRow("-5 px off: applied again") << -5 << 2;
    }
    void restorePausesAndSecondAttempt()
    {
        QFETCH(int, skew);
        QFETCH(int, places);
        FakeOps ops;
        ops.current = Rect{0, 0, 1000, 720};
        ops.skew = skew;
        QList<int> pauses;
        const QStringList calls = runRestore(ops, Rect{100, 100, 1300, 900}, &pauses);
        // Two pauses of 120 ms each, whether or not a second place follows.
        QCOMPARE(pauses, (QList<int>{120, 120}));
        QCOMPARE(calls.first(), QStringLiteral("move 100,100"));
        // Everything after the move is a place. With 5 px off or more there are two, because
        // FakeOps clears skew after the first place.
        QCOMPARE(calls.size() - 1, places);
        for (const QString &call : calls.mid(1))
            QCOMPARE(call, QStringLiteral("place 100,100 1200x800"));
    }

    void centreOnPrimary()
    {
        FakeOps ops;
        // A 300 × 400 window far off screen is raised to 420 × 560 and centred: (1920 − 420) / 2 =
        // 750 and (1040 − 560) / 2 = 240.
        ops.current = Rect{5000, 5000, 5300, 5400};
        placement::centreOnPrimary(ops);
        QCOMPARE(ops.calls, QStringList{"place 750,240 420x560"});

        // Unknown work area or one too small: nothing happens.
        FakeOps unknown;
        unknown.workArea.reset();
        placement::centreOnPrimary(unknown);
        FakeOps tiny;
        // 80 % of 500 is 400, which is narrower than 420, so no call is made.
        tiny.workArea = Rect{0, 0, 500, 1040};
        placement::centreOnPrimary(tiny);
        QVERIFY(unknown.calls.isEmpty() && tiny.calls.isEmpty());
    }

    void boundsToSave_data()
    {
        QTest::addColumn<std::optional<Rect>>("bounds");
        QTest::addColumn<bool>("saved");
        QTest::newRow("normal") << std::optional(Rect{-8, -8, 1928, 1048}) << true;
        // The smallest size that is saved is 100 × 100; one pixel less in either direction is
        // refused.
        QTest::newRow("100 × 100") << std::optional(Rect{0, 0, 100, 100}) << true;
        QTest::newRow("99 wide") << std::optional(Rect{0, 0, 99, 500}) << false;
        QTest::newRow("99 high") << std::optional(Rect{0, 0, 500, 99}) << false;
        // Bounds that touch no monitor are not saved, even though their size is valid.
        QTest::newRow("on no screen") << std::optional(Rect{3000, 0, 4000, 700}) << false;
        QTest::newRow("unreadable") << std::optional<Rect>() << false;
    }
    void boundsToSave()
    {
        QFETCH(std::optional<Rect>, bounds);
        QFETCH(bool, saved);
        FakeOps ops;
        ops.current = bounds;
        QCOMPARE(placement::boundsToSave(ops).has_value(), saved);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
