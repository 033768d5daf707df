/*
 * Registers the bundled icon font with the font database on the first call and caches the family
 * it reports; each IconFont takes that name as its constant property. If the load fails, a debug
 * message is logged and a fixed family name is used instead.
 */
#include "icon_font.h"
#include "core/logging.h"

#include <QDebug>
#include <QFontDatabase>

QString loadIconFont()
{
    static const QString family = [] {
        const QString file = QStringLiteral(":/velmora/fonts/MaterialIcons-Regular.ttf");
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCDebug(lcUi).noquote() << QStringLiteral("Шрифт значков не загружен: ") + file;
            return QStringLiteral("Material Icons");
        }
        return families.constFirst();
    }();
    return family;
}

IconFont::IconFont(QObject *parent)
    : QObject(parent)
    , m_family(loadIconFont())
{}
