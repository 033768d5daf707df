#include "news_watcher.h"

#include "async_value.h"
#include "session_notifier.h"

#include "core/api_exception.h"
#include "core/preferences.h"
#include "core/push.h"
#include "data/repositories/chat_repository.h"
#include "data/repositories/likes_repository.h"
#include "models/notice_texts.h"

NewsWatcher::NewsWatcher(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
    setInterval(defaultInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
    connect(&m_parts.session, &SessionNotifier::stateChanged, this, &NewsWatcher::sessionChanged);
    sessionChanged();
    readPreference();
}

NewsWatcher::~NewsWatcher() = default;

QCoro::Task<> NewsWatcher::readPreference()
{
    QPointer<NewsWatcher> alive(this);
    bool on = true;
    try {
        on = co_await m_parts.preferences.readDesktopNotices();
    } catch (const SecureStoreError &) {
        // An unreadable store keeps the default.
    }
    if (!alive)
        co_return;
    m_preferenceRead = true;
    // A choice made meanwhile is newer than the stored one.
    if (!m_userChose && on != m_enabled) {
        m_enabled = on;
        emit enabledChanged();
    }
    update();
}

void NewsWatcher::setEnabled(bool on)
{
    m_userChose = true;
    if (on == m_enabled)
        return;
    m_enabled = on;
    emit enabledChanged();
    update();
    [](Preferences &preferences, bool on) -> QCoro::Task<> {
        try {
            co_await preferences.writeDesktopNotices(on);
        } catch (const SecureStoreError &) {
            // The choice holds for this run; the next start reads the stored one.
        }
    }(m_parts.preferences, on);
}

void NewsWatcher::setWindow(QWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (window) {
        connect(window, &QWindow::visibleChanged, this, [this] { update(); });
        connect(window, &QWindow::activeChanged, this, [this] { update(); });
        connect(window, &QWindow::windowStateChanged, this, [this] { update(); });
        connect(window, &QObject::destroyed, this, [this] { update(); });
    }
    update();
}

void NewsWatcher::setInterval(std::chrono::milliseconds interval)
{
    // A long interval may come a little late: the system can then wake the program less often.
    m_timer.setTimerType(interval >= std::chrono::seconds(10) ? Qt::VeryCoarseTimer
                                                              : Qt::CoarseTimer);
    m_timer.setInterval(interval);
}

void NewsWatcher::sessionChanged()
{
    const std::optional<Me> &me = m_parts.session.me();
    const qint64 account = me ? me->id : 0;
    if (account == m_accountId)
        return;
    if (m_accountId != 0) {
        // Signed out, or another account: what was shown belonged to the one before.
        m_ids.clear();
        m_parts.push.clearNotifications();
    }
    m_accountId = account;
    update(true);
}

bool NewsWatcher::inFront() const
{
    return m_window && m_window->isVisible() && !(m_window->windowStates() & Qt::WindowMinimized)
           && m_window->isActive();
}

void NewsWatcher::update(bool restart)
{
    const bool watch = m_enabled && m_preferenceRead && m_window && !inFront() && m_accountId != 0
                       && m_parts.push.isAvailable();
    if (watch == m_watching && !(watch && restart))
        return;
    // A look under way belongs to the time that ends here.
    ++m_generation;
    m_checking = false;
    const bool changed = watch != m_watching;
    m_watching = watch;
    if (watch) {
        m_unread.reset();
        m_likesTotal.reset();
        m_lastMatchups = {};
        m_lastLikes = {};
        m_timer.start();
        check();
    } else {
        m_timer.stop();
        m_unseenLikes = 0;
        if (inFront())
            refreshStale();
    }
    if (changed)
        emit watchingChanged();
}

QCoro::Task<> NewsWatcher::check()
{
    if (!m_watching || m_checking)
        co_return;
    m_checking = true;
    const quint64 generation = m_generation;
    QPointer<NewsWatcher> alive(this);
    // One after the other, on one connection: 30 s apart the service has closed the last look's
    // connections, and opening one costs more than waiting for two small answers in turn. A
    // part that fails is silent and asked again at the next tick; one that did not change since
    // the last look is not read again.
    std::optional<Revalidated<QList<Matchup>>> matchups;
    std::optional<Revalidated<PeopleList>> likes;
    try {
        matchups = co_await m_parts.chats.matchupsIfChanged(m_lastMatchups);
    } catch (const ApiException &) {
    } catch (const UnreadableAnswer &) {
    }
    if (!alive || generation != m_generation)
        co_return;
    try {
        likes = co_await m_parts.likes.likesIfChanged(m_lastLikes);
    } catch (const ApiException &) {
    } catch (const UnreadableAnswer &) {
    }
    if (!alive || generation != m_generation)
        co_return;
    m_checking = false;
    if (matchups) {
        m_lastMatchups = std::move(matchups->last);
        if (matchups->value)
            takeMatchups(*matchups->value);
    }
    if (likes) {
        m_lastLikes = std::move(likes->last);
        if (likes->value)
            takeLikes(*likes->value);
    }
    emit checked();
}

void NewsWatcher::takeMatchups(const QList<Matchup> &matchups)
{
    QHash<qint64, qint64> unread;
    unread.reserve(matchups.size());
    for (const Matchup &matchup : matchups) {
        unread.insert(matchup.id, matchup.unreadCount);
        if (!m_unread)
            continue;
        const auto known = m_unread->constFind(matchup.id);
        const QString route = QStringLiteral("/chat/") + QString::number(matchup.id);
        if (known == m_unread->cend())
            show(route, NoticeTexts::matchTitle(matchup), NoticeTexts::matchBody(matchup));
        else if (matchup.unreadCount > *known)
            show(route, NoticeTexts::messageTitle(matchup), NoticeTexts::messageBody(matchup));
    }
    m_unread = std::move(unread);
    if (AsyncValue<QList<Matchup>> *holder
        = m_parts.matchupsHolder ? m_parts.matchupsHolder() : nullptr) {
        if (holder->hasValue() && !holder->isStale() && *holder->value() != matchups)
            holder->markStale();
    }
}

void NewsWatcher::takeLikes(const PeopleList &likes)
{
    if (m_likesTotal && likes.total > *m_likesTotal) {
        m_unseenLikes += likes.total - *m_likesTotal;
        show(QStringLiteral("/likes"), NoticeTexts::likesTitle(m_unseenLikes),
             NoticeTexts::likesBody());
    }
    m_likesTotal = likes.total;
    if (AsyncValue<PeopleList> *holder = m_parts.likesHolder ? m_parts.likesHolder() : nullptr) {
        if (holder->hasValue() && !holder->isStale() && *holder->value() != likes)
            holder->markStale();
    }
}

void NewsWatcher::show(const QString &route, const QString &title, const QString &body)
{
    auto id = m_ids.constFind(route);
    if (id == m_ids.cend())
        id = m_ids.insert(route, int(m_ids.size()) + 1);
    m_parts.push.notify(*id, title, body, route);
}

void NewsWatcher::refreshStale()
{
    // Hiding a window leaves its screens visible to Qt, so they do not notice coming back:
    // what went stale meanwhile is fetched here, its old value shown until then.
    AsyncHolder *holders[] = {m_parts.matchupsHolder ? m_parts.matchupsHolder() : nullptr,
                              m_parts.likesHolder ? m_parts.likesHolder() : nullptr};
    for (AsyncHolder *holder : holders) {
        if (holder && holder->isStale())
            holder->refreshIfDue();
    }
}
