/*
 * Paints placeholder pictures for demo accounts from numbers alone. A seed and an index seed a
 * QRandomGenerator and pick one of the palettes, so the same arguments always give the same image.
 * portrait and snapshot both paint background first, which covers the whole uninitialised image,
 * then one scene on top; portrait also adds the person's initial. The helpers draw from the same
 * generator in turn, so adding or removing a bounded() call in one step changes every step after
 * it.
 */
#include "photo_painter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <iterator>

namespace PhotoPainter {

namespace {

// Holds two gradient ends and an accent, which is used for the light spots, sun, moon, windows,
// steam and bokeh.
struct Palette
{
    QColor from;
    QColor to;
    QColor accent;
};

const Palette kPalettes[] = {
    {QColor(0xF43F6E), QColor(0xFF6B4A), QColor(0xFFD6A5)},
    {QColor(0x6D28D9), QColor(0xEC4899), QColor(0xFBCFE8)},
    {QColor(0x0EA5E9), QColor(0x6366F1), QColor(0xBAE6FD)},
    {QColor(0x14B8A6), QColor(0x22C55E), QColor(0xD9F99D)},
    {QColor(0xF59E0B), QColor(0xEF4444), QColor(0xFEF3C7)},
    {QColor(0x1E3A8A), QColor(0x9333EA), QColor(0xC4B5FD)},
    {QColor(0xBE185D), QColor(0xF97316), QColor(0xFED7AA)},
    {QColor(0x0F766E), QColor(0x0284C7), QColor(0xA5F3FC)},
};

// Draws a linear gradient through the centre along a random direction. It then adds seven radial
// spots of radius 40 to 199 px, whose accent colour at alpha 40 to 109 fades to clear at the rim.
void background(QPainter &p, QSize size, const Palette &pal, QRandomGenerator &rng)
{
    const double angle = rng.bounded(360);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const QPointF d(std::cos(angle) * size.width(), std::sin(angle) * size.height());
    QLinearGradient g(c - d / 2, c + d / 2);
    g.setColorAt(0, pal.from);
    g.setColorAt(1, pal.to);
    p.fillRect(QRect(QPoint(), size), g);

    // Soft light spots.
    for (int i = 0; i < 7; ++i) {
        const QPointF at(rng.bounded(size.width()), rng.bounded(size.height()));
        const double r = 40 + rng.bounded(160);
        QRadialGradient spot(at, r);
        QColor light = pal.accent;
        light.setAlpha(40 + rng.bounded(70));
        spot.setColorAt(0, light);
        light.setAlpha(0);
        spot.setColorAt(1, light);
        p.setPen(Qt::NoPen);
        p.setBrush(spot);
        p.drawEllipse(at, r, r);
    }
}

// Draws a translucent white head and shoulders; the head sits at 46% of the height, where portrait
// centres the initial for this scene.
void silhouette(QPainter &p, QSize size, const Palette &pal)
{
    const double w = size.width();
    const double h = size.height();
    QColor body(255, 255, 255, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    const QPointF head(w / 2, h * 0.46);
    const double r = w * 0.17;
    p.drawEllipse(head, r, r);
    QPainterPath shoulders;
    shoulders.moveTo(w * 0.12, h);
    shoulders.cubicTo(w * 0.14, h * 0.70, w * 0.30, h * 0.66, w / 2, h * 0.66);
    shoulders.cubicTo(w * 0.70, h * 0.66, w * 0.86, h * 0.70, w * 0.88, h);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    Q_UNUSED(pal);
}

// Draws a sun at 25% to 74% of the width, then three hill layers starting at 62%, 72% and 82% of
// the height. Each layer is lower and darker than the last (alpha 40, 65, 90), so nearer hills
// cover farther ones.
void landscape(QPainter &p, QSize size, const Palette &pal, QRandomGenerator &rng)
{
    const double w = size.width();
    const double h = size.height();
    p.setPen(Qt::NoPen);
    QColor sun = pal.accent;
    sun.setAlpha(200);
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * (0.25 + rng.bounded(50) / 100.0), h * 0.35), w * 0.12, w * 0.12);
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hills;
        hills.moveTo(0, h);
        const double base = h * (0.62 + layer * 0.1);
        hills.lineTo(0, base);
        for (int x = 0; x <= 6; ++x) {
            // Each peak rises 10 px plus up to 12% of the height above its layer's base.
            const double peak = base - rng.bounded(static_cast<int>(h * 0.12)) - 10;
            hills.lineTo(w * (x + 0.5) / 6.0, peak);
            hills.lineTo(w * (x + 1) / 6.0, base);
        }
        hills.lineTo(w, h);
        hills.closeSubpath();
        p.setBrush(QColor(0, 0, 0, 40 + layer * 25));
        p.drawPath(hills);
    }
}

