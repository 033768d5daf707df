/*
 * Audits the laid-out items under a root for what a user would see wrong: truncated texts, low
 * contrast, overlapping texts or controls, controls outside the window or cut by a parent, and
 * controls under a toast. collect gathers the visible texts and the enabled controls, and each
 * check then reads scene rectangles and clipping. For contrast, background looks beneath a text's
 * centre, first at its own negative-z children and then at each ancestor level through
 * paintedBelow, composing the colours met over the window colour until an opaque one, and gives up
 * on anything it cannot read. typeName is shared with the accessibility audit for describing
 * items.
 */
#include "layout_audit.h"

#include <QFont>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

QString typeName(const QObject *item)
{
    QString name = QString::fromLatin1(item->metaObject()->className());
    // Drops the suffix QML adds to generated classes and the QQuick prefix: Button_QMLTYPE_7
    // becomes Button, QQuickRectangle becomes Rectangle.
    name.remove(QRegularExpression(QStringLiteral("_QML(TYPE)?_\\d+$")));
    if (name.startsWith(QLatin1String("QQuick")))
        name = name.mid(6);
    return name;
}

namespace {

// Longer than any name a text must show whole: a name of 8 letters may not be cut.
constexpr int shortText = 12;
// Every containment test below widens the outer rectangle by this much on each side.
constexpr double slack = 1.0; // px of rounding a layout may leave

bool inherits(const QQuickItem *item, const char *className)
{
    return item->inherits(className);
}

// Product along the parent chain: 0.5 inside a 0.5 parent is 0.25.
double effectiveOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (const QQuickItem *p = item; p; p = p->parentItem())
        opacity *= p->opacity();
    return opacity;
}

bool shown(const QQuickItem *item)
{
    return item->isVisible() && effectiveOpacity(item) > 0.01 && item->width() > 0
           && item->height() > 0;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Up to five levels ending at the item, its text cut to 24 characters, and its scene rectangle
// rounded, e.g. Page/Button("Save") at 16,40 120×36.
QString describe(const QQuickItem *item)
{
    QStringList parts;
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        QString part = p->objectName().isEmpty() ? typeName(p) : p->objectName();
        if (p == item) {
            const QString text = p->property("text").toString();
            if (!text.isEmpty())
                part += QStringLiteral("(\"%1\")").arg(text.left(24));
        }
        parts.prepend(part);
        if (parts.size() >= 5)
            break;
    }
    const QRectF r = sceneRect(item);
    return parts.join(QLatin1Char('/'))
           + QStringLiteral(" at %1,%2 %3×%4")
                 .arg(qRound(r.x()))
                 .arg(qRound(r.y()))
                 .arg(qRound(r.width()))
                 .arg(qRound(r.height()));
}

bool inFlickable(const QQuickItem *item)
{
    // Starts at the parent: a Flickable itself is not inside one.
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (inherits(p, "QQuickFlickable"))
            return true;
    }
    return false;
}

// The part of the item its clipping ancestors let through.
QRectF visibleRect(const QQuickItem *item)
{
    // A rectangle clipped away entirely comes out empty, which callers use to skip the item.
    QRectF rect = sceneRect(item);
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip())
            rect &= sceneRect(p);
    }
    return rect;
}

bool interactive(const QQuickItem *item)
{
    if (!item->isEnabled() || !shown(item))
        return false;
    return inherits(item, "QQuickAbstractButton") || item->activeFocusOnTab()
           || inherits(item, "QQuickTextInput") || inherits(item, "QQuickTextEdit");
}

bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

void collect(QQuickItem *item, QList<QQuickItem *> &texts, QList<QQuickItem *> &controls)
{
    // An invisible item hides its subtree; zero-size or transparent texts are still collected and
    // dropped later by shown.
    if (!item->isVisible())
        return;
    if (inherits(item, "QQuickText"))
        texts.append(item);
    if (interactive(item))
        controls.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, texts, controls);
}

