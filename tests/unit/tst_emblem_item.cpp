#include "core/app_icon.h"
#include "support/test_registry.h"
#include "widgets/emblem_item.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {
QImage render(const QSize &box)
{
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    EmblemItem::paintEmblem(painter, box);
    return image;
}

// The largest difference of one channel over the two images, and the mean over all channels.
std::pair<int, double> difference(const QImage &a, const QImage &b)
{
    int largest = 0;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                          qAlpha(p) - qAlpha(q)}) {
                largest = std::max(largest, std::abs(d));
                sum += std::abs(d);
            }
        }
    }
    return {largest, double(sum) / (a.width() * a.height() * 4)};
}
} // namespace

class TestEmblemItem : public QObject
{
    Q_OBJECT
private slots:
    void heartOutline()
    {
        const QPainterPath &heart = EmblemItem::heart();
        QCOMPARE(&heart, &EmblemItem::heart()); // built once
        const QRectF bounds = heart.boundingRect();
        QCOMPARE(bounds.left(), 21.5);
        QCOMPARE(bounds.right(), 42.5);
        QCOMPARE(bounds.top(), 23.2);
        QCOMPARE(bounds.bottom(), 41.0);
        QCOMPARE(heart.elementCount(), 19); // a move and six cubics of three elements each
        QCOMPARE(heart.pointAtPercent(0), QPointF(32, 41));
        // The notch and the tip lie on the axis; the outline is its own mirror image.
        QVERIFY(!heart.contains(QPointF(32, 25.5)));
        QVERIFY(heart.contains(QPointF(32, 27)));
        QVERIFY(heart.contains(QPointF(32, 40.5)));
        for (qreal y = 22; y <= 42; y += 0.37) {
            for (qreal x = 20; x <= 32; x += 0.41)
                QCOMPARE(heart.contains(QPointF(x, y)), heart.contains(QPointF(64 - x, y)));
        }
    }

    void paintsDiscRingAndHeart()
    {
        // Ten pixels per design unit, so that the thin ring covers whole pixels.
        const QImage image = render(QSize(640, 640));
        const auto at = [&](qreal x, qreal y) { return image.pixel(int(x * 10), int(y * 10)); };
        const QRgb white = qRgb(255, 255, 255);
        // Outside the disc: nothing.
        QCOMPARE(qAlpha(at(1, 1)), 0);
        QCOMPARE(qAlpha(at(62.5, 62.5)), 0);
        // The disc runs from the brand colour at the top-left to the second stop at the
        // bottom-right, opaque.
        const QRgb topLeft = at(12, 12), bottomRight = at(52, 52);
        QCOMPARE(qAlpha(topLeft), 255);
        QVERIFY(qAbs(qRed(topLeft) - 0xF4) < 8 && qBlue(topLeft) > qBlue(bottomRight));
        QVERIFY(qGreen(bottomRight) > qGreen(topLeft));
        // The ring (radius 22, 1.4 wide) and the heart are white, the disc between them not.
        QCOMPARE(at(32, 9.4), white);
        QCOMPARE(at(32, 10.6), white);
        QVERIFY(at(32, 9.1) != white);
        QVERIFY(at(32, 10.9) != white);
        QVERIFY(at(32, 14) != white);
        QCOMPARE(at(32, 33), white);
        // 5 % larger than the outline about the centre: the lobe reaches x = 32 - 10.5 * 1.05
        // and the tip y = 32 + 9 * 1.05.
        QCOMPARE(at(21.1, 28.6), white);
        QVERIFY(at(20.8, 28.6) != white);
        QCOMPARE(at(32, 40.6), white);
        QCOMPARE(qGreen(at(32, 41.7)), qGreen(at(30, 42.5))); // disc, past the tip
    }

    void sameDrawingAtEverySize()
    {
        const QImage small = render(QSize(28, 28));
        const QImage large
            = render(QSize(88, 88)).scaled(28, 28, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const auto [largest, mean] = difference(small, large);
        QVERIFY2(mean < 6, qPrintable(QString::number(mean)));
        QVERIFY2(largest < 96, qPrintable(QString::number(largest)));
        // A different drawing (the emblem shifted by 3 px) is far off.
        QImage shifted(28, 28, QImage::Format_ARGB32_Premultiplied);
        shifted.fill(Qt::transparent);
        QPainter(&shifted).drawImage(3, 0, small);
        QVERIFY(difference(small, shifted).second > 2 * mean);
    }

    void nonSquareBox_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::newRow("wide") << QSize(100, 60);
        QTest::newRow("tall") << QSize(40, 90);
    }
    void nonSquareBox()
    {
        QFETCH(QSize, box);
        const int side = std::min(box.width(), box.height());
        const QImage image = render(box);
        QCOMPARE(image.copy(0, 0, side, side), render(QSize(side, side)));
        // Nothing outside the square at the top-left.
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                if (x >= side || y >= side)
                    QCOMPARE(qAlpha(image.pixel(x, y)), 0);
            }
        }
    }

    // The window's and the tray's icon is the emblem, drawn from the picture of the size asked
    // for or the next larger one, never larger than asked.
    void appIcon_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("given");
        QTest::newRow("a size of its own") << 32 << 32;
        QTest::newRow("between two sizes") << 40 << 40;
        QTest::newRow("smallest") << 16 << 16;
        QTest::newRow("above the largest") << 400 << 256;
    }
    void appIcon()
    {
        QFETCH(int, asked);
        QFETCH(int, given);
        const QIcon icon = ::appIcon();
        QCOMPARE(icon.availableSizes(),
                 (QList<QSize>{
                     {16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(given, given));
        const QImage image = icon.pixmap(QSize(asked, asked))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.size(), QSize(given, given));
        const auto [largest, mean] = difference(image, render(QSize(given, given)));
        QVERIFY2(mean < 6, qPrintable(QString::number(mean)));
    }

    void emptyBoxPaintsNothing()
    {
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EmblemItem::paintEmblem(painter, QSizeF(0, 10));
        painter.end();
        QCOMPARE(image.pixel(5, 5), 0u);
    }
};

VELMORA_TEST_MAIN(TestEmblemItem)
#include "tst_emblem_item.moc"
