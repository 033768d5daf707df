// The numbers of a swipe: what a release decides, how far the card turns, how the stamps, the
// glow and the next card follow the drag, and the photo paging.
#include "features/discover/swipe_math.h"
#include "support/test_registry.h"

#include <QtTest>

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
};

VELMORA_TEST_APPLESS_MAIN(TestSwipeMath)
#include "tst_swipe_math.moc"
