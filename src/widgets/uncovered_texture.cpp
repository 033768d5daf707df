/*
 * Draws a source item's texture over this item's box, leaving out whatever lies wholly inside a
 * convex cover polygon. shownParts cuts the box into horizontal bands and keeps the spans of each
 * band outside the stretch hidden at both its top and bottom edges. It lengthens a rectangle from
 * the band above when a span has the same sides. updatePaintNode fetches the source's texture
 * provider during sync and listens to its textureChanged. It builds or reuses a PartsNode whose
 * material is either Qt's blended texture material or an opaque one with blending switched off.
 * Changes of source, cover, opaque, smoothing or size call update(), so the node is refreshed on
 * the next sync.
 */
#include "uncovered_texture.h"

#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>

#include <algorithm>
#include <cstring>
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
    // Starting from +infinity and -infinity means that when no edge meets `y`, low stays above
    // high and nullopt is returned below.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        const QPointF a = shape[i];
        const QPointF b = shape[(i + 1) % shape.size()];
        // An edge is skipped when both ends lie on the same side of `y` (positive product) or when
        // it is horizontal, which would divide by zero below; an edge whose end lies exactly on
        // `y` gives a product of 0 and is kept.
        if ((a.y() - y) * (b.y() - y) > 0 || a.y() == b.y())
            continue;
        // Linear interpolation along the edge: for a = (0,0), b = (10,20) and y = 5, x = 0 + 10 *
        // 5 / 20 = 2.5.
        const double x = a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
        low = std::min(low, x);
        high = std::max(high, x);
    }
    if (low > high)
        return std::nullopt;
    return std::pair(low, high);
}

// A texture drawn as it is, without blending: Qt's own opaque texture material is blended
// all the same when the window draws without a depth buffer (ours does).
class OpaqueTextureMaterial : public QSGMaterial
{
public:
    // Set by PartsNode::setTexture and never deleted by this material.
    QSGTexture *texture = nullptr;
    QSGTexture::Filtering filtering = QSGTexture::Nearest;

    QSGMaterialType *type() const override
    {
        // One static instance per class, so every OpaqueTextureMaterial reports the same type and
        // shares one shader.
        static QSGMaterialType type;
        return &type;
    }
    int compare(const QSGMaterial *other) const override
    {
        // The renderer compares only materials whose type() is the same, so `other` is of this
        // class; ordering by texture and then filtering returns 0 exactly when two nodes can be
        // drawn in one batch.
        const auto *that = static_cast<const OpaqueTextureMaterial *>(other);
        if (texture != that->texture)
            return texture < that->texture ? -1 : 1;
        return int(filtering) - int(that->filtering);
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
};

class OpaqueTextureShader : public QSGMaterialShader
{
public:
    OpaqueTextureShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/velmora/shaders/opaque_texture.vert.qsb"));
        setShaderFileName(FragmentStage,
                          QStringLiteral(":/velmora/shaders/opaque_texture.frag.qsb"));
        // Without this flag the renderer never calls updateGraphicsPipelineState, and blending
        // would stay on.
        setFlag(UpdatesGraphicsPipelineState);
    }

    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        // Returning false tells the renderer that the uniform buffer was left as it was.
        if (!state.isMatrixDirty())
            return false;
        const QMatrix4x4 matrix = state.combinedMatrix();
        // Copies the 16 floats (64 bytes) of the combined matrix to the start of the uniform
        // buffer.
        std::memcpy(state.uniformData()->data(), matrix.constData(), 64);
        return true;
    }

    void updateSampledImage(RenderState &state, int, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *) override
    {
        auto *material = static_cast<OpaqueTextureMaterial *>(newMaterial);
        // The filtering and any pending texture operations are committed into this frame's
        // resource batch before the texture is handed to the sampler.
        material->texture->setFiltering(material->filtering);
        material->texture->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = material->texture;
    }

    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *,
                                     QSGMaterial *) override
    {
        // Returning true only when the state was changed.
        if (!ps->blendEnable)
            return false;
        // With blending off, each drawn pixel replaces what lies beneath instead of being mixed
        // with it.
        ps->blendEnable = false;
        return true;
    }
};

QSGMaterialShader *OpaqueTextureMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new OpaqueTextureShader;
}

