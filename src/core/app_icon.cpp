/*
 * Provides the application icon as a QIcon whose engine loads a square PNG from resources only
 * when a size is first asked for, caching each loaded side. Each request is served from the
 * smallest listed side at least as large as asked for, scaled down when needed; above 256 the
 * largest picture is returned unscaled.
 */
#include "app_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <iterator>

namespace {

// Kept ascending: sideFor returns the first entry large enough, and the last entry is the
// fallback.
constexpr int sides[] = {16, 24, 32, 48, 64, 128, 256};

class LazyIconEngine final : public QIconEngine
{
public:
    LazyIconEngine() = default;
    LazyIconEngine(const LazyIconEngine &) = default;

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (size.isEmpty())
            return {};
        // Asked for 40x40, side 48 is loaded and scaled to 40x40; asked for 300x300, the 256
        // picture is returned as it is.
        const QImage &image = imageFor(sideFor(size));
        if (image.isNull())
            return {};
        // Never larger than asked for; a smaller size is drawn from the next larger picture.
        if (image.width() <= size.width() && image.height() <= size.height())
            return QPixmap::fromImage(image);
        return QPixmap::fromImage(
            image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Scales the logical rect by the device pixel ratio, so a 24x24 rect at ratio 2 draws from
        // the 48 picture.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = sideFor(size);
        // For 40x40 this gives 40x40; for 300x300 it gives 256x256.
        return QSize(side, side).boundedTo(size);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : sides)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QString key() const override { return QStringLiteral("VelmoraAppIcon"); }
    // The copy carries the cache of pictures loaded so far.
    QIconEngine *clone() const override { return new LazyIconEngine(*this); }

private:
    // The smallest picture at least as large as asked for, else the largest.
    static int sideFor(const QSize &size)
    {
        const int wanted = qMax(size.width(), size.height());
        for (const int side : sides) {
            if (side >= wanted)
                return side;
        }
        return sides[std::size(sides) - 1];
    }

    const QImage &imageFor(int side)
    {
        auto found = m_images.find(side);
        if (found == m_images.end()) {
            // A null image is cached too, so a side that failed to load is not loaded again.
            found = m_images.insert(side, appIconImage(side));
        }
        return *found;
    }

    QMap<int, QImage> m_images;
};

} // namespace

QImage appIconImage(int side)
{
    // Only listed sides are looked up; any other side yields a null image.
    if (std::find(std::begin(sides), std::end(sides), side) == std::end(sides))
        return {};
    return QImage(QStringLiteral(":/velmora/icons/velmora-%1.png").arg(side));
}

QIcon appIcon()
{
    // One engine is created for the whole program, and every copy of the icon shares it and its
    // cache.
    static const QIcon icon(new LazyIconEngine);
    return icon;
}
