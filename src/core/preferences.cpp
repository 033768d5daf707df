/*
 * Keeps each preference as fixed text under its own key in the SecureStore, and parses it back on
 * read. Missing or unparseable text gives nullopt, or the default for desktop notices. Store
 * errors from the theme, bounds and notice calls reach the caller. The swipe hint calls swallow
 * SecureStoreError, and a per-run flag keeps the hint marked as seen even when the store refuses
 * the write.
 */
#include "preferences.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstring>

QString Preferences::themeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("light");
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::System:
        break;
    }
    // Any value outside the three cases is also written as "system".
    return QStringLiteral("system");
}

std::optional<ThemeMode> Preferences::parseTheme(const QString &text)
{
    if (text == QLatin1String("light"))
        return ThemeMode::Light;
    if (text == QLatin1String("dark"))
        return ThemeMode::Dark;
    if (text == QLatin1String("system"))
        return ThemeMode::System;
    return std::nullopt;
}

namespace {
QString shortestNumber(double value)
{
    char buffer[64];
    // std::to_chars without a format gives the shortest text that reads back to the same double;
    // 64 bytes hold any such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // A finite number always shows a decimal point or an exponent.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.'))
        && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}
} // namespace

QString Preferences::boundsText(const QRectF &bounds)
{
    // Example: QRectF(10, 20, 800, 600) gives "10.0,20.0,800.0,600.0".
    return QStringList{shortestNumber(bounds.left()), shortestNumber(bounds.top()),
                       shortestNumber(bounds.width()), shortestNumber(bounds.height())}
        .join(QLatin1Char(','));
}

std::optional<QRectF> Preferences::parseBounds(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Exactly four comma-separated parts are required; each is trimmed, and any part that does not
    // parse voids the whole value.
    if (parts.size() != 4)
        return std::nullopt;
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

QCoro::Task<std::optional<ThemeMode>> Preferences::readTheme()
{
    const auto text = co_await m_store.read(QString::fromLatin1(themeKey));
    // Stored text that is not a known theme name gives nullopt, the same as nothing stored.
    co_return text ? parseTheme(*text) : std::nullopt;
}

QCoro::Task<> Preferences::writeTheme(ThemeMode mode)
{
    co_await m_store.write(QString::fromLatin1(themeKey), themeName(mode));
}

QCoro::Task<bool> Preferences::swipeHintSeen()
{
    // Once seen in this run, the store is not read again.
    if (m_swipeHintSeenThisRun)
        co_return true;
    try {
        const auto text = co_await m_store.read(QString::fromLatin1(swipeHintKey));
        // Any stored text counts as seen; its content is not checked.
        co_return text.has_value();
    } catch (const SecureStoreError &) {
        co_return false;
    }
}

QCoro::Task<> Preferences::markSwipeHintSeen()
{
    // Set before the write, so the hint stays hidden for the run even if the store fails.
    m_swipeHintSeenThisRun = true;
    try {
        co_await m_store.write(QString::fromLatin1(swipeHintKey), QStringLiteral("1"));
    } catch (const SecureStoreError &) {
    }
}

QCoro::Task<std::optional<QRectF>> Preferences::readWindowBounds()
{
    const auto text = co_await m_store.read(QString::fromLatin1(windowBoundsKey));
    co_return text ? parseBounds(*text) : std::nullopt;
}

QCoro::Task<> Preferences::writeWindowBounds(QRectF bounds)
{
    co_await m_store.write(QString::fromLatin1(windowBoundsKey), boundsText(bounds));
}

QCoro::Task<bool> Preferences::readDesktopNotices()
{
    const auto text = co_await m_store.read(QString::fromLatin1(desktopNoticesKey));
    // A missing entry compares unequal to "off" and gives true; only the exact text "off" turns
    // notices off.
    co_return text != QStringLiteral("off");
}

QCoro::Task<> Preferences::writeDesktopNotices(bool on)
{
    co_await m_store.write(QString::fromLatin1(desktopNoticesKey),
                           on ? QStringLiteral("on") : QStringLiteral("off"));
}
