#include "chat_controller.h"

#include "chat_rules.h"
#include "core/api_exception.h"
#include "core/image_picker.h"
#include "providers/async_value.h"
#include "providers/chat_actions.h"
#include "providers/chat_notifier.h"
#include "providers/message_list_model.h"
#include "widgets/modal_request.h"
#include "widgets/report_choice.h"

#include <QClipboard>
#include <QGuiApplication>

ChatController::ChatController(QObject *parent)
    : QObject(parent)
{
    m_pollTimer.setInterval(5000);
    // Each tick starts a poll without waiting for the one before.
    connect(&m_pollTimer, &QTimer::timeout, this, &ChatController::poll);
}

void ChatController::setActions(ChatActions *actions)
{
    if (m_actions == actions)
        return;
    if (m_actions)
        disconnect(m_actions, nullptr, this, nullptr);
    m_actions = actions;
    if (m_actions)
        connect(m_actions, &ChatActions::matchupsChanged, this, &ChatController::followPartner);
    followChat();
    emit sourcesChanged();
    followPartner();
}

void ChatController::setMatchupId(qint64 id)
{
    if (m_matchupId == id)
        return;
    m_matchupId = id;
    followChat();
    emit sourcesChanged();
    emit draftChanged();
    emit canSendChanged();
    followPartner();
}

void ChatController::setPollInterval(int ms)
{
    if (ms == m_pollTimer.interval() || ms <= 0)
        return;
    m_pollTimer.setInterval(ms);
    followChat();
    emit sourcesChanged();
}

void ChatController::componentComplete()
{
    m_complete = true;
    followChat();
}

bool ChatController::loadingMore() const
{
    ChatNotifier *c = chat();
    return c && c->isLoadingMore();
}

void ChatController::followChat()
{
    disconnect(m_pagingConnection);
    if (ChatNotifier *c = chat())
        m_pagingConnection
            = connect(c, &ChatNotifier::pagingChanged, this, &ChatController::loadingMoreChanged);
    // The first tick comes one interval after opening; the first load is the conversation's own.
    if (m_complete && chat())
        m_pollTimer.start();
    else
        m_pollTimer.stop();
}

ChatNotifier *ChatController::chat() const
{
    return m_actions && m_matchupId > 0 ? m_actions->chat(m_matchupId) : nullptr;
}

AsyncHolder *ChatController::state() const
{
    ChatNotifier *c = chat();
    return c ? c->stateHolder() : nullptr;
}

MessageListModel *ChatController::messages() const
{
    ChatNotifier *c = chat();
    return c ? c->messages() : nullptr;
}

void ChatController::followPartner()
{
    std::optional<UserCard> partner;
    if (m_actions && m_matchupId > 0) {
        if (const auto matchup = m_actions->matchup(m_matchupId))
            partner = matchup->partner;
    }
    if (partner == m_partner)
        return;
    m_partner = partner;
    emit partnerChanged();
}

QString ChatController::title() const
{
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

QVariant ChatController::partnerCard() const
{
    return m_partner ? QVariant::fromValue(*m_partner) : QVariant();
}

QString ChatController::unmatchQuestion() const
{
    return m_partner ? QStringLiteral("Расстаться с ") + m_partner->name + QStringLiteral("?")
                     : QString();
}

QString ChatController::blockQuestion() const
{
    return m_partner ? QStringLiteral("Заблокировать ") + m_partner->name + QStringLiteral("?")
                     : QString();
}

QString ChatController::draft() const
{
    ChatNotifier *c = chat();
    return c ? c->draft() : QString();
}

void ChatController::setDraft(const QString &draft)
{
    ChatNotifier *c = chat();
    if (!c || c->draft() == draft)
        return;
    c->setDraft(draft);
    emit draftChanged();
    emit canSendChanged();
}

bool ChatController::canSend() const
{
    return ChatRules::canSend(draft(), m_sending);
}

void ChatController::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit sendingChanged();
    emit canSendChanged();
}

QVariantList ChatController::actionEntries() const
{
    QVariantList entries;
    if (!m_target)
        return entries;
    for (const QString &key : ChatRules::actionsFor(*m_target)) {
        QString label;
        if (key == QLatin1String("react"))
            label = ChatRules::reactionEntryLabel(*m_target);
        else if (key == QLatin1String("copy"))
            label = QStringLiteral("Копировать текст");
        else
            label = QStringLiteral("Удалить сообщение");
        entries << QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("destructive"), key == QLatin1String("delete")}};
    }
    return entries;
}

