/*
 * Makes Qt read a Russian system locale while the application object is built, then puts the
 * caller's locale environment back, and loads Qt's Russian catalogues. preferRussian must run
 * first: it records each category's variable, or its absence, in saved and sets preferred. settle
 * restores exactly that record, and does nothing unless preferred is set, which on Windows it
 * never is.
 */
#include "qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace qt_language {

namespace {

// The categories Qt's system locale is built from; LC_ALL would override them all.
constexpr std::array categories{"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME"};
// Indexed like categories; nullopt means the variable was unset, so settle unsets it rather than
// setting it empty.
std::array<std::optional<QByteArray>, categories.size()> saved;
bool preferred = false;

} // namespace

void preferRussian()
{
#ifndef Q_OS_WIN
    for (std::size_t i = 0; i < categories.size(); ++i) {
        saved[i] = qEnvironmentVariableIsSet(categories[i])
                       ? std::optional<QByteArray>(qgetenv(categories[i]))
                       : std::nullopt;
    }
    qunsetenv("LC_ALL");
    // Starts at 1, skipping LC_ALL, which stays unset.
    for (std::size_t i = 1; i < categories.size(); ++i)
        qputenv(categories[i], "ru_RU.UTF-8");
    preferred = true;
#endif
}

void settle()
{
    if (!preferred)
        return;
    // Read now, while the environment says Russian; Qt keeps what it read.
    (void)QLocale::system().name();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (saved[i])
            qputenv(categories[i], *saved[i]);
        else
            qunsetenv(categories[i]);
    }
    preferred = false;
}

void installTranslations(QCoreApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_ru", "qtdeclarative_ru"}) {
        // Parented to app, so it lives as long as the application; one that fails to load is
        // deleted before the throw.
        auto *translator = new QTranslator(&app);
        if (!translator->load(QString::fromLatin1(name), folder)) {
            delete translator;
            throw std::runtime_error(std::string(name) + " not found in " + folder.toStdString());
        }
        QCoreApplication::installTranslator(translator);
    }
}

} // namespace qt_language
