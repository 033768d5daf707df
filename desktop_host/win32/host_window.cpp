/*
 * Keeps the main window's title bar in step with the Windows app theme and hides the window until
 * its first frame is drawn. A native event filter sees every Windows message and re-themes the
 * window named in any colour-change message. When the engine is a QQmlApplicationEngine, each
 * created object that is a QQuickWindow is themed and cloaked straight away, and a single-shot
 * frameSwapped connection uncloaks it.
 */
#include "host_window.h"

#include "host_win32.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <windows.h>

namespace {

// Re-applies the title-bar colours when the Windows colour setting changes.
class ColourChangeFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type == "windows_generic_MSG") {
            const MSG *msg = static_cast<const MSG *>(message);
            if (msg->message == host::colorizationChanged)
                host::applyTitleBarTheme(msg->hwnd);
        }
        // Returning false lets Qt go on handling the message as usual.
        return false;
    }
};

} // namespace

void installHostWindowDuties(QQmlEngine &engine)
{
    // Static, so the filter outlives this call while Qt keeps its pointer.
    static ColourChangeFilter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
    auto *appEngine = qobject_cast<QQmlApplicationEngine *>(&engine);
    if (!appEngine)
        return;
    QObject::connect(appEngine, &QQmlApplicationEngine::objectCreated, appEngine,
                     [](QObject *object) {
                         auto *window = qobject_cast<QQuickWindow *>(object);
                         if (!window)
                             return;
                         void *hwnd = reinterpret_cast<void *>(window->winId());
                         host::applyTitleBarTheme(hwnd);
                         // The cloak stays on until the frameSwapped connection below lifts it
                         // once.
                         host::cloak(hwnd, true);
                         QObject::connect(
                             window, &QQuickWindow::frameSwapped, window,
                             [hwnd] { host::cloak(hwnd, false); }, Qt::SingleShotConnection);
                     });
}
