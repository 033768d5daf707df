/*
 * Tracks whether the system uses a dark theme. The constructor reads the setting once. After that,
 * an event filter on the application and, on Qt 6.5+, the style hints' colorSchemeChanged signal
 * both read it again. update stores the answer and emits darkChanged only when it actually flips.
 */
#include "system_theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

SystemTheme::SystemTheme(QObject *parent)
    : QObject(parent)
    , m_dark(readSystemDark())
{
    // Without an application object no palette or theme events are watched.
    if (qApp)
        qApp->installEventFilter(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (auto *hints = QGuiApplication::styleHints())
        connect(hints, &QStyleHints::colorSchemeChanged, this,
                [this] { update(readSystemDark()); });
#endif
}

bool SystemTheme::readSystemDark()
{
#ifdef Q_OS_WIN
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
    // Zero means dark. When the value is absent, the checks below decide.
    if (light.isValid())
        return light.toInt() == 0;
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (auto *hints = QGuiApplication::styleHints()) {
        if (hints->colorScheme() != Qt::ColorScheme::Unknown)
            return hints->colorScheme() == Qt::ColorScheme::Dark;
    }
#endif
    // The palette needs a GUI application; a core-only application counts as light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    // Dark when the window background is less light than its text, for example lightness 30
    // against 220.
    return palette.color(QPalette::Window).lightness()
           < palette.color(QPalette::WindowText).lightness();
}

bool SystemTheme::eventFilter(QObject *watched, QEvent *event)
{
    // Both arrive when the user switches the system's theme (and Windows' settings change).
    if (watched == qApp
        && (event->type() == QEvent::ApplicationPaletteChange
            || event->type() == QEvent::ThemeChange))
        update(readSystemDark());
    return QObject::eventFilter(watched, event);
}

void SystemTheme::update(bool dark)
{
    // Repeated events with the same answer emit nothing.
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}
