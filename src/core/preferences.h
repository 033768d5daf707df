#pragma once

#include "secure_store.h"

#include <QRectF>

enum class ThemeMode { System, Light, Dark };

// The small user choices kept between runs, in the secure store, in fixed text formats.
class Preferences
{
public:
    explicit Preferences(SecureStore &store)
        : m_store(store)
    {}

    static constexpr auto themeKey = "velmora_theme_mode";
    static constexpr auto swipeHintKey = "velmora_swipe_hint";
    static constexpr auto windowBoundsKey = "velmora_window_bounds";
    static constexpr auto desktopNoticesKey = "velmora_desktop_notices";

    QCoro::Task<std::optional<ThemeMode>> readTheme();
    QCoro::Task<> writeTheme(ThemeMode mode);
    // Seen in this run, or stored as seen; a store that cannot be read counts as not seen.
    QCoro::Task<bool> swipeHintSeen();
    // Remembered for the run at once, then stored; a store that refuses it is not an error: the
    // hint comes back at the next start only.
    QCoro::Task<> markSwipeHintSeen();
    QCoro::Task<std::optional<QRectF>> readWindowBounds();
    QCoro::Task<> writeWindowBounds(QRectF bounds);
    // Notifications on the desktop: on unless "off" is stored.
    QCoro::Task<bool> readDesktopNotices();
    QCoro::Task<> writeDesktopNotices(bool on);

    static QString themeName(ThemeMode mode);
    static std::optional<ThemeMode> parseTheme(const QString &text);
    // "left,top,width,height", each the shortest round-trip number, whole ones with ".0".
    static QString boundsText(const QRectF &bounds);
    static std::optional<QRectF> parseBounds(const QString &text);

private:
    SecureStore &m_store;
    bool m_swipeHintSeenThisRun = false;
};