double luminance(const QColor &c)
{
    // WCAG relative luminance: each sRGB channel is linearised and weighted, giving 0 for black
    // and 1 for white.
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    // Blends top over bottom by top's alpha and returns an opaque colour; 50% black over white
    // gives mid grey.
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// What is painted under `node` in its parent, topmost first: siblings painted before it, the
// parent itself, then the siblings with negative z (painted before the parent).
QList<QQuickItem *> paintedBelow(QQuickItem *node)
{
    QQuickItem *parent = node->parentItem();
    QList<QQuickItem *> siblings = parent->childItems();
    // Stable, so siblings of equal z keep their order among the children, which is the order they
    // are painted in.
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    const qsizetype at = siblings.indexOf(node);
    QList<QQuickItem *> below;
    for (qsizetype i = at - 1; i >= 0; --i) {
        // E.g. siblings at z -1, 0 and 0 (the node, last): below is the other z-0 sibling, then
        // the parent, then the z -1 sibling.
        if (siblings[i]->z() >= 0)
            below.append(siblings[i]);
    }
    // A node with negative z is painted before its parent, so the parent is not under it.
    if (node->z() >= 0)
        below.append(parent);
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (siblings[i]->z() < 0)
            below.append(siblings[i]);
    }
    return below;
}

enum class Layer { None, Colour, Unknown };

// Whether `item` (or, for a plain container, something in it) paints under `point`: a colour,
// or something we cannot read (a photo, a gradient, a shader).
Layer layerAt(QQuickItem *item, const QPointF &point, QColor *colour, int depth = 0)
{
    if (!shown(item) || !sceneRect(item).contains(point))
        return Layer::None;
    // Text items paint only their glyphs and count as transparent.
    if (inherits(item, "QQuickText") || inherits(item, "QQuickTextInput")
        || inherits(item, "QQuickTextEdit"))
        return Layer::None;
    if (inherits(item, "QQuickRectangle")) {
        const QJSValue gradient = item->property("gradient").value<QJSValue>();
        if (!gradient.isUndefined() && !gradient.isNull())
            return Layer::Unknown;
        QColor c = item->property("color").value<QColor>();
        // The colour fades with the opacity of the chain, e.g. an opaque colour in a 0.5 parent
        // counts as alpha 0.5.
        c.setAlphaF(float(c.alphaF() * effectiveOpacity(item)));
        // A transparent rectangle falls through to its children like a plain container.
        if (c.alphaF() > 0.01) {
            *colour = c;
            return Layer::Colour;
        }
    } else if (item->flags() & QQuickItem::ItemHasContents) {
        // Any other item that paints itself, such as an image or a shader, cannot be read.
        return Layer::Unknown;
    }
    // A container: what it holds, topmost first.
    if (depth >= 3)
        return Layer::None;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    // Children highest in z first, the first that paints anything deciding the answer; the depth
    // cap stops after three nested containers.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        const Layer layer = layerAt(children[i], point, colour, depth + 1);
        if (layer != Layer::None)
            return layer;
    }
    return Layer::None;
}

// What the parent itself paints under a child (not its other children: those are siblings).
Layer parentPaint(QQuickItem *parent, const QPointF &point, QColor *colour)
{
    if (!shown(parent) || !sceneRect(parent).contains(point))
        return Layer::None;
    // Depth 3 reads only the rectangle's own colour or gradient; its children are not looked at,
    // as they reach the search as siblings.
    if (inherits(parent, "QQuickRectangle"))
        return layerAt(parent, point, colour, 3);
    if (parent->flags() & QQuickItem::ItemHasContents && !inherits(parent, "QQuickText"))
        return Layer::Unknown;
    return Layer::None;
}

// The colour behind `text`'s middle, or nothing where it lies on a photo or a gradient.
std::optional<QColor> background(QQuickItem *text, const QColor &windowColor)
{
    // Only the centre is sampled, so a background covering half the text is judged by where the
    // middle falls.
    const QPointF point = sceneRect(text).center();
    // What is painted under the text, topmost first: a control's own background (its child
    // with a negative z), then at every level up what its parent paints before it.
    QList<QQuickItem *> below;
    const auto own = text->childItems();
    for (QQuickItem *child : own) {
        if (child->z() < 0)
            below.append(child);
    }
    QList<QColor> layers;
    const auto take = [&](QQuickItem *candidate, bool isParent) {
        QColor colour;
        const Layer layer = isParent ? parentPaint(candidate, point, &colour)
                                     : layerAt(candidate, point, &colour);
        if (layer == Layer::Colour)
            layers.append(colour);
        return layer;
    };
    // Layers are gathered topmost first; an opaque one ends the search since nothing under it
    // shows, and an unreadable one abandons the text.
    for (QQuickItem *candidate : std::as_const(below)) {
        const Layer layer = take(candidate, false);
        if (layer == Layer::Unknown)
            return std::nullopt;
        if (layer == Layer::Colour && layers.last().alphaF() >= 0.99)
            goto composed;
    }
    for (QQuickItem *node = text; node->parentItem(); node = node->parentItem()) {
        const auto painted = paintedBelow(node);
        for (QQuickItem *candidate : painted) {
            // The parent gives only its own paint here; its other children come through
            // paintedBelow as siblings.
            const Layer layer = take(candidate, candidate == node->parentItem());
            if (layer == Layer::Unknown)
                return std::nullopt;
            if (layer == Layer::Colour && layers.last().alphaF() >= 0.99)
                goto composed;
        }
    }
composed:
    // Composed bottom up from the window colour; e.g. layers [50% black, opaque white] give white,
    // then mid grey. With no opaque layer the window colour shows through.
    QColor result = windowColor;
    for (qsizetype i = layers.size() - 1; i >= 0; --i)
        result = over(layers[i], result);
    return result;
}

