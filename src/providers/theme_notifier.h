#pragma once

#include "core/preferences.h"
#include "core/theme.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class SystemTheme;

// The chosen theme mode (follow the system, light, dark), kept in the preferences, and the
// palette that results from it right now.
class ThemeNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool dark READ isDark NOTIFY paletteChanged FINAL)
    Q_PROPERTY(ThemePalette palette READ palette NOTIFY paletteChanged FINAL)
    Q_PROPERTY(ThemePalette light READ light CONSTANT FINAL)
    Q_PROPERTY(ThemePalette darkPalette READ darkPalette CONSTANT FINAL)

public:
    enum Mode {
        System = int(ThemeMode::System),
        Light = int(ThemeMode::Light),
        Dark = int(ThemeMode::Dark)
    };
    Q_ENUM(Mode)

    // Starts following the system and reads the stored mode right after creation.
    ThemeNotifier(Preferences &preferences, SystemTheme &system, QObject *parent = nullptr);

    Mode mode() const { return Mode(m_mode); }
    ThemeMode themeMode() const { return m_mode; }
    bool isDark() const;
    ThemePalette palette() const { return isDark() ? m_dark : m_light; }
    ThemePalette light() const { return m_light; }
    ThemePalette darkPalette() const { return m_dark; }

    // Applies at once, then stores; a store failure reaches the caller.
    QCoro::Task<> select(ThemeMode mode);
    // `darkOnScreen` is what is shown now: dark gives light, light gives dark.
    QCoro::Task<> toggle(bool darkOnScreen);

    Q_INVOKABLE void selectMode(Mode mode);
    Q_INVOKABLE void toggleMode();

signals:
    void modeChanged();
    void paletteChanged();

private:
    QCoro::Task<> restore();
    void setMode(ThemeMode mode);

    Preferences &m_preferences;
    SystemTheme &m_system;
    ThemeMode m_mode = ThemeMode::System;
    bool m_chosen = false; // a choice made before the stored one arrives wins
    ThemePalette m_light = buildTheme(false);
    ThemePalette m_dark = buildTheme(true);
};
