#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QSGTextureProvider;

// The texture of `source` (a ShaderEffectSource or a layered item of this item's size) drawn
// over this item's box, except where the convex polygon `cover` (points in this item's
// coordinates) lies: there something opaque above hides it anyway. A software rasteriser pays
// for every pixel drawn, in every frame that something above moves.
class UncoveredTexture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    // A list of points; fewer than three: nothing is covered.
    Q_PROPERTY(QVariantList cover READ cover WRITE setCover NOTIFY coverChanged FINAL)
    // The texture has no transparent pixel: it replaces what lies beneath instead of being
    // blended with it, which a software rasteriser does at the speed of a copy.
    Q_PROPERTY(bool opaque READ opaque WRITE setOpaque NOTIFY opaqueChanged FINAL)

public:
    explicit UncoveredTexture(QQuickItem *parent = nullptr);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    QVariantList cover() const { return m_coverValue; }
    void setCover(const QVariantList &cover);
    bool opaque() const { return m_opaque; }
    void setOpaque(bool opaque);

    // The rectangles that draw every point of `area` outside the convex polygon `cover` once:
    // `area` cut into bands `band` high, each band without the stretch of it that lies wholly
    // inside `cover`. Neighbouring rectangles share their edges exactly, so nothing is drawn
    // twice and no seam shows between them.
    static QList<QRectF> shownParts(const QRectF &area, const QList<QPointF> &cover, double band);

signals:
    void sourceChanged();
    void coverChanged();
    void opaqueChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void releaseResources() override;

private:
    void watchProvider(QSGTextureProvider *provider);

    QPointer<QQuickItem> m_source;
    QVariantList m_coverValue;
    QList<QPointF> m_cover;
    bool m_opaque = false;
    // Read and written on the render thread only (while this item is synchronised).
    QPointer<QSGTextureProvider> m_provider;
    QMetaObject::Connection m_providerWatch;
};