// The first sized ancestor (up to `root`) that `control` does not fit in: laid out where its
// container does not expect it.
const QQuickItem *stickingOut(const QQuickItem *control, const QQuickItem *root)
{
    // Zero-size ancestors are passed over; root itself is still checked before the loop stops.
    const QRectF rect = sceneRect(control);
    for (const QQuickItem *p = control->parentItem(); p; p = p->parentItem()) {
        if (p->width() > 0 && p->height() > 0
            && !sceneRect(p).adjusted(-slack, -slack, slack, slack).contains(rect))
            return p;
        if (p == root)
            break;
    }
    return nullptr;
}

// Texts and icons side by side in one container that are drawn over each other.
void overlappingTexts(const QList<QQuickItem *> &texts, QStringList &findings)
{
    // Each pair is checked once, only siblings under one parent, and only where their visible
    // areas overlap by more than 2 px both ways.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QQuickItem *a = texts[i];
        if (!shown(a) || a->property("text").toString().isEmpty())
            continue;
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QQuickItem *b = texts[j];
            if (b->parentItem() != a->parentItem() || !shown(b)
                || b->property("text").toString().isEmpty())
                continue;
            const QRectF both = visibleRect(a) & visibleRect(b);
            if (both.width() > 2 && both.height() > 2)
                findings
                    << QStringLiteral("texts overlap: %1 and %2").arg(describe(a), describe(b));
        }
    }
}

// Whether a text (not an icon) stands beside `icon`, in its container or beside that.
bool labelled(const QQuickItem *icon)
{
    const auto isWords = [](const QQuickItem *s) {
        // Icons are text items too, so they are excluded by type name; the icon being tested is
        // among its own siblings and is excluded the same way.
        return shown(s) && inherits(s, "QQuickText") && typeName(s) != QLatin1String("Icon")
               && !s->property("text").toString().isEmpty();
    };
    const QQuickItem *holder = icon->parentItem();
    for (int level = 0; level < 2 && holder; ++level, holder = holder->parentItem()) {
        const auto siblings = holder->childItems();
        if (std::any_of(siblings.begin(), siblings.end(), isWords))
            return true;
    }
    return false;
}

bool scrollable(const QQuickItem *control)
{
    for (const QQuickItem *p = control; p; p = p->parentItem()) {
        // A flickable counts when its content plus margins is taller than it by more than slack,
        // e.g. contentHeight 800 in a 600-high view; a flickable control is scrollable itself.
        if (inherits(p, "QQuickFlickable")
            && (p->property("contentHeight").toReal() + p->property("topMargin").toReal()
                        + p->property("bottomMargin").toReal()
                    > p->height() + slack
                || p == control))
            return true;
    }
    return false;
}

bool disabledWithin(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->isEnabled())
            return true;
    }
    return false;
}

} // namespace