// Draws five overlapping bands starting at 30%, 44%, 58%, 72% and 86% of the height, alternating
// white and accent, with alpha rising from 30 to 62. Each band's edge bows up 60 to 119 px at 30%
// of the width and down by as much at 60%.
void waves(QPainter &p, QSize size, const Palette &pal, QRandomGenerator &rng)
{
    const double w = size.width();
    const double h = size.height();
    for (int i = 0; i < 5; ++i) {
        QPainterPath wave;
        const double y = h * (0.3 + i * 0.14);
        wave.moveTo(0, y);
        wave.cubicTo(w * 0.3, y - 60 - rng.bounded(60), w * 0.6, y + 60 + rng.bounded(60), w, y);
        wave.lineTo(w, h);
        wave.lineTo(0, h);
        wave.closeSubpath();
        QColor c = i % 2 ? pal.accent : QColor(255, 255, 255);
        c.setAlpha(30 + i * 8);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(wave);
    }
}

// Night city: towers with lit windows under a moon.
void skyline(QPainter &p, QSize size, const Palette &pal, QRandomGenerator &rng)
{
    const double w = size.width();
    const double h = size.height();
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 0, w, h), QColor(10, 12, 40, 120));
    QColor moon = pal.accent;
    moon.setAlpha(230);
    p.setBrush(moon);
    p.drawEllipse(QPointF(w * (0.6 + rng.bounded(30) / 100.0), h * 0.16), w * 0.07, w * 0.07);
    // Starting up to 29 px left of the edge lets the first tower be cut off. Towers are 9% to 16%
    // of the width with a 4 px gap, and their tops fall between 38% and 67% of the height.
    double x = -rng.bounded(30);
    while (x < w) {
        const double width = w * (0.09 + rng.bounded(8) / 100.0);
        const double top = h * (0.38 + rng.bounded(30) / 100.0);
        p.setBrush(QColor(15, 15, 35, 215));
        p.drawRect(QRectF(x, top, width - 4, h - top));
        QColor lit = pal.accent;
        lit.setAlpha(210);
        // Windows are 8 by 11 px on a 22 px by 16 px grid inside each tower, each lit with a
        // one-in-three chance.
        for (double y = top + 12; y < h - 14; y += 22) {
            for (double wx = x + 8; wx < x + width - 16; wx += 16) {
                if (rng.bounded(3) == 0)
                    p.fillRect(QRectF(wx, y, 8, 11), lit);
            }
        }
        x += width;
    }
}

// Evening lights out of focus: a concert, a party, a street at dusk.
void bokeh(QPainter &p, QSize size, const Palette &pal, QRandomGenerator &rng)
{
    const double w = size.width();
    const double h = size.height();
    p.fillRect(QRectF(0, 0, w, h), QColor(0, 0, 0, 110));
    p.setPen(Qt::NoPen);
    const QColor tints[]
        = {pal.accent, pal.from.lighter(150), pal.to.lighter(140), QColor(255, 255, 255)};
    // Draws 28 discs of radius 14 to 63 px and alpha 50 to 139, each in one of the four tints.
    for (int i = 0; i < 28; ++i) {
        QColor c = tints[rng.bounded(4)];
        c.setAlpha(50 + rng.bounded(90));
        p.setBrush(c);
        const double r = 14 + rng.bounded(50);
        p.drawEllipse(QPointF(rng.bounded(size.width()), rng.bounded(size.height())), r, r);
    }
}

