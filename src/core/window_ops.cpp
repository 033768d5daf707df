/*
 * Chooses the placement backend for a window: native calls on its handle on Windows, and elsewhere
 * QtOps, which maps Qt's frame geometry and screen list onto the placement interface. QRect is
 * inclusive at its right and bottom while placement edges are exclusive, so QtOps converts with
 * left + width and right - 1.
 */
#include "window_ops.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#ifdef Q_OS_WIN
#include "win32/win32_ops.h"
#endif

namespace {

#ifndef Q_OS_WIN
// Qt's own view of the window: frame geometry (the outer rectangle) and the screens' areas.
class QtOps : public placement::WindowOps
{
public:
    explicit QtOps(QWindow *window)
        : m_window(window)
    {}

    std::optional<placement::Rect> bounds() const override
    {
        if (!m_window)
            return std::nullopt;
        const QRect frame = m_window->frameGeometry();
        // left + width gives the exclusive right edge, one more than QRect::right(); left 100 and
        // width 800 give right 900.
        return placement::Rect{double(frame.left()), double(frame.top()),
                               double(frame.left() + frame.width()),
                               double(frame.top() + frame.height())};
    }
    bool touchesMonitor(const placement::Edges &e) const override
    {
        // An empty or inverted rectangle touches no screen.
        if (e.right <= e.left || e.bottom <= e.top)
            return false;
        // Exclusive edges become inclusive corners, so edges 0 to 1920 cover pixels 0 to 1919 and
        // miss a screen that starts at x 1920.
        const QRect rect(QPoint(int(e.left), int(e.top)),
                         QPoint(int(e.right) - 1, int(e.bottom) - 1));
        const auto screens = QGuiApplication::screens();
        for (const QScreen *screen : screens) {
            if (screen->geometry().intersects(rect))
                return true;
        }
        return false;
    }
    std::optional<placement::Rect> primaryWorkArea() const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return std::nullopt;
        const QRect area = screen->availableGeometry();
        return placement::Rect{double(area.left()), double(area.top()),
                               double(area.left() + area.width()),
                               double(area.top() + area.height())};
    }
    void move(int x, int y) override
    {
        if (m_window)
            m_window->setFramePosition(QPoint(x, y));
    }
    void place(const placement::Placement &p) override
    {
        if (!m_window)
            return;
        // The outer size includes the frame; the window keeps to its size limits, as a window
        // manager would make it.
        const QMargins frame = m_window->frameMargins();
        // Taking off the frame margins turns the outer size into the client size that setGeometry
        // takes; 1000 wide with 8-pixel side frames asks for 984, then clamped to the size limits.
        const QSize inner
            = QSize(p.width - frame.left() - frame.right(), p.height - frame.top() - frame.bottom())
                  .expandedTo(m_window->minimumSize())
                  .boundedTo(m_window->maximumSize());
        // setGeometry places the client area, so the origin moves in by the frame's left and top
        // margins.
        m_window->setGeometry(QRect(QPoint(p.x + frame.left(), p.y + frame.top()), inner));
    }

private:
    QPointer<QWindow> m_window;
};
#endif

} // namespace

std::unique_ptr<placement::WindowOps> windowOpsFor(QWindow *window)
{
    if (!window)
        return nullptr;
#ifdef Q_OS_WIN
    // The Windows ops need the native handle, so a window that has none yet gives nothing.
    if (!window->handle())
        return nullptr;
    return std::make_unique<Win32Ops>(reinterpret_cast<void *>(window->winId()));
#else
    return std::make_unique<QtOps>(window);
#endif
}
