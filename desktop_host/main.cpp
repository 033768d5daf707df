#include "app/startup.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

int main(int argc, char **argv)
{
    return runVelmora(argc, argv);
}
