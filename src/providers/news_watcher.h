#pragma once

#include "core/last_answer.h"

#include "models/chat.h"
#include "models/deck.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class AsyncHolder;
class ChatRepository;
class LikesRepository;
class Preferences;
class Push;
class SessionNotifier;
template<typename T>
class AsyncValue;

// Tells the user what happens while the window is out of sight. While someone is signed in and
// the window is hidden, minimised or behind other windows, it looks at the conversations and
// the likes every 30 seconds, as the screens would, and shows a notification for a new match,
// for new messages in a conversation (one notification per conversation, replaced as more come)
// and for new likes; a click opens the conversation or the likes tab. The first look of each
// such time only records what is there. It also marks the holders whose value it found out of
// date stale, and fetches them again when the window is back in front.
class NewsWatcher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    // The settings' "Уведомления на компьютере".
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged FINAL)

public:
    static constexpr std::chrono::milliseconds defaultInterval{30000};

    struct Parts
    {
        ChatRepository &chats;
        LikesRepository &likes;
        SessionNotifier &session;
        Preferences &preferences;
        Push &push;
        // The holders that show the conversations and the likes, when they have been made;
        // nothing is made for the watcher's sake.
        std::function<AsyncValue<QList<Matchup>> *()> matchupsHolder;
        std::function<AsyncValue<PeopleList> *()> likesHolder;
    };

    explicit NewsWatcher(Parts parts, QObject *parent = nullptr);
    ~NewsWatcher() override;

    // On unless the user turned it off; read from the preferences right after creation.
    bool isEnabled() const { return m_enabled; }
    // Kept in the preferences; off stops the watching at once, a look under way included.
    void setEnabled(bool on);
    // The main window: whether it is in front decides when to watch.
    void setWindow(QWindow *window);
    void setInterval(std::chrono::milliseconds interval);
    bool isWatching() const { return m_watching; }

    // One look at the service now (the timer's tick). Does nothing while not watching or while
    // a look is under way; never fails.
    QCoro::Task<> check();

signals:
    void enabledChanged();
    void watchingChanged();
    // A look has ended, with news, without, or failed.
    void checked();

private:
    QCoro::Task<> readPreference();
    void sessionChanged();
    bool inFront() const;
    // Starts or stops watching as the state asks; `restart` takes a new first look.
    void update(bool restart = false);
    void takeMatchups(const QList<Matchup> &matchups);
    void takeLikes(const PeopleList &likes);
    void show(const QString &route, const QString &title, const QString &body);
    void refreshStale();

    Parts m_parts;
    QPointer<QWindow> m_window;
    QTimer m_timer;
    bool m_enabled = true;
    bool m_preferenceRead = false;
    bool m_userChose = false;
    bool m_watching = false;
    bool m_checking = false;
    quint64 m_generation = 0;
    qint64 m_accountId = 0;
    // What the last look saw: the unread count per conversation, the likes total. Nothing
    // before the first look of a watching time.
    std::optional<QHash<qint64, qint64>> m_unread;
    std::optional<qint64> m_likesTotal;
    // The last answers, asked with again: an unchanged one is neither sent in full nor read.
    LastAnswer m_lastMatchups;
    LastAnswer m_lastLikes;
    // New likes since the user last had the window in front.
    qint64 m_unseenLikes = 0;
    // The notification id of each route, so that one route always replaces its own.
    QHash<QString, int> m_ids;
};
