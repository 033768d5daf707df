/*
 * Paints a filled rounded box as a Qt Quick item. When the color has any opacity it fills plainly;
 * otherwise a diagonal gradient between the theme's two brand colors runs from the top-left to the
 * bottom-right corner. Each setter stores a changed value, emits its signal and schedules a
 * repaint, and paint() reads whatever is current. When neither lower corner has a radius of its
 * own, one rounded rectangle is drawn; otherwise the outline is traced corner by corner, each
 * radius clamped to half the shorter side.
 */
#include "brand_fill.h"

#include "core/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

BrandFill::BrandFill(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BrandFill::setRadius(qreal radius)
{
    // An unchanged value returns before the signal, so bindings are not re-evaluated and no
    // repaint is queued.
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

// All three radii share radiusChanged, so one signal covers a change to any corner.
void BrandFill::setBottomLeftRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_bottomLeft))
        return;
    m_bottomLeft = radius;
    emit radiusChanged();
    update();
}

void BrandFill::setBottomRightRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_bottomRight))
        return;
    m_bottomRight = radius;
    emit radiusChanged();
    update();
}

void BrandFill::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void BrandFill::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Any alpha above zero counts as a set color, so even a faint color replaces the gradient;
    // only full transparency, the default, gives the gradient.
    if (m_color.alpha() > 0) {
        painter->setBrush(m_color);
    } else {
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, BrandColors::brand);
        fill.setColorAt(1, BrandColors::secondary);
        painter->setBrush(fill);
    }
    if (m_bottomLeft < 0 && m_bottomRight < 0) {
        painter->drawRoundedRect(box, m_radius, m_radius);
        return;
    }
    // Corners of their own: the outline drawn corner by corner.
    const qreal limit = std::min(box.width(), box.height()) / 2;
    // Clamped to half the shorter side so that opposite arcs never overlap: in a 40 × 100 box a
    // radius of 30 becomes 20.
    const qreal top = std::min(m_radius, limit);
    // A negative lower radius falls back to m_radius, so one lower corner can be set alone.
    const qreal bl = std::min(m_bottomLeft < 0 ? m_radius : m_bottomLeft, limit);
    const qreal br = std::min(m_bottomRight < 0 ? m_radius : m_bottomRight, limit);
    QPainterPath path;
    path.moveTo(box.left() + top, box.top());
    path.lineTo(box.right() - top, box.top());
    // Each arc sits in the corner square of side 2r. Angles are counterclockwise degrees from
    // three o'clock, and a negative sweep turns clockwise, so this one runs from the top edge (90)
    // down to the right edge (0).
    path.arcTo(box.right() - 2 * top, box.top(), 2 * top, 2 * top, 90, -90);
    path.lineTo(box.right(), box.bottom() - br);
    path.arcTo(box.right() - 2 * br, box.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(box.left() + bl, box.bottom());
    path.arcTo(box.left(), box.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(box.left(), box.top() + top);
    path.arcTo(box.left(), box.top(), 2 * top, 2 * top, 180, -90);
    path.closeSubpath();
    painter->drawPath(path);
}
