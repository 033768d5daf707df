#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A rounded box filled with the brand gradient from its top-left to its bottom-right corner.
// Qt Quick's own gradients run only vertically or horizontally. A `color` fills it plainly
// instead; the two lower corners may have radii of their own (a message bubble's tail).
class BrandFill : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged FINAL)
    // Below zero: the same as `radius`.
    Q_PROPERTY(qreal bottomLeftRadius MEMBER m_bottomLeft WRITE setBottomLeftRadius NOTIFY
                   radiusChanged FINAL)
    Q_PROPERTY(qreal bottomRightRadius MEMBER m_bottomRight WRITE setBottomRightRadius NOTIFY
                   radiusChanged FINAL)
    // Transparent (the default): the brand gradient.
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY colorChanged FINAL)

public:
    explicit BrandFill(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    void setBottomLeftRadius(qreal radius);
    void setBottomRightRadius(qreal radius);
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void radiusChanged();
    void colorChanged();

private:
    qreal m_radius = 0;
    qreal m_bottomLeft = -1;
    qreal m_bottomRight = -1;
    QColor m_color = Qt::transparent;
};