QString ChatController::currentReaction() const
{
    return m_target ? m_target->reaction.value_or(QString()) : QString();
}

void ChatController::loadMore()
{
    if (ChatNotifier *c = chat()) {
        [](QPointer<ChatNotifier> c) -> QCoro::Task<> {
            try {
                co_await c->loadMore();
            } catch (const ApiException &) {
                // Not shown: scrolling up again tries again.
            }
        }(c);
    }
}

void ChatController::poll()
{
    if (ChatNotifier *c = chat())
        c->poll();
}

void ChatController::retry()
{
    if (ChatNotifier *c = chat())
        c->invalidate();
}

void ChatController::send()
{
    const QString text = draft().trimmed();
    if (text.isEmpty() || m_sending || !chat())
        return;
    runSend(text);
}

QCoro::Task<> ChatController::runSend(QString text)
{
    QPointer<ChatController> self(this);
    QPointer<ChatNotifier> conversation = chat();
    setSending(true);
    try {
        co_await conversation->send(text);
        if (self) {
            // What was typed meanwhile stays.
            if (draft().trimmed() == text)
                setDraft(QString());
            emit scrollToBottom();
        } else if (conversation && conversation->draft().trimmed() == text) {
            conversation->setDraft(QString());
        }
    } catch (const ApiException &e) {
        if (self)
            emit toast(e.message(), true);
    }
    if (self)
        setSending(false);
}

void ChatController::sendPhoto()
{
    if (!m_sending && chat() && m_sourceSheet)
        runSendPhoto();
}

QCoro::Task<> ChatController::runSendPhoto()
{
    QPointer<ChatController> self(this);
    QPointer<ChatActions> actions = m_actions;
    const std::optional<QString> source = co_await m_sourceSheet->askFor<QString>();
    if (!self || !actions || !source)
        co_return;
    const auto request
        = ImagePicker::forUpload(*source == QLatin1String("camera") ? ImagePicker::Source::Camera
                                                                    : ImagePicker::Source::Gallery,
                                 1);
    const PickResult picked = co_await actions->picker().pick(request);
    if (!self)
        co_return;
    if (!picked.problem.isEmpty())
        emit toast(picked.problem, true);
    if (picked.images.isEmpty() || m_sending)
        co_return;
    QPointer<ChatNotifier> conversation = chat();
    if (!conversation)
        co_return;
    // The prepared file lives in `picked` until the upload has ended either way.
    setSending(true);
    try {
        co_await conversation->sendPhoto(picked.images.first().path());
        if (self)
            emit scrollToBottom();
    } catch (const ApiException &e) {
        if (self)
            emit toast(e.message(), true);
    }
    if (self)
        setSending(false);
}

void ChatController::sendGift()
{
    if (chat() && m_giftSheet)
        runSendGift();
}

QCoro::Task<> ChatController::runSendGift()
{
    QPointer<ChatController> self(this);
    QPointer<ChatActions> actions = m_actions;
    const std::optional<QList<Gift>> catalogue = co_await actions->gifts();
    // Without a catalogue there is nothing to choose from: the sheet does not open.
    if (!self || !catalogue || !m_giftSheet)
        co_return;
    QVariantList gifts;
    for (const Gift &g : *catalogue)
        gifts << QVariantMap{{QStringLiteral("key"), g.key},
                             {QStringLiteral("emoji"), g.emoji},
                             {QStringLiteral("name"), g.name}};
    if (gifts != m_gifts) {
        m_gifts = gifts;
        emit giftsChanged();
    }
    const std::optional<QString> key = co_await m_giftSheet->askFor<QString>();
    if (!self || !key || key->isEmpty())
        co_return;
    QPointer<ChatNotifier> conversation = chat();
    if (!conversation)
        co_return;
    try {
        co_await conversation->sendGift(*key);
        if (self)
            emit scrollToBottom();
    } catch (const ApiException &e) {
        if (self)
            emit toast(e.message(), true);
    }
}

