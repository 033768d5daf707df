#include "brand_fill.h"

#include "core/theme.h"

#include <QLinearGradient>
#include <QPainter>

BrandFill::BrandFill(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BrandFill::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void BrandFill::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, BrandColors::brand);
    fill.setColorAt(1, BrandColors::secondary);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, m_radius, m_radius);
}