// A cup of coffee on a table, seen from the side, with steam.
void coffee(QPainter &p, QSize size, const Palette &pal, QRandomGenerator &rng)
{
    const double w = size.width();
    const double h = size.height();
    p.setPen(Qt::NoPen);
    // The table band covers the bottom 32%. The cup is centred at 42% to 57% of the width and is
    // 36% of it wide, spanning 48% to 70% of the height above an elliptical saucer.
    p.fillRect(QRectF(0, h * 0.68, w, h * 0.32), QColor(60, 35, 20, 150));
    const double cx = w * (0.42 + rng.bounded(16) / 100.0);
    const double cupW = w * 0.36;
    const double top = h * 0.48;
    const double bottom = h * 0.70;
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(cx, bottom + 6), cupW * 0.75, 18);
    QPainterPath cup;
    cup.moveTo(cx - cupW / 2, top);
    cup.lineTo(cx + cupW / 2, top);
    cup.cubicTo(cx + cupW / 2, bottom, cx + cupW * 0.3, bottom, cx, bottom);
    cup.cubicTo(cx - cupW * 0.3, bottom, cx - cupW / 2, bottom, cx - cupW / 2, top);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 14));
    // Qt angles are in sixteenths of a degree: starting at -90 and sweeping 180 draws the right
    // half of the ellipse, which forms the handle.
    p.drawArc(QRectF(cx + cupW / 2 - 22, top + 18, 60, 64), -90 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 50, 25));
    p.drawEllipse(QPointF(cx, top), cupW / 2 - 6, 12);
    QColor steam = pal.accent;
    steam.setAlpha(160);
    p.setPen(QPen(steam, 9, Qt::SolidLine, Qt::RoundCap));
    // Only the strokes: the coffee's brush would fill each wisp's curve.
    p.setBrush(Qt::NoBrush);
    // Three wisps, at the centre and 22% of the cup's width to each side, reaching 170 to 209 px
    // above the rim.
    for (int i = -1; i <= 1; ++i) {
        QPainterPath wisp;
        const double sx = cx + i * cupW * 0.22;
        wisp.moveTo(sx, top - 24);
        wisp.cubicTo(sx - 26, top - 80, sx + 26, top - 120, sx - 4, top - 170 - rng.bounded(40));
        p.drawPath(wisp);
    }
    p.setPen(Qt::NoPen);
}

// Draws the upper-cased first letter at a pixel size of width × scale, centred in a full-width box
// 1.4 times as tall around centreY × height. Example: an image 600 px wide at scale 0.2 gives a
// 120 px letter in a 168 px box.
void initial(QPainter &p, QSize size, const QString &name, double centreY, double scale)
{
    const QString letter = name.left(1).toUpper();
    QFont font(QStringLiteral("Noto Sans"));
    font.setBold(true);
    font.setPixelSize(static_cast<int>(size.width() * scale));
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 225));
    const double box = size.width() * scale * 1.4;
    p.drawText(QRectF(0, size.height() * centreY - box / 2, size.width(), box), Qt::AlignCenter,
               letter);
}

} // namespace

QImage portrait(const QString &name, int seed, int index, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator rng(static_cast<quint32>(seed * 7919 + index * 104729 + 17));
    // Stepping the index by 3 over the 8 palettes gives photos 0 to 5 distinct colours; for seed 0
    // they get palettes 0, 3, 6, 1, 4, 7.
    const Palette &pal = kPalettes[(seed + index * 3) % std::size(kPalettes)];
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    background(p, size, pal, rng);
    // Every photo of one person is a different scene in a different palette.
    switch (index % kScenes) {
    case 0:
        silhouette(p, size, pal);
        initial(p, size, name, 0.46, 0.2);
        break;
    case 1:
        landscape(p, size, pal, rng);
        initial(p, size, name, 0.2, 0.12);
        break;
    case 2:
        waves(p, size, pal, rng);
        initial(p, size, name, 0.4, 0.3);
        break;
    case 3:
        skyline(p, size, pal, rng);
        initial(p, size, name, 0.22, 0.1);
        break;
    case 4:
        bokeh(p, size, pal, rng);
        initial(p, size, name, 0.5, 0.24);
        break;
    default:
        coffee(p, size, pal, rng);
        initial(p, size, name, 0.18, 0.1);
        break;
    }
    return image;
}

QImage selfie(const QString &name, int seed)
{
    // Always uses index 0, so a selfie is the silhouette scene, at 480 × 640.
    return portrait(name, seed, 0, QSize(480, 640));
}

QImage snapshot(int seed, Snapshot scene, QSize size)
{
    // Snapshot values run from 1 to 5, so this index never selects the silhouette scene.
    const int index = static_cast<int>(scene);
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator rng(static_cast<quint32>(seed * 6151 + index * 92821 + 5));
    const Palette &pal = kPalettes[(seed + index * 5) % std::size(kPalettes)];
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    background(p, size, pal, rng);
    switch (scene) {
    case Snapshot::Hills:
        landscape(p, size, pal, rng);
        break;
    case Snapshot::Sea:
        waves(p, size, pal, rng);
        break;
    case Snapshot::NightCity:
        skyline(p, size, pal, rng);
        break;
    case Snapshot::Lights:
        bokeh(p, size, pal, rng);
        break;
    case Snapshot::Coffee:
        coffee(p, size, pal, rng);
        break;
    }
    return image;
}

} // namespace PhotoPainter
