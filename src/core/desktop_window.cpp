#include "desktop_window.h"

#include "app_icon.h"
#include "window_ops.h"

#include "logging.h"
#include <QCloseEvent>
#include <QCoreApplication>

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QStringDecoder>
#include <QSystemTrayIcon>
#include <QWindow>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

QCoro::Task<> finishedStep()
{
    co_return;
}

} // namespace

DesktopWindowService::DesktopWindowService(std::unique_ptr<SecureStore> store, QString instanceName,
                                           QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_preferences(*m_store)
    , m_instance(std::move(instanceName))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(placement::saveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { saveBounds(); });
    connect(&m_instance, &SingleInstance::argumentsReceived, this,
            [this](const QStringList &) { bringToFront(); });
}

// The window may already be gone at the end of the run; Qt drops the event filter by itself.
DesktopWindowService::~DesktopWindowService()
{
    // The icon before its menu.
    delete m_tray;
}

QCoro::Task<std::optional<int>> DesktopWindowService::initDesktopWindow(QStringList arguments)
{
    switch (co_await m_instance.ensure(std::move(arguments))) {
    case SingleInstance::Role::HandedOver:
        co_return 0;
    case SingleInstance::Role::Unreachable:
        qCCritical(lcDesktop).noquote()
            << "Вельмора уже запущена, но не ответила за 2 секунды; второе "
               "окно не открыто.";
        co_return 1;
    case SingleInstance::Role::Primary:
        break;
    }

    try {
        if (const auto saved = co_await m_preferences.readWindowBounds())
            m_savedBounds
                = placement::Rect{saved->left(), saved->top(), saved->right(), saved->bottom()};
    } catch (const std::exception &) {
        // An unreadable store is the same as nothing saved: the window is centred.
        m_savedBounds.reset();
    }
    m_closeToTray = true;
    // A window hidden to the tray is not the end of the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    initTray();
    co_return std::nullopt;
}

void DesktopWindowService::initTray()
{
    try {
        m_tray = new QSystemTrayIcon(appIcon(), this);
        m_tray->setToolTip(QString::fromUtf8(title));
        m_menu = std::make_unique<QMenu>();
        QAction *show = m_menu->addAction(QStringLiteral("Открыть Вельмору"));
        m_menu->addSeparator();
        QAction *exit = m_menu->addAction(QStringLiteral("Выйти"));
        connect(show, &QAction::triggered, this, [this] { bringToFront(); });
        connect(exit, &QAction::triggered, this, [this] { quit(); });
        m_tray->setContextMenu(m_menu.get());
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        bringToFront();
                });
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            throw std::runtime_error("в системе нет области уведомлений");
        m_tray->show();
        m_trayShown = true;
    } catch (const std::exception &e) {
        qCDebug(lcDesktop).noquote()
            << QStringLiteral("Трей недоступен: ") + QString::fromUtf8(e.what());
    }
}

QCoro::Task<> DesktopWindowService::attachWindow(QWindow *window)
{
    m_window = window;
    window->setMinimumSize(QSize(placement::minWidth, placement::minHeight));
    window->setTitle(QString::fromUtf8(title));
    window->setIcon(appIcon());
    window->installEventFilter(this);

    // First show: the first size, centred, shown and focused, then the saved place.
    window->resize(placement::firstWidth, placement::firstHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->setFramePosition(area.center()
                                 - QPoint(placement::firstWidth / 2, placement::firstHeight / 2));
    }
    window->show();
    window->requestActivate();
    co_await runRestore(m_savedBounds);

    // Only now: the placement's own moves are not the user's.
    for (auto signal :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, signal, this, &DesktopWindowService::scheduleSaveBounds);
}

QCoro::Task<> DesktopWindowService::runRestore(std::optional<placement::Rect> saved)
{
    const auto ops = windowOpsFor(m_window);
    if (!ops)
        co_return;
    placement::RestoreSequence sequence(*ops, saved);
    while (const auto pause = sequence.step()) {
        QPointer<QWindow> window = m_window;
        co_await QCoro::sleepFor(std::chrono::milliseconds(*pause));
        if (!window)
            co_return;
    }
}

void DesktopWindowService::bringToFront()
{
    if (!m_window)
        return;
    if (m_window->windowStates() & Qt::WindowMinimized)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    if (const auto ops = windowOpsFor(m_window)) {
        const auto bounds = ops->bounds();
        if (!bounds || !placement::onScreen(*ops, *bounds))
            placement::centreOnPrimary(*ops);
    }
}

bool DesktopWindowService::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_closeToTray) {
        event->ignore();
        if (m_trayShown) {
            m_window->hide();
        } else {
            // Hidden without a tray icon, the program could not be ended any more. Quitting
            // closes this very window, so it waits until this close request is handled.
            QMetaObject::invokeMethod(this, &DesktopWindowService::quit, Qt::QueuedConnection);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DesktopWindowService::scheduleSaveBounds()
{
    // Restarting replaces the pending save: only the last of a burst of moves is written.
    m_saveTimer.start();
}

QCoro::Task<> DesktopWindowService::saveBounds()
{
    QPointer<DesktopWindowService> self = this;
    const auto finished = qScopeGuard([self] {
        if (self)
            emit self->boundsSaveFinished();
    });
    // A minimised or hidden window keeps the remembered place.
    if (!m_window || !m_window->isVisible() || (m_window->windowStates() & Qt::WindowMinimized))
        co_return;
    const auto ops = windowOpsFor(m_window);
    if (!ops)
        co_return;
    const auto bounds = placement::boundsToSave(*ops);
    if (!bounds)
        co_return;
    try {
        co_await m_preferences.writeWindowBounds(
            QRectF(QPointF(bounds->left, bounds->top), QPointF(bounds->right, bounds->bottom)));
    } catch (const std::exception &) {
        // Not worth a message: the next move tries again.
    }
}

QCoro::Task<> DesktopWindowService::attempt(const Step &step, std::chrono::milliseconds limit)
{
    struct Wait
    {
        QTimer timer;
        bool finished = false;
    };
    auto wait = std::make_shared<Wait>();
    wait->timer.setSingleShot(true);
    wait->timer.setTimerType(Qt::PreciseTimer);
    // The step runs on its own; when it ends early it cuts the wait short.
    [](Step step, std::weak_ptr<Wait> watcher) -> QCoro::Task<> {
        try {
            co_await step();
        } catch (...) {
        }
        if (const auto wait = watcher.lock()) {
            wait->finished = true;
            wait->timer.start(0);
        }
    }(step, wait);
    if (wait->finished)
        co_return;
    wait->timer.start(limit);
    co_await &wait->timer;
}

QCoro::Task<> DesktopWindowService::quit()
{
    // Each step is a named function object: the steps outlive every wait on them.
    QPointer<DesktopWindowService> self = this;
    const std::vector<Step> steps{
        [self] {
            if (self && self->m_tray)
                self->m_tray->hide();
            return finishedStep();
        },
        [self] {
            if (self)
                self->m_closeToTray = false;
            return finishedStep();
        },
        [self] {
            if (self && self->m_window)
                self->m_window->close();
            return finishedStep();
        },
    };
    for (const Step &step : steps)
        co_await attempt(step, quitStepTime);
    QCoreApplication::exit(0);
}

QStringList startArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(QByteArrayView(argv[i]));
        arguments.append(utf8.hasError() ? QString() : text);
    }
    return arguments;
}
