// The numbers of a swipe: what a release decides, how far the card turns, how the stamps, the
// glow and the next card follow the drag, the photo paging, and which parts of the next card
// are drawn while the top card moves over it.
#include "features/discover/swipe_math.h"
#include "support/test_registry.h"
#include "widgets/uncovered_texture.h"

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(std::optional<SwipeAction>)

class TestSwipeMath : public QObject
{
    Q_OBJECT

private slots:
    void decide_data()
    {
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<std::optional<SwipeAction>>("expected");
        const std::optional<SwipeAction> none;
        QTest::newRow("110 right snaps back") << QPointF(110, 0) << none;
        QTest::newRow("111 right likes") << QPointF(111, 0) << std::optional(SwipeAction::Like);
        QTest::newRow("110 left snaps back") << QPointF(-110, 0) << none;
        QTest::newRow("111 left passes") << QPointF(-111, 0) << std::optional(SwipeAction::Pass);
        QTest::newRow("150 up, 120 right: superlike")
            << QPointF(120, -150) << std::optional(SwipeAction::SuperLike);
        QTest::newRow("150 up, 160 right: like")
            << QPointF(160, -150) << std::optional(SwipeAction::Like);
        QTest::newRow("100 up, 120 right: like")
            << QPointF(120, -100) << std::optional(SwipeAction::Like);
        QTest::newRow("111 up only: superlike")
            << QPointF(0, -111) << std::optional(SwipeAction::SuperLike);
        QTest::newRow("far down: nothing") << QPointF(20, 400) << none;
        QTest::newRow("at rest") << QPointF(0, 0) << none;
    }
    void decide()
    {
        QFETCH(QPointF, drag);
        QFETCH(std::optional<SwipeAction>, expected);
        QCOMPARE(swipe::decide(drag), expected);
    }

    // Dragged left: the tilt and the progress stop growing at 165 px; the "МИМО" stamp and the
    // left glow are at full strength from 110 px; the next card follows both directions.
    void followsTheDrag_data()
    {
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("n");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("passStamp"); // opacity of the stamp that reads −x
        QTest::addColumn<int>("glowEdge");
        QTest::addColumn<double>("glowStrength");
        QTest::newRow("rest") << QPointF(0, 0) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                              << int(swipe::Edge::Right) << 0.0;
        QTest::newRow("55 left") << QPointF(-55, 0) << -0.5 << 0.0 << 0.5 << -0.09 << 0.5
                                 << int(swipe::Edge::Left) << 0.5;
        QTest::newRow("110 left") << QPointF(-110, 0) << -1.0 << 0.0 << 1.0 << -0.18 << 1.0
                                  << int(swipe::Edge::Left) << 1.0;
        QTest::newRow("165 left") << QPointF(-165, 0) << -1.5 << 0.0 << 1.0 << -0.27 << 1.0
                                  << int(swipe::Edge::Left) << 1.0;
        QTest::newRow("300 left") << QPointF(-300, 0) << -1.5 << 0.0 << 1.0 << -0.27 << 1.0
                                  << int(swipe::Edge::Left) << 1.0;
        QTest::newRow("300 right") << QPointF(300, 0) << 1.5 << 0.0 << 1.0 << 0.27 << 0.0
                                   << int(swipe::Edge::Right) << 1.0;
        QTest::newRow("up wins the glow") << QPointF(22, -55) << 0.2 << 0.5 << 0.7 << 0.036 << 0.0
                                          << int(swipe::Edge::Bottom) << 0.5;
        QTest::newRow("down is no progress")
            << QPointF(0, 200) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << int(swipe::Edge::Right) << 0.0;
    }
    void followsTheDrag()
    {
        QFETCH(QPointF, drag);
        QFETCH(double, x);
        QFETCH(double, u);
        QFETCH(double, n);
        QFETCH(double, tilt);
        QFETCH(double, passStamp);
        QFETCH(int, glowEdge);
        QFETCH(double, glowStrength);
        const swipe::Progress p = swipe::progress(drag);
        QCOMPARE(p.x, x);
        QCOMPARE(p.u, u);
        QCOMPARE(p.n, n);
        QVERIFY(qAbs(swipe::tilt(p.x) - tilt) < 1e-9);
        const swipe::Stamp pass = swipe::stamp(-p.x, 0.2);
        QCOMPARE(pass.visible, passStamp > swipe::visibleFrom);
        QCOMPARE(pass.opacity, passStamp);
        const swipe::Glow g = swipe::glow(p.x, p.u);
        QCOMPARE(g.strength, glowStrength);
        if (glowStrength > 0)
            QCOMPARE(int(g.edge), glowEdge);
    }

