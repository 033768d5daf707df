/*
 * Paints the emblem with QPainter into the item's image texture. paint() hands its size to
 * paintEmblem, which draws in a fixed 64-unit design square scaled to the shorter side of the box.
 * The heart outline is built on first use and reused by every later paint. paintEmblem saves and
 * restores the painter around its work, so a caller's transform, clip, pen and brush are unchanged
 * afterwards.
 */
#include "emblem_item.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {
// Every coordinate below is in this square. A 128-pixel box gives a scale of 2, so the disc of
// radius 32 fills it.
constexpr qreal designSize = 64;
const QPointF centre(32, 32);
const QColor brand(0xF4, 0x3F, 0x6E);
const QColor secondary(0xFF, 0x6B, 0x4A);
} // namespace

EmblemItem::EmblemItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The item's own texture is the offscreen layer the emblem is composed in; the scene
    // composites it normally.
    setRenderTarget(QQuickPaintedItem::Image);
}

void EmblemItem::paint(QPainter *painter)
{
    paintEmblem(*painter, size());
}

const QPainterPath &EmblemItem::heart()
{
    // A function-local static is initialised once, even under concurrent first calls, so only one
    // path is ever built.
    static const QPainterPath path = [] {
        QPainterPath p(QPointF(32, 41));
        p.cubicTo(26, 36, 21.5, 32.5, 21.5, 28.5);
        p.cubicTo(21.5, 25.5, 23.8, 23.2, 26.8, 23.2);
        p.cubicTo(28.8, 23.2, 30.8, 24.4, 32, 26);
        p.cubicTo(33.2, 24.4, 35.2, 23.2, 37.2, 23.2);
        p.cubicTo(40.2, 23.2, 42.5, 25.5, 42.5, 28.5);
        p.cubicTo(42.5, 32.5, 38, 36, 32, 41);
        p.closeSubpath();
        return p;
    }();
    return path;
}

void EmblemItem::paintEmblem(QPainter &painter, const QSizeF &box)
{
    // An empty box returns before touching the painter, which also keeps the scale from being
    // zero.
    const qreal side = std::min(box.width(), box.height());
    if (side <= 0)
        return;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = side / designSize;
    painter.scale(s, s);
    // Nothing painted reaches past the scaled square, even within the longer side of a box that is
    // not square.
    painter.setClipRect(QRectF(0, 0, designSize, designSize));

    QLinearGradient fill(QPointF(0, 0), QPointF(designSize, designSize));
    fill.setColorAt(0, brand);
    fill.setColorAt(1, secondary);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, 32, 32);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1.4));
    painter.drawEllipse(centre, 22, 22);

    // The heart is drawn 5 % larger than its outline, about the centre of the square.
    painter.save();
    // Translating to the centre, scaling and translating back scales about (32, 32) rather than
    // the origin, so the heart grows in place instead of drifting toward the bottom-right.
    painter.translate(centre);
    painter.scale(1.05, 1.05);
    painter.translate(-centre);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(heart());
    painter.restore();

    painter.restore();
}
