#pragma once

#include "models/chat.h"
#include "providers/outcome.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ChatController;
class ModalRequest;

Q_MOC_INCLUDE("features/chats/chat_controller.h")
Q_MOC_INCLUDE("widgets/modal_request.h")

// What a message's menu does (a long press, a right click, the menu key): its entries, and the
// reaction sheet and the delete question that follow them.
class MessageMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The conversation the messages are in.
    Q_PROPERTY(ChatController *chat MEMBER m_chat NOTIFY chatChanged FINAL)
    // Asked from here; the screen declares them.
    Q_PROPERTY(ModalRequest *actionsSheet MEMBER m_actionsSheet NOTIFY sheetsChanged FINAL)
    Q_PROPERTY(ModalRequest *reactionSheet MEMBER m_reactionSheet NOTIFY sheetsChanged FINAL)
    Q_PROPERTY(ModalRequest *deleteConfirm MEMBER m_deleteConfirm NOTIFY sheetsChanged FINAL)
    // The entries of the open menu: {key, label, destructive}.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY targetChanged FINAL)
    // The reaction of the message the sheets are about ("" without one).
    Q_PROPERTY(QString currentReaction READ currentReaction NOTIFY targetChanged FINAL)

public:
    using QObject::QObject;

    QVariantList entries() const;
    QString currentReaction() const;

    // The menu for the message in `row` of the conversation's messages.
    Q_INVOKABLE void open(int row);

signals:
    void chatChanged();
    void sheetsChanged();
    void targetChanged();
    void toast(const QString &text, bool error);

private:
    void setTarget(const Message &message);
    void chosen(const Message &message, const QString &choice);
    void show(const Outcome &outcome);

    QPointer<ChatController> m_chat;
    QPointer<ModalRequest> m_actionsSheet;
    QPointer<ModalRequest> m_reactionSheet;
    QPointer<ModalRequest> m_deleteConfirm;
    std::optional<Message> m_target; // the message the sheets are about
};