    // A stamp turns by twice its angle when it first shows and by its angle at full strength,
    // and grows with a slight overshoot.
    void stamp()
    {
        QVERIFY(!swipe::stamp(0.01, 0.2).visible);
        QVERIFY(swipe::stamp(0.011, 0.2).visible);
        QVERIFY(qAbs(swipe::stamp(0.02, -0.2).rotation - (-0.2 * 1.98)) < 1e-9);
        QCOMPARE(swipe::stamp(1.0, -0.2).rotation, -0.2);
        QCOMPARE(swipe::stamp(7.0, 0.2).rotation, 0.2); // clamped to full strength
        QCOMPARE(swipe::stamp(1.0, 0.2).scale, 1.0);
        double highest = 0;
        for (double p = 0.05; p < 1; p += 0.05)
            highest = std::max(highest, swipe::stamp(p, 0).scale);
        QVERIFY(highest > 1.0); // the overshoot
    }

    void flyTargets()
    {
        QCOMPARE(swipe::flyTarget(SwipeAction::Like), QPointF(700, -120));
        QCOMPARE(swipe::flyTarget(SwipeAction::SuperLike), QPointF(0, -900));
        QCOMPARE(swipe::flyTarget(SwipeAction::Pass), QPointF(-700, -120));
        // Like and pass end turned by the largest tilt, superlike straight.
        QCOMPARE(swipe::tilt(swipe::progress(swipe::flyTarget(SwipeAction::Like)).x), 0.27);
        QCOMPARE(swipe::tilt(swipe::progress(swipe::flyTarget(SwipeAction::SuperLike)).x), 0.0);
    }

