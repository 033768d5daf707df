/*
 * Holds one conversation's messages, oldest first, in an AsyncValue whose loader is firstLoad, and
 * mirrors every change into a newest-first list model for the view. Each operation awaits the
 * repository, checks through a QPointer that the notifier still exists, then builds its new list
 * from current(), the list held at that moment, and stores it with amendValue. Paging state (the
 * oldest page loaded, whether older pages exist, whether one is loading) sits beside the list and
 * is announced through pagingChanged. Loading, polling, sending and deleting also ask the matchups
 * notifier to reload.
 */
#include "chat_notifier.h"

#include "data/repositories/chat_repository.h"
#include "matchups_notifier.h"
#include "message_merge.h"

#include <QPointer>

#include <algorithm>

ChatNotifier::ChatNotifier(qint64 matchupId, ChatRepository &repository, MatchupsNotifier &matchups,
                           QObject *parent)
    : QObject(parent)
    , m_matchupId(matchupId)
    , m_repository(repository)
    , m_matchups(matchups)
    , m_state([this] { return firstLoad(); }, this)
    , m_messages(this)
{
    // The view builds the conversation from the bottom up, so its rows run newest first: a new
    // message is a row in front and an older page rows at the end, and neither moves the others.
    connect(&m_state, &AsyncHolder::changed, this, [this] {
        QList<Message> rows = current();
        std::reverse(rows.begin(), rows.end());
        // The model gets the reversed copy; the held list stays oldest first.
        m_messages.setItems(rows);
    });
}

QList<Message> ChatNotifier::current() const
{
    // When the holder has no value, an empty list stands in, so a merge against it keeps just what
    // the other side brings.
    return m_state.value().value_or(QList<Message>());
}

void ChatNotifier::invalidate()
{
    // Paging goes back to page 1 with nothing older before the reload, so a loadMore during the
    // reload returns at once.
    setPaging(1, false);
    m_state.reload();
}

QCoro::Task<QList<Message>> ChatNotifier::firstLoad()
{
    // alive becomes null if the notifier is destroyed while suspended; each resume checks it
    // before touching members.
    QPointer<ChatNotifier> alive(this);
    const MessagePage page = co_await m_repository.messages(m_matchupId, 1);
    if (!alive)
        co_return QList<Message>();
    setPaging(page.currentPage, page.hasMore);
    // Marking read before asking the matchups to reload lets that reload see the cleared unread
    // count.
    co_await m_repository.markRead(m_matchupId);
    if (!alive)
        co_return QList<Message>();
    m_matchups.startReload();
    // Whatever a send or a poll added while the page was on its way stays.
    co_return MessageMerge::appendUnknown(page.messages, current());
}

QCoro::Task<> ChatNotifier::loadMore()
{
    // A second call while a page is in flight, or with no older page, does nothing, so quick
    // repeated scrolls request a page once.
    if (!m_hasMore || m_loadingMore)
        co_return;
    QPointer<ChatNotifier> alive(this);
    // Set before the await, so the guard above holds for the whole request.
    setLoadingMore(true);
    MessagePage page;
    try {
        page = co_await m_repository.messages(m_matchupId, m_oldestPage + 1);
    } catch (...) {
        // On failure the flag is cleared only if the notifier still exists, and the exception is
        // rethrown; list and paging stay as they were.
        if (alive)
            setLoadingMore(false);
        throw;
    }
    if (!alive)
        co_return;
    // Example: with pages 1 and 2 held, page 3 is asked for, and the service's currentPage and
    // hasMore become the new paging.
    setPaging(page.currentPage, page.hasMore);
    // Merged against the list held now, not the one from before the request, so a message a poll
    // or send added meanwhile stays.
    m_state.amendValue(MessageMerge::prependUnknown(page.messages, current()));
    setLoadingMore(false);
}

QCoro::Task<> ChatNotifier::poll()
{
    QPointer<ChatNotifier> alive(this);
    // Only an ApiException is swallowed; any other exception reaches the caller.
    try {
        const MessagePage page = co_await m_repository.messages(m_matchupId, 1);
        if (!alive)
            co_return;
        const QList<Message> held = current();
        QList<Message> merged = MessageMerge::appendUnknown(held, page.messages);
        // An unchanged size means nothing new came, so nothing is marked read. Example: 20 held,
        // page 1 brings 2 unknown, merged has 22 and arrived is the last 2.
        if (merged.size() == held.size())
            co_return;
        // Taken before merged is moved into the state.
        const QList<Message> arrived = merged.mid(held.size());
        m_state.amendValue(std::move(merged));
        for (const Message &message : arrived)
            if (!message.isMine)
                emit partnerWrote(message);
        // A slot of partnerWrote may have destroyed the notifier, hence the check again.
        if (!alive)
            co_return;
        co_await m_repository.markRead(m_matchupId);
        if (!alive)
            co_return;
        m_matchups.startReload();
    } catch (const ApiException &) {
        // The next poll tries again.
    }
}

QCoro::Task<> ChatNotifier::appendStored(QCoro::Task<Message> request)
{
    QPointer<ChatNotifier> alive(this);
    // A failed request throws here, before the list is touched.
    const Message stored = co_await std::move(request);
    if (!alive)
        co_return;
    // A poll may have brought the same message first; it must not show twice.
    m_state.amendValue(MessageMerge::upsert(current(), stored));
    // The conversation list can show the new last message.
    m_matchups.startReload();
}

QCoro::Task<> ChatNotifier::send(QString text)
{
    return appendStored(m_repository.send(m_matchupId, std::move(text)));
}

QCoro::Task<> ChatNotifier::sendPhoto(QString file)
{
    return appendStored(m_repository.sendPhoto(m_matchupId, std::move(file)));
}

QCoro::Task<> ChatNotifier::sendGift(QString giftKey)
{
    return appendStored(m_repository.sendGift(m_matchupId, std::move(giftKey)));
}

QCoro::Task<> ChatNotifier::react(qint64 messageId, QString reaction)
{
    QPointer<ChatNotifier> alive(this);
    const Message updated = co_await m_repository.react(messageId, std::move(reaction));
    // With no list held the answer is dropped; unlike the other operations, a reaction does not
    // reload the matchups.
    if (alive && m_state.value())
        m_state.amendValue(MessageMerge::replace(*m_state.value(), updated));
}

QCoro::Task<> ChatNotifier::deleteMessage(qint64 messageId)
{
    QPointer<ChatNotifier> alive(this);
    co_await m_repository.deleteMessage(messageId);
    if (!alive)
        co_return;
    if (m_state.value())
        m_state.amendValue(MessageMerge::without(*m_state.value(), messageId));
    m_matchups.startReload();
}

void ChatNotifier::setPaging(qint64 oldestPage, bool hasMore)
{
    m_oldestPage = oldestPage;
    m_hasMore = hasMore;
    // Emitted even when the values did not change.
    emit pagingChanged();
}

void ChatNotifier::setLoadingMore(bool running)
{
    m_loadingMore = running;
    emit pagingChanged();
}
