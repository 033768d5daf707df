#include "uncovered_texture.h"

#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

// How high the bands are that the box is cut into: a slanted edge of the cover leaves at most
// one band's height of overdraw along it.
constexpr double bandHeight = 16;

// Where the horizontal line at `y` runs inside the convex polygon `shape`: from … to along x.
std::optional<std::pair<double, double>> crossing(const QList<QPointF> &shape, double y)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        const QPointF a = shape[i];
        const QPointF b = shape[(i + 1) % shape.size()];
        if ((a.y() - y) * (b.y() - y) > 0 || a.y() == b.y())
            continue;
        const double x = a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
        low = std::min(low, x);
        high = std::max(high, x);
    }
    if (low > high)
        return std::nullopt;
    return std::pair(low, high);
}

// Draws the parts with the texture stretched over the item's box. The texture is brought up to
// date before each frame: a ShaderEffectSource's is drawn anew only when its item has changed.
class PartsNode : public QSGGeometryNode
{
public:
    PartsNode()
        : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        m_material.setFiltering(QSGTexture::Linear);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
        setFlag(UsePreprocess);
    }

    void preprocess() override
    {
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(m_material.texture());
            dynamic && dynamic->updateTexture())
            markDirty(DirtyMaterial);
    }

    void setTexture(QSGTexture *texture)
    {
        if (m_material.texture() == texture)
            return;
        m_material.setTexture(texture);
        markDirty(DirtyMaterial);
    }

    void setParts(const QList<QRectF> &parts, const QSizeF &box, const QRectF &textureRect)
    {
        m_geometry.allocate(int(parts.size() * 6));
        QSGGeometry::TexturedPoint2D *vertex = m_geometry.vertexDataAsTexturedPoint2D();
        const auto at = [&](double x, double y) {
            vertex->set(float(x), float(y),
                        float(textureRect.x() + textureRect.width() * x / box.width()),
                        float(textureRect.y() + textureRect.height() * y / box.height()));
            ++vertex;
        };
        for (const QRectF &part : parts) {
            at(part.left(), part.top());
            at(part.right(), part.top());
            at(part.left(), part.bottom());
            at(part.right(), part.top());
            at(part.right(), part.bottom());
            at(part.left(), part.bottom());
        }
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
};

} // namespace

UncoveredTexture::UncoveredTexture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void UncoveredTexture::setSource(QQuickItem *source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    update();
}

void UncoveredTexture::setCover(const QVariantList &cover)
{
    if (cover == m_coverValue)
        return;
    m_coverValue = cover;
    m_cover.clear();
    for (const QVariant &point : cover)
        m_cover.append(point.toPointF());
    emit coverChanged();
    update();
}

QList<QRectF> UncoveredTexture::shownParts(const QRectF &area, const QList<QPointF> &cover,
                                           double band)
{
    if (area.isEmpty())
        return {};
    if (cover.size() < 3 || band <= 0)
        return {area};
    QList<QRectF> parts;
    // The parts of the band above, which a part of this band with the same sides lengthens.
    QList<qsizetype> above;
    for (double top = area.top(); top < area.bottom();) {
        const double bottom = std::min(top + band, area.bottom());
        // The band's stretch inside the cover: where both its edges are (the cover is convex).
        const auto upper = crossing(cover, top);
        const auto lower = crossing(cover, bottom);
        std::optional<std::pair<double, double>> hidden;
        if (upper && lower) {
            const double from = std::max({upper->first, lower->first, area.left()});
            const double to = std::min({upper->second, lower->second, area.right()});
            if (from < to)
                hidden = std::pair(from, to);
        }
        QList<std::pair<double, double>> spans;
        if (!hidden) {
            spans.append({area.left(), area.right()});
        } else {
            if (hidden->first > area.left())
                spans.append({area.left(), hidden->first});
            if (hidden->second < area.right())
                spans.append({hidden->second, area.right()});
        }
        QList<qsizetype> here;
        for (const auto &[left, right] : spans) {
            const auto same = std::find_if(above.begin(), above.end(), [&](qsizetype i) {
                return parts[i].left() == left && parts[i].right() == right;
            });
            if (same != above.end()) {
                parts[*same].setBottom(bottom);
                here.append(*same);
            } else {
                parts.append(QRectF(QPointF(left, top), QPointF(right, bottom)));
                here.append(parts.size() - 1);
            }
        }
        above = here;
        top = bottom;
    }
    return parts;
}

void UncoveredTexture::watchProvider(QSGTextureProvider *provider)
{
    if (provider == m_provider)
        return;
    QObject::disconnect(m_providerWatch);
    m_provider = provider;
    // A new texture, or the same drawn anew: the parts are drawn again.
    if (provider)
        m_providerWatch = connect(provider, &QSGTextureProvider::textureChanged, this,
                                  &QQuickItem::update, Qt::QueuedConnection);
}

QSGNode *UncoveredTexture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider
        = m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    watchProvider(provider);
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    const QSizeF box = size();
    if (!texture || box.isEmpty()) {
        delete old;
        return nullptr;
    }
    auto *node = old ? static_cast<PartsNode *>(old) : new PartsNode;
    node->setTexture(texture);
    node->setParts(shownParts(QRectF(QPointF(0, 0), box), m_cover, bandHeight), box,
                   texture->normalizedTextureSubRect());
    return node;
}

void UncoveredTexture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void UncoveredTexture::releaseResources()
{
    QObject::disconnect(m_providerWatch);
    m_provider = nullptr;
}
