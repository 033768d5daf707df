/*
 * Drives one conversation screen, whose ChatNotifier comes from ChatActions by matchup id. Each
 * change of actions, id, interval or sight, and component completion, calls followChat. followChat
 * rewires the paging and arrival connections and starts or stops the poll timer. followPartner
 * reads the matchup's partner from the actions and updates the header properties and the message
 * list's partner name. It runs on an id or actions change and on each matchupsChanged. The header
 * menu's actions ask a ModalRequest, pass its answer to ChatActions, and turn the Outcome into a
 * toast or a closeRequested.
 */
#include "chat_controller.h"

#include "core/follow.h"
#include "models/chat_texts.h"
#include "providers/async_value.h"
#include "providers/chat_actions.h"
#include "providers/chat_notifier.h"
#include "providers/message_list_model.h"
#include "widgets/modal_request.h"

#include <QCoroTask>

ChatController::ChatController(QObject *parent)
    : QObject(parent)
{
    // The default poll is every 5000 ms; setPollInterval can change it, but only to a positive
    // value.
    m_pollTimer.setInterval(5000);
    // Each tick starts a poll without waiting for the one before.
    connect(&m_pollTimer, &QTimer::timeout, this, &ChatController::poll);
}

void ChatController::setActions(ChatActions *actions)
{
    // The new actions' matchupsChanged re-reads the partner; a false return from follow ends the
    // setter without signals.
    if (!follow(m_actions, actions, this, &ChatActions::matchupsChanged,
                &ChatController::followPartner))
        return;
    // followChat runs first, so the connections and the timer already match the new conversation
    // when conversationChanged is emitted.
    followChat();
    emit actionsChanged();
    emit conversationChanged();
    followPartner();
}

void ChatController::setMatchupId(qint64 id)
{
    if (m_matchupId == id)
        return;
    m_matchupId = id;
    followChat();
    emit matchupIdChanged();
    emit conversationChanged();
    // followPartner runs last, because it sets the partner name on the new conversation's
    // messages().
    followPartner();
}

void ChatController::setPollInterval(int ms)
{
    // Zero or negative intervals are ignored.
    if (ms == m_pollTimer.interval() || ms <= 0)
        return;
    m_pollTimer.setInterval(ms);
    // followChat starts the timer again when it should run, so the new interval takes effect.
    followChat();
    emit pollIntervalChanged();
}

void ChatController::setInSight(bool inSight)
{
    if (m_inSight == inSight)
        return;
    m_inSight = inSight;
    followChat();
    // Back in sight: what came meanwhile is shown (and read) at once, not at the next tick.
    if (m_inSight && m_pollTimer.isActive())
        poll();
    emit inSightChanged();
}

void ChatController::componentComplete()
{
    // Until this point followChat keeps the timer stopped, so the property assignments of the QML
    // declaration do not start polling.
    m_complete = true;
    followChat();
}

bool ChatController::loadingMore() const
{
    ChatNotifier *c = conversation();
    return c && c->isLoadingMore();
}

void ChatController::followChat()
{
    // Old connections are dropped first, so after a switch the previous notifier's signals no
    // longer reach this object.
    disconnect(m_pagingConnection);
    disconnect(m_arrivalConnection);
    if (ChatNotifier *c = conversation()) {
        m_pagingConnection
            = connect(c, &ChatNotifier::pagingChanged, this, &ChatController::loadingMoreChanged);
        // What the partner writes while the conversation is open is said to a screen reader.
        m_arrivalConnection
            = connect(c, &ChatNotifier::partnerWrote, this, [this](const Message &message) {
                  // The partner's name is read when the message arrives, so it is empty until
                  // followPartner has found the partner.
                  emit partnerWrote(
                      ChatTexts::spokenName(message, m_partner ? m_partner->name : QString()));
              });
    }
    // The first tick comes one interval after opening; the first load is the conversation's own.
    if (m_complete && m_inSight && conversation())
        m_pollTimer.start();
    else
        m_pollTimer.stop();
}