    void flip_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("next") << 0 << 1 << 3 << 1;
        QTest::newRow("right half on the last photo") << 2 << 1 << 3 << 2;
        QTest::newRow("left half on the first photo") << 0 << -1 << 3 << 0;
        QTest::newRow("back") << 2 << -1 << 3 << 1;
        QTest::newRow("no photos") << 0 << 1 << 0 << 0;
    }
    void flip()
    {
        QFETCH(int, index);
        QFETCH(int, delta);
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(swipe::flip(index, delta, count), expected);
    }

    // The next card is drawn where the moving top card may leave it in sight, each point once
    // (it is translucent: a point drawn twice would show darker), and little of it beneath.
    void nextCardDrawnOnceWhereSeen_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<double>("turn");
        QTest::addColumn<double>("scale");
        QTest::newRow("a little right") << QPointF(8, 0) << 0.8 << 0.94;
        QTest::newRow("right and turned") << QPointF(90, -20) << 8.8 << 0.98;
        QTest::newRow("left and turned back") << QPointF(-120, 10) << -15.5 << 1.0;
        QTest::newRow("straight up") << QPointF(0, -110) << 0.0 << 1.0;
        QTest::newRow("down and right") << QPointF(40, 45) << 4.0 << 0.96;
        QTest::newRow("turned in place") << QPointF(0, 0) << 15.0 << 0.94;
        QTest::newRow("far away") << QPointF(700, -120) << 15.5 << 1.0;
    }
    void nextCardDrawnOnceWhereSeen()
    {
        QFETCH(QPointF, offset);
        QFETCH(double, turn);
        QFETCH(double, scale);
        const QSizeF box(420, 560);
        const double radius = 20;
        const double inset = 2;
        const QList<QRectF> parts = UncoveredTexture::shownParts(
            QRectF(QPointF(0, 0), box), swipe::topCover(box, scale, offset, turn, radius, inset),
            16);
        const QPointF centre(box.width() / 2, box.height() / 2);
        const double angle = -turn * M_PI / 180;
        // Whether the top card's drawn shape (its rounded rectangle, its outer 2 px smoothed)
        // hides the next card's point `p` (in the next card's own coordinates).
        const auto hidden = [&](QPointF p) {
            const QPointF d = centre + (p - centre) * scale - offset - centre;
            const QPointF q(d.x() * std::cos(angle) - d.y() * std::sin(angle),
                            d.x() * std::sin(angle) + d.y() * std::cos(angle));
            const double halfW = box.width() / 2 - inset;
            const double halfH = box.height() / 2 - inset;
            const double r = radius - inset;
            const double ex = std::max(0.0, std::abs(q.x()) - (halfW - r));
            const double ey = std::max(0.0, std::abs(q.y()) - (halfH - r));
            return std::abs(q.x()) <= halfW && std::abs(q.y()) <= halfH
                   && ex * ex + ey * ey <= r * r;
        };
        int seen = 0;
        int beneath = 0;
        int drawnBeneath = 0;
        for (double x = 0.3; x < box.width(); x += 2.5) {
            for (double y = 0.3; y < box.height(); y += 2.5) {
                const QPointF p(x, y);
                const auto times = std::count_if(parts.begin(), parts.end(), [&](const QRectF &r) {
                    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top()
                           && p.y() < r.bottom();
                });
                QVERIFY2(
                    times <= 1,
                    qPrintable(QStringLiteral("(%1, %2) drawn %3 times").arg(x).arg(y).arg(times)));
                if (hidden(p)) {
                    ++beneath;
                    drawnBeneath += int(times);
                } else {
                    ++seen;
                    QVERIFY2(
                        times == 1,
                        qPrintable(QStringLiteral("(%1, %2) in sight, not drawn").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(seen > 0);
        // Beneath the top card only a band's slant along its edges is drawn.
        QVERIFY2(
            drawnBeneath <= beneath / 25 + 100,
            qPrintable(
                QStringLiteral("%1 of %2 hidden points drawn").arg(drawnBeneath).arg(beneath)));
    }

    void shownPartsWithoutCover_data()
    {
        QTest::addColumn<QList<QPointF>>("cover");
        QTest::addColumn<double>("area");
        const QRectF box(0, 0, 100, 80);
        QTest::newRow("no cover") << QList<QPointF>() << 8000.0;
        QTest::newRow("two points cover nothing") << QList<QPointF>{{0, 0}, {100, 80}} << 8000.0;
        QTest::newRow("beside the box")
            << QList<QPointF>{{200, 0}, {300, 0}, {300, 80}, {200, 80}} << 8000.0;
        QTest::newRow("over all of it")
            << QList<QPointF>{{-10, -10}, {110, -10}, {110, 90}, {-10, 90}} << 0.0;
        QTest::newRow("its right half")
            << QList<QPointF>{{50, -10}, {110, -10}, {110, 90}, {50, 90}} << 4000.0;
    }
    void shownPartsWithoutCover()
    {
        QFETCH(QList<QPointF>, cover);
        QFETCH(double, area);
        double drawn = 0;
        const QList<QRectF> parts = UncoveredTexture::shownParts(QRectF(0, 0, 100, 80), cover, 16);
        for (const QRectF &part : parts)
            drawn += part.width() * part.height();
        QCOMPARE(drawn, area);
        // Bands with the same sides are drawn as one rectangle.
        QVERIFY(parts.size() <= 1);
    }
};

VELMORA_TEST_APPLESS_MAIN(TestSwipeMath)
#include "tst_swipe_math.moc"
