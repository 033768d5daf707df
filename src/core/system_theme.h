#pragma once

#include <QObject>

// Follows the operating system's light/dark setting, including a change while running:
// Windows' AppsUseLightTheme, otherwise the colour scheme Qt reports (6.5+) or the lightness
// of the platform palette.
class SystemTheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged FINAL)
public:
    explicit SystemTheme(QObject *parent = nullptr);

    bool isDark() const { return m_dark; }
    static bool readSystemDark();

    // Tests stand in for the operating system.
    void setDarkForTesting(bool dark) { update(dark); }

signals:
    void darkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update(bool dark);
    bool m_dark = false;
};
