#include "app/startup.h"
#include "widgets/image_cache.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_CorePlugin)

int main(int argc, char **argv)
{
    return runVelmora(argc, argv, [](QQmlEngine &engine) { installImageCache(engine); });
}
