#pragma once

#include "preferences.h"
#include "single_instance.h"
#include "window_placement.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;
#include <QWindow>

// Makes the client a resident desktop program: one instance, the window back where the user
// left it (or centred on the primary screen), closing hides it to the tray, and only the tray's
// "Выйти" ends the program.
class DesktopWindowService : public QObject
{
    Q_OBJECT
public:
    static constexpr auto title = "Вельмора";
    static constexpr std::chrono::milliseconds quitStepTime{2000};

    using Step = std::function<QCoro::Task<>()>;

    DesktopWindowService(std::unique_ptr<SecureStore> store,
                         QString instanceName = QString::fromLatin1(SingleInstance::defaultName),
                         QObject *parent = nullptr);
    ~DesktopWindowService() override;

    // The start's first step. In a second start the arguments go to the running instance and
    // the result is the exit code this process ends with; nothing in the one instance, which
    // then has its tray and waits for its window (attachWindow).
    QCoro::Task<std::optional<int>> initDesktopWindow(QStringList arguments);

    // Takes over the main window once it exists: size limits, title, close-to-tray, the first
    // show and the placement. Returns when the window is placed.
    QCoro::Task<> attachWindow(QWindow *window);

    // Brings the window back from the tray or the task bar and makes sure it is on a screen.
    void bringToFront();

    // Removes the tray icon, lifts close-to-tray, closes the window, ends the run with 0.
    QCoro::Task<> quit();

    // Runs `step` and waits for it at most `limit`; errors and hung steps are given up on.
    static QCoro::Task<> attempt(const Step &step, std::chrono::milliseconds limit);

    // How long the window must rest before its bounds are written (a drag moves it many times).
    void setSaveDelay(std::chrono::milliseconds delay) { m_saveTimer.setInterval(delay); }

    QWindow *window() const { return m_window; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    QMenu *trayMenu() const { return m_menu.get(); }
    bool hasTray() const { return m_trayShown; }
    SingleInstance &singleInstance() { return m_instance; }

signals:
    // A saved bounds write has finished (or failed silently).
    void boundsSaveFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initTray();
    void scheduleSaveBounds();
    QCoro::Task<> saveBounds();
    QCoro::Task<> runRestore(std::optional<placement::Rect> saved);

    std::unique_ptr<SecureStore> m_store;
    Preferences m_preferences;
    SingleInstance m_instance;
    std::optional<placement::Rect> m_savedBounds;
    QPointer<QWindow> m_window;
    QSystemTrayIcon *m_tray = nullptr;
    std::unique_ptr<QMenu> m_menu;
    bool m_trayShown = false;
    bool m_closeToTray = false;
    QTimer m_saveTimer;
};

// The start arguments without the program name, each read as UTF-8; one that is not valid UTF-8
// becomes an empty string rather than a guess.
QStringList startArguments(int argc, char **argv);
