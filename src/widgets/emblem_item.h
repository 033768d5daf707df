#pragma once

#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

// The brand emblem, painted from shapes: a gradient disc, a thin white ring and a white heart.
// It depends on nothing but the box size, so it repaints only when that changes.
class EmblemItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EmblemItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The heart outline in the 64 × 64 design square, built once and shared.
    static const QPainterPath &heart();
    // Paints the emblem at the shorter side of `box`, anchored at its top-left corner.
    static void paintEmblem(QPainter &painter, const QSizeF &box);
};
