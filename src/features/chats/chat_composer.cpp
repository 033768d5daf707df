/*
 * Connects QML's composer row to a ChatController's current conversation. The draft is read from
 * and written to that conversation's ChatNotifier, so a draft change or a conversation switch
 * re-emits both draft and canSend. Text, photo and gift sends go through the controller's
 * ChatActions as coroutines joined with QCoro::connect. Text and photo sends raise the sending
 * flag until their outcome arrives, and canSend and later sends check that flag. Each outcome goes
 * to sent, which scrolls on success and otherwise toasts its message, if any, as an error; photo
 * and gift sends first ask a sheet the screen declares.
 */
#include "chat_composer.h"

#include "chat_controller.h"
#include "chat_rules.h"
#include "core/follow.h"
#include "core/image_picker.h"
#include "providers/chat_actions.h"
#include "providers/chat_notifier.h"
#include "widgets/modal_request.h"

#include <QCoroTask>

void ChatComposer::setChat(ChatController *chat)
{
    // The chat is followed through its conversationChanged signal; when follow returns false the
    // setter stops without emitting anything.
    if (!follow(m_chat, chat, this, &ChatController::conversationChanged,
                &ChatComposer::conversationChanged))
        return;
    emit chatChanged();
    // Calling the handler directly re-emits draft and canSend for the new chat's conversation,
    // since the draft is kept there.
    conversationChanged();
}

void ChatComposer::conversationChanged()
{
    emit draftChanged();
    emit canSendChanged();
}

QString ChatComposer::draft() const
{
    // No chat or no conversation reads as an empty draft, which in turn makes canSend false.
    ChatNotifier *c = m_chat ? m_chat->conversation() : nullptr;
    return c ? c->draft() : QString();
}

void ChatComposer::setDraft(const QString &draft)
{
    ChatNotifier *c = m_chat ? m_chat->conversation() : nullptr;
    // Writes without a conversation are dropped, and writing back the same text emits nothing.
    if (!c || c->draft() == draft)
        return;
    c->setDraft(draft);
    emit draftChanged();
    emit canSendChanged();
}

bool ChatComposer::canSend() const
{
    // For example, canSend("  ", false) is false because the trimmed text is empty, and
    // canSend("hi", true) is false while a send is under way.
    return ChatRules::canSend(draft(), m_sending);
}

void ChatComposer::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    // The sending flag feeds canSend, so both signals go out.
    m_sending = sending;
    emit sendingChanged();
    emit canSendChanged();
}

void ChatComposer::sent(const Outcome &outcome)
{
    if (outcome.isDone())
        emit scrollToBottom();
    else if (outcome.hasMessage())
        emit toast(outcome.message, true);
}

void ChatComposer::send()
{
    // The trimmed text is what is sent; a whitespace-only draft sends nothing, which matches
    // canSend.
    const QString text = draft().trimmed();
    if (text.isEmpty() || m_sending || !m_chat || !m_chat->conversation())
        return;
    // Set before the call, so a second press is refused by the m_sending check until the callback
    // clears it.
    setSending(true);
    QCoro::connect(m_chat->actions()->send(m_chat->matchupId(), text), this,
                   [this](const Outcome &outcome) {
                       // The conversation emptied its draft if it still held the text.
                       if (outcome.isDone()) {
                           emit draftChanged();
                           emit canSendChanged();
                       }
                       sent(outcome);
                       setSending(false);
                   });
}

void ChatComposer::sendPhoto()
{
    // A photo pick is refused while a send is under way; the source sheet's QString answer is
    // passed to pickPhoto.
    if (m_sending || !m_chat || !m_chat->conversation() || !m_sourceSheet)
        return;
    QCoro::connect(m_chat->actions()->pickPhoto(m_sourceSheet->asking<QString>()), this,
                   [this](const PickResult &picked) { photoPicked(picked); });
}

void ChatComposer::photoPicked(const PickResult &picked)
{
    // A problem is toasted even when some images came back; only the first image is sent.
    if (!picked.problem.isEmpty())
        emit toast(picked.problem, true);
    if (picked.images.isEmpty() || m_sending || !m_chat || !m_chat->conversation())
        return;
    setSending(true);
    QCoro::connect(m_chat->actions()->sendPhoto(m_chat->matchupId(), picked.images.first()), this,
                   [this](const Outcome &outcome) {
                       sent(outcome);
                       setSending(false);
                   });
}

void ChatComposer::sendGift()
{
    if (!m_chat || !m_chat->conversation() || !m_giftSheet)
        return;
    QCoro::connect(m_chat->actions()->gifts(), this,
                   [this](const std::optional<QList<Gift>> &catalogue) { giftsLoaded(catalogue); });
}

void ChatComposer::giftsLoaded(const std::optional<QList<Gift>> &catalogue)
{
    // Without a catalogue there is nothing to choose from: the sheet does not open.
    if (!catalogue || !m_giftSheet || !m_chat || !m_chat->conversation())
        return;
    // The catalogue becomes {key, emoji, name} maps, and giftsChanged fires only when they differ
    // from what is already offered.
    QVariantList gifts;
    for (const Gift &g : *catalogue)
        gifts << QVariantMap{{QStringLiteral("key"), g.key},
                             {QStringLiteral("emoji"), g.emoji},
                             {QStringLiteral("name"), g.name}};
    if (gifts != m_gifts) {
        m_gifts = gifts;
        emit giftsChanged();
    }
    // The gift sheet is asked only after m_gifts is filled. Its answer goes to sendGift, and the
    // outcome goes through sent.
    QCoro::connect(m_chat->actions()->sendGift(m_chat->matchupId(), m_giftSheet->asking<QString>()),
                   this, [this](const Outcome &outcome) { sent(outcome); });
}
