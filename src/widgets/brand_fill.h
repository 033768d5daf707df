#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A rounded box filled with the brand gradient from its top-left to its bottom-right corner.
// Qt Quick's own gradients run only vertically or horizontally.
class BrandFill : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit BrandFill(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter *painter) override;

signals:
    void radiusChanged();

private:
    qreal m_radius = 0;
};
