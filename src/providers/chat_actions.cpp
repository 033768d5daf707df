/*
 * Runs chat-screen operations that reach beyond one conversation, using the repositories,
 * notifiers and factories given as Parts. Unmatch and block call the service, then await the
 * matchups reload and rethrow its error, so a failed reload reaches the caller too; a block also
 * reports the change through blocksChanged and reloads the deck. Per-conversation work goes to the
 * ChatNotifier from chatFor, and the screen-facing variants wrap it in attempt or askThenAttempt
 * to yield an Outcome. Coroutines check a QPointer to themselves before touching members after an
 * await.
 */
#include "chat_actions.h"

#include "core/next_signal.h"
#include "data/repositories/chat_repository.h"
#include "data/repositories/moderation_repository.h"
#include "providers/async_value.h"
#include "providers/chat_notifier.h"
#include "providers/deck_notifier.h"
#include "providers/matchups_notifier.h"
#include "providers/person_flows.h"

ChatActions::ChatActions(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
    // Any change of the matchups holder, loading and errors included, is forwarded as
    // matchupsChanged.
    connect(m_parts.matchups.stateHolder(), &AsyncHolder::changed, this,
            &ChatActions::matchupsChanged);
}

std::optional<Matchup> ChatActions::matchup(qint64 matchupId) const
{
    // Only the list as held now is searched; before anything has loaded the answer is nothing.
    const auto &list = m_parts.matchups.state().value();
    if (!list)
        return std::nullopt;
    for (const Matchup &m : *list) {
        if (m.id == matchupId)
            return m;
    }
    return std::nullopt;
}

void ChatActions::rethrowReloadFailure() const
{
    const AsyncHolder *state = m_parts.matchups.stateHolder();
    // Only an error status with a stored exception is rethrown; a successful reload returns
    // normally.
    if (state->hasError() && state->error())
        std::rethrow_exception(state->error());
}

QCoro::Task<> ChatActions::unmatch(qint64 matchupId)
{
    QPointer<ChatActions> self(this);
    co_await m_parts.chats.unmatch(matchupId);
    // If this object is gone after the service call, the reload is skipped even though the unmatch
    // already took effect on the service.
    if (!self)
        co_return;
    co_await m_parts.matchups.reload();
    if (self)
        rethrowReloadFailure();
}

QCoro::Task<> ChatActions::block(qint64 userId)
{
    QPointer<ChatActions> self(this);
    co_await m_parts.moderation.block(userId);
    if (!self)
        co_return;
    if (m_parts.blocksChanged)
        m_parts.blocksChanged();
    co_await m_parts.matchups.reload();
    if (!self)
        co_return;
    // A failed reload throws here, so the deck is not reloaded in that case.
    rethrowReloadFailure();
    // The deck is fetched anew without the blocked person.
    m_parts.deck.reload();
}

QCoro::Task<> ChatActions::report(std::optional<QString> description, QString reason, qint64 userId)
{
    co_await m_parts.moderation.report(std::move(description), std::move(reason), userId);
}

QCoro::Task<std::optional<QList<Gift>>> ChatActions::gifts()
{
    QPointer<ChatActions> self(this);
    AsyncValue<QList<Gift>> *catalogue = m_parts.gifts();
    QPointer<AsyncHolder> holder(catalogue);
    // A catalogue that failed is asked for once more now, rather than waiting for its retry.
    if (holder->hasError())
        holder->invalidate();
    // Waits while loading, or while refreshing without a value yet; a refresh over an existing
    // catalogue does not block, and the catalogue as it is now is returned.
    while (holder && (holder->isLoading() || (holder->isRefreshing() && !holder->hasValue())))
        co_await NextSignal(holder.data(), &AsyncHolder::changed);
    // This object or the catalogue destroyed during the wait, or a catalogue that ended in error
    // without a value, gives nothing.
    if (!self || !holder || !catalogue->value())
        co_return std::nullopt;
    co_return *catalogue->value();
}

QCoro::Task<Outcome> ChatActions::loadOlder(qint64 matchupId)
{
    return attempt(chat(matchupId)->loadMore());
}

QCoro::Task<Outcome> ChatActions::send(qint64 matchupId, QString text)
{
    // A QPointer because the conversation may be destroyed while sending; its draft is then left
    // untouched.
    QPointer<ChatNotifier> conversation = chat(matchupId);
    QCoro::Task<> sending = conversation->send(text);
    const Outcome outcome = co_await attempt(std::move(sending));
    // The draft is compared trimmed, so a draft of "hi " with text "hi" is still cleared, while a
    // draft with more typed after it stays.
    if (outcome.isDone() && conversation && conversation->draft().trimmed() == text)
        conversation->setDraft(QString());
    co_return outcome;
}

QCoro::Task<PickResult> ChatActions::pickPhoto(Ask<QString> source)
{
    QPointer<ChatActions> self(this);
    const std::optional<QString> from = co_await source();
    if (!self || !from)
        co_return PickResult{};
    const auto request
        = ImagePicker::forUpload(*from == QLatin1String("camera") ? ImagePicker::Source::Camera
                                                                  : ImagePicker::Source::Gallery,
                                 1);
    co_return co_await m_parts.picker.pick(request);
}

QCoro::Task<Outcome> ChatActions::sendPhoto(qint64 matchupId, PickedImage photo)
{
    QCoro::Task<> sending = chat(matchupId)->sendPhoto(photo.path());
    co_return co_await attempt(std::move(sending));
}

QCoro::Task<Outcome> ChatActions::sendGift(qint64 matchupId, Ask<QString> gift)
{
    QPointer<ChatActions> self(this);
    const std::optional<QString> key = co_await gift();
    // A dismissed prompt, an empty key, or this object gone meanwhile all end as dismissed with
    // nothing sent.
    if (!self || !key || key->isEmpty())
        co_return Outcome::dismissed();
    QCoro::Task<> sending = chat(matchupId)->sendGift(*key);
    co_return co_await attempt(std::move(sending));
}

QCoro::Task<Outcome> ChatActions::react(qint64 matchupId, qint64 messageId, Ask<QString> reaction)
{
    QPointer<ChatActions> self(this);
    const std::optional<QString> emoji = co_await reaction();
    if (!self || !emoji || emoji->isEmpty())
        co_return Outcome::dismissed();
    QCoro::Task<> reacting = chat(matchupId)->react(messageId, *emoji);
    co_return co_await attempt(std::move(reacting));
}

QCoro::Task<Outcome> ChatActions::deleteMessage(qint64 matchupId, qint64 messageId,
                                                Ask<bool> confirm)
{
    return askThenAttempt<bool>(this, std::move(confirm), [this, matchupId, messageId](bool) {
        return chat(matchupId)->deleteMessage(messageId);
    });
}

QCoro::Task<Outcome> ChatActions::unmatch(qint64 matchupId, Ask<bool> confirm)
{
    return askThenAttempt<bool>(
        this, std::move(confirm), [this, matchupId](bool) { return unmatch(matchupId); },
        QStringLiteral("Пара удалена"));
}

QCoro::Task<Outcome> ChatActions::blockPartner(Ask<bool> confirm, qint64 userId)
{
    // The screen closes after: nothing to say.
    return PersonFlows::block(
        this, std::move(confirm), [this, userId] { return block(userId); }, QString());
}

QCoro::Task<Outcome> ChatActions::reportPartner(Ask<QVariantMap> sheet, qint64 userId)
{
    // The sheet's choice supplies the optional description and the reason for the report.
    return PersonFlows::report(this, std::move(sheet), [this, userId](const ReportChoice &choice) {
        return report(choice.description, choice.reason, userId);
    });
}