void ChatController::openActions(int row)
{
    MessageListModel *rows = messages();
    if (!rows || row < 0 || row >= rows->rowCount() || !m_actionsSheet)
        return;
    runActions(rows->items().at(row));
}

QCoro::Task<> ChatController::runActions(Message message)
{
    QPointer<ChatController> self(this);
    m_target = message;
    emit targetChanged();
    const std::optional<QString> choice = co_await m_actionsSheet->askFor<QString>();
    if (!self || !choice)
        co_return;
    if (*choice == QLatin1String("react")) {
        co_await runReact(message);
    } else if (*choice == QLatin1String("copy") && !message.body.isEmpty()) {
        QGuiApplication::clipboard()->setText(message.body);
        emit toast(QStringLiteral("Текст скопирован"), false);
    } else if (*choice == QLatin1String("delete") && message.isMine) {
        co_await runDelete(message);
    }
}

QCoro::Task<> ChatController::runReact(Message message)
{
    QPointer<ChatController> self(this);
    if (!m_reactionSheet)
        co_return;
    m_target = message;
    emit targetChanged();
    const std::optional<QString> emoji = co_await m_reactionSheet->askFor<QString>();
    if (!self || !emoji || emoji->isEmpty())
        co_return;
    QPointer<ChatNotifier> conversation = chat();
    if (!conversation)
        co_return;
    try {
        co_await conversation->react(message.id, *emoji);
    } catch (const ApiException &e) {
        if (self)
            emit toast(e.message(), true);
    }
}

QCoro::Task<> ChatController::runDelete(Message message)
{
    QPointer<ChatController> self(this);
    if (!m_deleteConfirm)
        co_return;
    const std::optional<bool> yes = co_await m_deleteConfirm->askFor<bool>();
    if (!self || !yes.value_or(false))
        co_return;
    QPointer<ChatNotifier> conversation = chat();
    if (!conversation)
        co_return;
    try {
        co_await conversation->deleteMessage(message.id);
    } catch (const ApiException &e) {
        if (self)
            emit toast(e.message(), true);
    }
}

void ChatController::report()
{
    if (m_partner && m_reportSheet && m_actions)
        runReport(*m_partner);
}

QCoro::Task<> ChatController::runReport(UserCard partner)
{
    QPointer<ChatController> self(this);
    QPointer<ChatActions> actions = m_actions;
    const std::optional<QVariantMap> answer = co_await m_reportSheet->askFor<QVariantMap>();
    if (!self || !actions || !answer)
        co_return;
    const std::optional<ReportChoice> choice = ReportChoice::fromAnswer(*answer);
    if (!choice)
        co_return;
    try {
        co_await actions->report(choice->description, choice->reason, partner.id);
        if (self)
            emit toast(QStringLiteral("Жалоба отправлена. Мы разберёмся."), false);
    } catch (const ApiException &e) {
        if (self)
            emit toast(e.message(), true);
    }
}

void ChatController::unmatch()
{
    if (m_partner && m_unmatchConfirm && m_actions)
        runUnmatch(*m_partner);
}

QCoro::Task<> ChatController::runUnmatch(UserCard)
{
    QPointer<ChatController> self(this);
    QPointer<ChatActions> actions = m_actions;
    const qint64 matchupId = m_matchupId;
    const std::optional<bool> yes = co_await m_unmatchConfirm->askFor<bool>();
    if (!self || !actions || !yes.value_or(false))
        co_return;
    try {
        co_await actions->unmatch(matchupId);
        if (self)
            emit closeRequested(QStringLiteral("Пара удалена"));
    } catch (const ApiException &e) {
        if (self)
            emit toast(e.message(), true);
    }
}

void ChatController::block()
{
    if (m_partner && m_blockConfirm && m_actions)
        runBlock(*m_partner);
}

QCoro::Task<> ChatController::runBlock(UserCard partner)
{
    QPointer<ChatController> self(this);
    QPointer<ChatActions> actions = m_actions;
    const std::optional<bool> yes = co_await m_blockConfirm->askFor<bool>();
    if (!self || !actions || !yes.value_or(false))
        co_return;
    try {
        co_await actions->block(partner.id);
        if (self)
            emit closeRequested(QString());
    } catch (const ApiException &e) {
        if (self)
            emit toast(e.message(), true);
    }
}
