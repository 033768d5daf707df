#pragma once

#include "models/chat.h"
#include "providers/outcome.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ChatController;
class ModalRequest;
struct PickResult;

Q_MOC_INCLUDE("features/chats/chat_controller.h")
Q_MOC_INCLUDE("widgets/modal_request.h")

// The row under a conversation's messages: the draft (kept by the conversation, so it outlives
// the screen), sending it, and sending a photo or a gift, one thing at a time.
class ChatComposer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The conversation written in.
    Q_PROPERTY(ChatController *chat READ chat WRITE setChat NOTIFY chatChanged FINAL)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged FINAL)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged FINAL)
    // Asked from here; the screen declares them.
    Q_PROPERTY(ModalRequest *sourceSheet MEMBER m_sourceSheet NOTIFY sheetsChanged FINAL)
    Q_PROPERTY(ModalRequest *giftSheet MEMBER m_giftSheet NOTIFY sheetsChanged FINAL)
    // What the gift sheet offers: {key, emoji, name} in catalogue order.
    Q_PROPERTY(QVariantList gifts READ gifts NOTIFY giftsChanged FINAL)

public:
    using QObject::QObject;

    ChatController *chat() const { return m_chat; }
    void setChat(ChatController *chat);
    QString draft() const;
    void setDraft(const QString &draft);
    bool sending() const { return m_sending; }
    bool canSend() const;
    QVariantList gifts() const { return m_gifts; }

    Q_INVOKABLE void send();
    Q_INVOKABLE void sendPhoto();
    Q_INVOKABLE void sendGift();

signals:
    void chatChanged();
    void draftChanged();
    void sendingChanged();
    void canSendChanged();
    void sheetsChanged();
    void giftsChanged();
    void toast(const QString &text, bool error);
    // A message of the user's was added: show the newest.
    void scrollToBottom();

private:
    void conversationChanged();
    void setSending(bool sending);
    void photoPicked(const PickResult &picked);
    void giftsLoaded(const std::optional<QList<Gift>> &catalogue);
    void sent(const Outcome &outcome);

    QPointer<ChatController> m_chat;
    bool m_sending = false;
    QVariantList m_gifts;
    QPointer<ModalRequest> m_sourceSheet;
    QPointer<ModalRequest> m_giftSheet;
};