LayoutAudit auditLayout(QQuickItem *root, QQuickItem *toast, const QColor &windowColor,
                        const QColor &brand)
{
    LayoutAudit audit;
    if (!root || !root->window())
        return audit;
    // The window's own area in scene coordinates, which controls outside a flickable must lie
    // within.
    const QRectF window(0, 0, root->window()->width(), root->window()->height());
    QList<QQuickItem *> texts, controls;
    collect(root, texts, controls);
    audit.texts = int(texts.size());
    audit.controls = int(controls.size());

    for (QQuickItem *text : std::as_const(texts)) {
        const QString content = text->property("text").toString();
        if (!shown(text) || content.isEmpty() || visibleRect(text).isEmpty())
            continue;
        if (text->property("truncated").toBool()) {
            // Cut by less than a pixel: a layout rounded the text's width below what it needs,
            // and a name that fits loses its end to "…".
            const bool fits = text->width() >= text->implicitWidth() - 1;
            // Eliding is allowed only where the item sets mayElide and its text is longer than 12
            // characters.
            const bool allowed = text->property("mayElide").toBool() && content.size() > shortText;
            if (fits)
                audit.findings << QStringLiteral("text cut though it fits: %1").arg(describe(text));
            else if (!allowed)
                audit.findings << QStringLiteral("text cut short: %1").arg(describe(text));
        }
        if (disabledWithin(text))
            continue;
        const auto behind = background(text, windowColor);
        if (!behind)
            continue;
        QColor colour = text->property("color").value<QColor>();
        colour.setAlphaF(float(colour.alphaF() * effectiveOpacity(text)));
        const QColor seen = over(colour, *behind);
        const double l1 = luminance(seen), l2 = luminance(*behind);
        // WCAG contrast ratio, from 1:1 up to 21:1; white on black is (1+0.05)/(0+0.05) = 21.
        const double ratio = (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
        // White on the brand colour is the product's own pairing, kept as it is drawn.
        if (behind->rgb() == brand.rgb() && colour.rgb() == QColor(Qt::white).rgb())
            continue;
        const QFont font = text->property("font").value<QFont>();
        // Colour emoji are pictures: their colour is their own.
        if (font.family().contains(QLatin1String("Emoji")))
            continue;
        // Point sizes are turned into pixels at 4/3 px per point: 18 pt is 24 px.
        const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
        // Large means at least 24 px, or 18.66 px and bold, the WCAG thresholds of 18 pt and 14 pt
        // bold.
        const bool large = px >= 24 || (px >= 18.66 && font.weight() >= QFont::Bold);
        // An icon is a graphic: 3:1 as for large text; one beside its own words is decoration.
        const bool icon = typeName(text) == QLatin1String("Icon");
        if (icon && labelled(text))
            continue;
        // Large text and unlabelled icons need 3:1, other text 4.5:1, each with 0.05 of tolerance,
        // so 4.46 passes and 4.44 does not.
        if (ratio < (large || icon ? 3.0 : 4.5) - 0.05) {
            audit.findings << QStringLiteral("contrast %1:1 of %2 on %3: %4")
                                  .arg(ratio, 0, 'f', 2)
                                  .arg(seen.name(), behind->name(), describe(text));
        }
    }

    overlappingTexts(texts, audit.findings);

    for (qsizetype i = 0; i < controls.size(); ++i) {
        QQuickItem *control = controls[i];
        const QRectF visible = visibleRect(control);
        if (visible.isEmpty())
            continue;
        const QRectF whole = sceneRect(control);
        // A position in a flickable changes with scrolling, so only controls outside one are
        // checked against the window and their parents; the first failing test is the one
        // reported.
        if (!inFlickable(control)) {
            if (!window.adjusted(-slack, -slack, slack, slack).contains(whole))
                audit.findings << QStringLiteral("outside the window: %1").arg(describe(control));
            else if (visible.width() < whole.width() - slack
                     || visible.height() < whole.height() - slack)
                audit.findings << QStringLiteral("cut by its parent: %1").arg(describe(control));
            else if (const QQuickItem *holder = stickingOut(control, root))
                audit.findings << QStringLiteral("sticks out of %1: %2")
                                      .arg(typeName(holder), describe(control));
        }
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QQuickItem *other = controls[j];
            // A control nested in another, such as a button in a delegate, is not said to overlap
            // it.
            if (isAncestor(control, other) || isAncestor(other, control))
                continue;
            const QRectF both = visible & visibleRect(other);
            if (both.width() > 2 && both.height() > 2) {
                audit.findings << QStringLiteral("controls overlap: %1 and %2")
                                      .arg(describe(control), describe(other));
            }
        }
        // A list, and what scrolls in one, can be moved from under a toast.
        if (toast && shown(toast) && !isAncestor(toast, control) && !scrollable(control)) {
            // Only controls that are not inside the toast and cannot be scrolled out from under it
            // count.
            const QRectF both = visible & sceneRect(toast);
            if (both.width() > 2 && both.height() > 2)
                audit.findings << QStringLiteral("toast over: %1").arg(describe(control));
        }
    }
    return audit;
}