// Draws the parts with the texture stretched over the item's box, blended with what lies
// beneath unless the texture is opaque. The texture is brought up to date before each frame: a
// ShaderEffectSource's is drawn anew only when its item has changed.
class PartsNode : public QSGGeometryNode
{
public:
    // The geometry starts with no vertices; setParts allocates them.
    explicit PartsNode(bool opaque)
        : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0)
        , m_opaque(opaque)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        // Both materials are members and no OwnsMaterial flag is set, so the node never deletes
        // them; the choice is fixed for the node's life, which is why updatePaintNode makes a new
        // node when `opaque` changes.
        if (opaque)
            setMaterial(&m_opaqueMaterial);
        else
            setMaterial(&m_material);
        // UsePreprocess makes the renderer call preprocess() before each frame.
        setFlag(UsePreprocess);
    }

    bool isOpaque() const { return m_opaque; }

    void preprocess() override
    {
        // Only a dynamic texture, such as a layer's, has to be redrawn; when updateTexture reports
        // new contents, the material is marked dirty so they are drawn.
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(texture());
            dynamic && dynamic->updateTexture())
            markDirty(DirtyMaterial);
    }

    void setTexture(QSGTexture *texture, QSGTexture::Filtering filtering)
    {
        if (m_opaque) {
            // An unchanged texture and filtering return early, so a repeated sync does not mark
            // the material dirty every frame.
            if (m_opaqueMaterial.texture == texture && m_opaqueMaterial.filtering == filtering)
                return;
            m_opaqueMaterial.texture = texture;
            m_opaqueMaterial.filtering = filtering;
        } else {
            if (m_material.texture() == texture && m_material.filtering() == filtering)
                return;
            m_material.setTexture(texture);
            m_material.setFiltering(filtering);
        }
        markDirty(DirtyMaterial);
    }

    void setParts(const QList<QRectF> &parts, const QSizeF &box, const QRectF &textureRect)
    {
        // Six vertices per rectangle, two triangles with no index buffer; no parts gives an empty
        // geometry.
        m_geometry.allocate(int(parts.size() * 6));
        QSGGeometry::TexturedPoint2D *vertex = m_geometry.vertexDataAsTexturedPoint2D();
        // Texture coordinates map a box position linearly into the texture's normalized
        // sub-rectangle: with a box 200 wide and a sub-rectangle at x 0.5 of width 0.25, x = 100
        // maps to 0.5 + 0.25 * 100 / 200 = 0.625.
        const auto at = [&](double x, double y) {
            vertex->set(float(x), float(y),
                        float(textureRect.x() + textureRect.width() * x / box.width()),
                        float(textureRect.y() + textureRect.height() * y / box.height()));
            ++vertex;
        };
        for (const QRectF &part : parts) {
            // The triangles are (top-left, top-right, bottom-left) and (top-right, bottom-right,
            // bottom-left).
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
    QSGTexture *texture() const
    {
        return m_opaque ? m_opaqueMaterial.texture : m_material.texture();
    }

    QSGGeometry m_geometry;
    bool m_opaque;
    OpaqueTextureMaterial m_opaqueMaterial;
    QSGTextureMaterial m_material;
};

} // namespace

UncoveredTexture::UncoveredTexture(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without ItemHasContents, updatePaintNode is never called.
    setFlag(ItemHasContents);
    // `smooth` chooses Linear or Nearest filtering in updatePaintNode, so a change needs a new
    // sync.
    connect(this, &QQuickItem::smoothChanged, this, &QQuickItem::update);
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
    // Comparing the variant lists skips an assignment of the same points, which would otherwise
    // recompute the parts.
    if (cover == m_coverValue)
        return;
    m_coverValue = cover;
    m_cover.clear();
    // An entry that does not convert to a point becomes QPointF(0, 0).
    for (const QVariant &point : cover)
        m_cover.append(point.toPointF());
    emit coverChanged();
    update();
}

void UncoveredTexture::setOpaque(bool opaque)
{
    if (opaque == m_opaque)
        return;
    m_opaque = opaque;
    emit opaqueChanged();
    update();
}

