#include "startup.h"

#include <QApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTranslator>

namespace {

// Qt's own Russian texts for standard controls (dialogs, pickers, text menus).
void installToolkitTranslations(QApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_ru", "qtdeclarative_ru"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), folder))
            QApplication::installTranslator(translator);
        else
            qDebug().noquote() << "Перевод не загружен: " << name;
    }
}

} // namespace

int runVelmora(int argc, char **argv)
{
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Вельмора"));
    QApplication app(argc, argv);

    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    installToolkitTranslations(app);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Velmora/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
