/*
 * Keeps the theme mode in memory, applies a choice at once and writes it to the preferences, and
 * reads the stored mode on the first event-loop turn after construction. paletteChanged fires only
 * when the light or dark outcome flips, from a mode change or from the system switching while the
 * mode follows it. A choice made before the stored mode arrives sets m_chosen, so the late read
 * cannot overwrite it.
 */
#include "theme_notifier.h"
#include "core/logging.h"

#include "core/system_theme.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

ThemeNotifier::ThemeNotifier(Preferences &preferences, SystemTheme &system, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_system(system)
{
    connect(&m_system, &SystemTheme::darkChanged, this, [this] {
        if (m_mode == ThemeMode::System)
            emit paletteChanged();
    });
    QTimer::singleShot(0, this, [this] { restore(); });
}

bool ThemeNotifier::isDark() const
{
    return m_mode == ThemeMode::Dark || (m_mode == ThemeMode::System && m_system.isDark());
}

void ThemeNotifier::setMode(ThemeMode mode)
{
    if (mode == m_mode)
        return;
    const bool wasDark = isDark();
    m_mode = mode;
    emit modeChanged();
    // Example: going from System on a dark system to Dark emits modeChanged but no paletteChanged,
    // since isDark stays true.
    if (wasDark != isDark())
        emit paletteChanged();
}

QCoro::Task<> ThemeNotifier::restore()
{
    QPointer<ThemeNotifier> alive(this);
    try {
        const std::optional<ThemeMode> stored = co_await m_preferences.readTheme();
        // alive guards against the notifier having been destroyed while the read was pending.
        if (alive && stored && !m_chosen)
            setMode(*stored);
    } catch (const std::exception &e) {
        // Keep following the system; nothing for the user to see.
        qCDebug(lcTheme).noquote() << "Тема не прочитана: " << e.what();
    }
}

QCoro::Task<> ThemeNotifier::select(ThemeMode mode)
{
    m_chosen = true;
    setMode(mode);
    co_await m_preferences.writeTheme(mode);
}

QCoro::Task<> ThemeNotifier::toggle(bool darkOnScreen)
{
    co_await select(darkOnScreen ? ThemeMode::Light : ThemeMode::Dark);
}

void ThemeNotifier::selectMode(Mode mode)
{
    // The task starts and is not awaited, so the catch logs a store failure instead of letting it
    // escape to QML.
    [](ThemeNotifier *self, ThemeMode mode) -> QCoro::Task<> {
        try {
            co_await self->select(mode);
        } catch (const std::exception &e) {
            qCDebug(lcTheme).noquote() << "Тема не сохранена: " << e.what();
        }
    }(this, ThemeMode(mode));
}

void ThemeNotifier::toggleMode()
{
    selectMode(isDark() ? Light : Dark);
}