ChatNotifier *ChatController::conversation() const
{
    // Ids of zero or below count as none: a QML matchupId of 0 gives no conversation, no state and
    // no messages.
    return m_actions && m_matchupId > 0 ? m_actions->chat(m_matchupId) : nullptr;
}

AsyncHolder *ChatController::state() const
{
    ChatNotifier *c = conversation();
    return c ? c->stateHolder() : nullptr;
}

MessageListModel *ChatController::messages() const
{
    ChatNotifier *c = conversation();
    return c ? c->messages() : nullptr;
}

void ChatController::followPartner()
{
    // The partner stays empty unless actions are set, the id is positive and the actions know the
    // matchup.
    std::optional<UserCard> partner;
    if (m_actions && m_matchupId > 0) {
        if (const auto matchup = m_actions->matchup(m_matchupId))
            partner = matchup->partner;
    }
    // The partner's messages are read out with the partner's name.
    if (MessageListModel *rows = messages())
        rows->setPartnerName(partner ? partner->name : QString());
    // Optional comparison checks presence and then UserCard equality, so partnerChanged fires only
    // on a difference.
    if (partner == m_partner)
        return;
    m_partner = partner;
    emit partnerChanged();
}

QString ChatController::title() const
{
    // Without a partner the header shows the generic title.
    return m_partner ? m_partner->name : QStringLiteral("Переписка");
}

QString ChatController::partnerPhotoUrl() const
{
    return m_partner ? m_partner->primaryPhotoUrl().value_or(QString()) : QString();
}

bool ChatController::partnerOnline() const
{
    return m_partner && m_partner->isOnline;
}

QString ChatController::lastSeen() const
{
    return m_partner ? m_partner->lastSeenLabel.value_or(QString()) : QString();
}

QString ChatController::unmatchQuestion() const
{
    // A partner named Анна gives "Расстаться с Анна?"; no partner gives an empty string.
    return m_partner ? QStringLiteral("Расстаться с ") + m_partner->name + QStringLiteral("?")
                     : QString();
}

QString ChatController::blockQuestion() const
{
    return m_partner ? QStringLiteral("Заблокировать ") + m_partner->name + QStringLiteral("?")
                     : QString();
}

void ChatController::show(const Outcome &outcome)
{
    // An outcome without a message shows nothing; the toast's error flag follows isFailed.
    if (outcome.hasMessage())
        emit toast(outcome.message, outcome.isFailed());
}

void ChatController::loadMore()
{
    // A failure is not shown: scrolling up again tries again.
    if (conversation())
        QCoro::connect(m_actions->loadOlder(m_matchupId), this, [](const Outcome &) {});
}

void ChatController::poll()
{
    // The poll's result is discarded here.
    if (ChatNotifier *c = conversation())
        QCoro::connect(c->poll(), this, [] {});
}

void ChatController::retry()
{
    if (ChatNotifier *c = conversation())
        c->invalidate();
}

void ChatController::report()
{
    // A report needs a partner, the report sheet and actions. The sheet's QVariantMap answer is
    // passed with the partner's id.
    if (m_partner && m_reportSheet && m_actions)
        QCoro::connect(
            m_actions->reportPartner(m_reportSheet->asking<QVariantMap>(), m_partner->id), this,
            [this](const Outcome &outcome) { show(outcome); });
}

void ChatController::unmatch()
{
    if (!m_partner || !m_unmatchConfirm || !m_actions)
        return;
    QCoro::connect(m_actions->unmatch(m_matchupId, m_unmatchConfirm->asking<bool>()), this,
                   [this](const Outcome &outcome) {
                       // A finished unmatch closes the screen and hands its message on for the
                       // screen below; any other outcome is toasted here.
                       if (outcome.isDone())
                           emit closeRequested(outcome.message);
                       else
                           show(outcome);
                   });
}

void ChatController::block()
{
    if (!m_partner || !m_blockConfirm || !m_actions)
        return;
    QCoro::connect(m_actions->blockPartner(m_blockConfirm->asking<bool>(), m_partner->id), this,
                   [this](const Outcome &outcome) {
                       // A finished block closes the screen with no toast text.
                       if (outcome.isDone())
                           emit closeRequested(QString());
                       else
                           show(outcome);
                   });
}