QList<QRectF> UncoveredTexture::shownParts(const QRectF &area, const QList<QPointF> &cover,
                                           double band)
{
    // An empty area yields no parts; with fewer than three cover points or a band height that is
    // not positive, the whole area is one part (a zero band would also never advance `top`).
    if (area.isEmpty())
        return {};
    if (cover.size() < 3 || band <= 0)
        return {area};
    QList<QRectF> parts;
    // The parts of the band above, which a part of this band with the same sides lengthens.
    QList<qsizetype> above;
    // `top` moves to the previous band's bottom, so the bands tile the area with no gap, and the
    // last band may be shorter than `band`.
    for (double top = area.top(); top < area.bottom();) {
        const double bottom = std::min(top + band, area.bottom());
        // The band's stretch inside the cover: where both its edges are (the cover is convex).
        const auto upper = crossing(cover, top);
        const auto lower = crossing(cover, bottom);
        std::optional<std::pair<double, double>> hidden;
        if (upper && lower) {
            // The intersection of the cover's stretches at the top and bottom edges, clamped to
            // the area: with top 10..90, bottom 20..80 and area 0..100, hidden is 20..80 and the
            // spans kept are 0..20 and 80..100.
            const double from = std::max({upper->first, lower->first, area.left()});
            const double to = std::min({upper->second, lower->second, area.right()});
            // An empty or reversed intersection leaves the whole band drawn.
            if (from < to)
                hidden = std::pair(from, to);
        }
        QList<std::pair<double, double>> spans;
        if (!hidden) {
            spans.append({area.left(), area.right()});
        } else {
            // A hidden stretch that reaches an edge of the area drops the span on that side, so a
            // band gives zero, one or two spans.
            if (hidden->first > area.left())
                spans.append({area.left(), hidden->first});
            if (hidden->second < area.right())
                spans.append({hidden->second, area.right()});
        }
        QList<qsizetype> here;
        for (const auto &[left, right] : spans) {
            // A span lengthens a part of the band above only if both its sides are equal exactly;
            // for a rectangular cover every band gives the same side spans, so each side stays one
            // rectangle all the way down.
            const auto same = std::find_if(above.begin(), above.end(), [&](qsizetype i) {
                return parts[i].left() == left && parts[i].right() == right;
            });
            if (same != above.end()) {
                // setBottom keeps the part's top, so the rectangle only grows downward.
                parts[*same].setBottom(bottom);
                here.append(*same);
            } else {
                parts.append(QRectF(QPointF(left, top), QPointF(right, bottom)));
                here.append(parts.size() - 1);
            }
        }
        // Only parts continued or begun in this band can be lengthened by the next one; any other
        // part stays closed at its current bottom.
        above = here;
        top = bottom;
    }
    return parts;
}

void UncoveredTexture::watchProvider(QSGTextureProvider *provider)
{
    if (provider == m_provider)
        return;
    // The old provider's connection is dropped first, so its changes stop scheduling updates.
    QObject::disconnect(m_providerWatch);
    m_provider = provider;
    // A new texture, or the same drawn anew: the parts are drawn again.
    if (provider)
        m_providerWatch = connect(provider, &QSGTextureProvider::textureChanged, this,
                                  &QQuickItem::update, Qt::QueuedConnection);
}

QSGNode *UncoveredTexture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Read during sync; an item that is not a texture provider counts as no source.
    QSGTextureProvider *provider
        = m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    watchProvider(provider);
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    const QSizeF box = size();
    // Without a texture or with an empty box, the old node is deleted and returning nullptr leaves
    // the item with no content.
    if (!texture || box.isEmpty()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<PartsNode *>(old);
    // A node's material choice cannot change, so a change of `opaque` replaces the node.
    if (node && node->isOpaque() != m_opaque) {
        delete node;
        node = nullptr;
    }
    if (!node)
        node = new PartsNode(m_opaque);
    node->setTexture(texture, smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    // The parts are recomputed on every sync, against the texture's sub-rectangle, which need not
    // be the whole texture.
    node->setParts(shownParts(QRectF(QPointF(0, 0), box), m_cover, bandHeight), box,
                   texture->normalizedTextureSubRect());
    return node;
}

void UncoveredTexture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a change of size needs new parts; a move does not, since the vertices are in item
    // coordinates.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void UncoveredTexture::releaseResources()
{
    // The connection and the provider are dropped, so the next updatePaintNode watches the
    // provider it finds from scratch.
    QObject::disconnect(m_providerWatch);
    m_provider = nullptr;
}
