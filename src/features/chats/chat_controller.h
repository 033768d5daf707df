#pragma once

#include "models/chat.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AsyncHolder;
class ChatActions;
class ChatNotifier;
class MessageListModel;
class ModalRequest;

Q_MOC_INCLUDE("providers/async_value.h")
Q_MOC_INCLUDE("providers/chat_actions.h")
Q_MOC_INCLUDE("providers/message_list_model.h")
Q_MOC_INCLUDE("widgets/modal_request.h")

// One open conversation: its messages and paging, the poll every few seconds while it is open,
// the composer's draft and sending, the sheets a message and the header open, and what
// follows each answer. Every step after a wait goes on only while the screen is still open.
class ChatController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ChatActions *actions READ actions WRITE setActions NOTIFY sourcesChanged)
    // A number for QML, which has no 64-bit integer type.
    Q_PROPERTY(
        double matchupId READ matchupIdForQml WRITE setMatchupIdFromQml NOTIFY sourcesChanged)
    // How often the conversation is polled while open, in milliseconds.
    Q_PROPERTY(int pollInterval READ pollInterval WRITE setPollInterval NOTIFY sourcesChanged)
    Q_PROPERTY(AsyncHolder *state READ state NOTIFY sourcesChanged)
    // Newest first: the view builds the list from the bottom up.
    Q_PROPERTY(MessageListModel *messages READ messages NOTIFY sourcesChanged)
    // An older page is on its way.
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged)

    Q_PROPERTY(bool hasPartner READ hasPartner NOTIFY partnerChanged)
    Q_PROPERTY(QString title READ title NOTIFY partnerChanged)
    Q_PROPERTY(QString partnerPhotoUrl READ partnerPhotoUrl NOTIFY partnerChanged)
    Q_PROPERTY(bool partnerOnline READ partnerOnline NOTIFY partnerChanged)
    Q_PROPERTY(QString lastSeen READ lastSeen NOTIFY partnerChanged)
    Q_PROPERTY(QVariant partnerCard READ partnerCard NOTIFY partnerChanged)
    Q_PROPERTY(QString unmatchQuestion READ unmatchQuestion NOTIFY partnerChanged)
    Q_PROPERTY(QString blockQuestion READ blockQuestion NOTIFY partnerChanged)

    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)

    // The sheets and questions, asked and awaited from here; the screen declares them.
    Q_PROPERTY(ModalRequest *sourceSheet MEMBER m_sourceSheet NOTIFY sheetsChanged)
    Q_PROPERTY(ModalRequest *giftSheet MEMBER m_giftSheet NOTIFY sheetsChanged)
    Q_PROPERTY(ModalRequest *actionsSheet MEMBER m_actionsSheet NOTIFY sheetsChanged)
    Q_PROPERTY(ModalRequest *reactionSheet MEMBER m_reactionSheet NOTIFY sheetsChanged)
    Q_PROPERTY(ModalRequest *deleteConfirm MEMBER m_deleteConfirm NOTIFY sheetsChanged)
    Q_PROPERTY(ModalRequest *reportSheet MEMBER m_reportSheet NOTIFY sheetsChanged)
    Q_PROPERTY(ModalRequest *unmatchConfirm MEMBER m_unmatchConfirm NOTIFY sheetsChanged)
    Q_PROPERTY(ModalRequest *blockConfirm MEMBER m_blockConfirm NOTIFY sheetsChanged)
    // What the gift sheet offers: {key, emoji, name} in catalogue order.
    Q_PROPERTY(QVariantList gifts READ gifts NOTIFY giftsChanged)
    // The entries of the open actions sheet: {key, label, destructive}.
    Q_PROPERTY(QVariantList actionEntries READ actionEntries NOTIFY targetChanged)
    // The reaction of the message the sheets are about ("" without one).
    Q_PROPERTY(QString currentReaction READ currentReaction NOTIFY targetChanged)

public:
    explicit ChatController(QObject *parent = nullptr);

    ChatActions *actions() const { return m_actions; }
    void setActions(ChatActions *actions);
    qint64 matchupId() const { return m_matchupId; }
    void setMatchupId(qint64 id);
    double matchupIdForQml() const { return double(m_matchupId); }
    void setMatchupIdFromQml(double id) { setMatchupId(qint64(id)); }
    int pollInterval() const { return m_pollTimer.interval(); }
    void setPollInterval(int ms);
    AsyncHolder *state() const;
    MessageListModel *messages() const;
    bool loadingMore() const;

    bool hasPartner() const { return m_partner.has_value(); }
    QString title() const;
    QString partnerPhotoUrl() const;
    bool partnerOnline() const;
    QString lastSeen() const;
    QVariant partnerCard() const;
    QString unmatchQuestion() const;
    QString blockQuestion() const;

    QString draft() const;
    void setDraft(const QString &draft);
    bool sending() const { return m_sending; }
    bool canSend() const;

    QVariantList gifts() const { return m_gifts; }
    QVariantList actionEntries() const;
    QString currentReaction() const;

    Q_INVOKABLE void send();
    Q_INVOKABLE void sendPhoto();
    Q_INVOKABLE void sendGift();
    // The actions sheet for the message in `row` of `messages`.
    Q_INVOKABLE void openActions(int row);
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void poll();
    // Loads the conversation anew (the error view's button).
    Q_INVOKABLE void retry();
    Q_INVOKABLE void report();
    Q_INVOKABLE void unmatch();
    Q_INVOKABLE void block();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void sourcesChanged();
    void loadingMoreChanged();
    void partnerChanged();
    void draftChanged();
    void sendingChanged();
    void canSendChanged();
    void sheetsChanged();
    void giftsChanged();
    void targetChanged();
    void toast(const QString &text, bool error);
    // The conversation is gone: close the screen, and show `toastText` on the one below
    // when it is not empty.
    void closeRequested(const QString &toastText);
    // A message of the user's was added: show the newest.
    void scrollToBottom();

private:
    ChatNotifier *chat() const;
    void followPartner();
    void setSending(bool sending);
    // Polls the current conversation (once the screen is complete) and hears its paging.
    void followChat();
    QCoro::Task<> runSend(QString text);
    QCoro::Task<> runSendPhoto();
    QCoro::Task<> runSendGift();
    QCoro::Task<> runActions(Message message);
    QCoro::Task<> runReact(Message message);
    QCoro::Task<> runDelete(Message message);
    QCoro::Task<> runReport(UserCard partner);
    QCoro::Task<> runUnmatch(UserCard partner);
    QCoro::Task<> runBlock(UserCard partner);

    QMetaObject::Connection m_pagingConnection;
    QPointer<ChatActions> m_actions;
    qint64 m_matchupId = 0;
    bool m_complete = false;
    QTimer m_pollTimer;
    std::optional<UserCard> m_partner;
    bool m_sending = false;
    QVariantList m_gifts;
    std::optional<Message> m_target; // the message the actions and reaction sheets are about

    QPointer<ModalRequest> m_sourceSheet;
    QPointer<ModalRequest> m_giftSheet;
    QPointer<ModalRequest> m_actionsSheet;
    QPointer<ModalRequest> m_reactionSheet;
    QPointer<ModalRequest> m_deleteConfirm;
    QPointer<ModalRequest> m_reportSheet;
    QPointer<ModalRequest> m_unmatchConfirm;
    QPointer<ModalRequest> m_blockConfirm;
};
