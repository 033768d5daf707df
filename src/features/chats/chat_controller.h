#pragma once

#include "models/chat.h"
#include "providers/outcome.h"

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
// the header with the partner, and what the header's menu does (report, part, block). The
// composer (ChatComposer) and a message's menu (MessageMenu) are elements of their own over this
// one.
class ChatController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ChatActions *actions READ actions WRITE setActions NOTIFY actionsChanged FINAL)
    // A number for QML, which has no 64-bit integer type.
    Q_PROPERTY(double matchupId READ matchupIdForQml WRITE setMatchupIdFromQml NOTIFY
                   matchupIdChanged FINAL)
    // How often the conversation is polled while open, in milliseconds.
    Q_PROPERTY(
        int pollInterval READ pollInterval WRITE setPollInterval NOTIFY pollIntervalChanged FINAL)
    // Whether the user can see the conversation (the window in front). Only then is it polled
    // and are new messages marked read; out of sight they stay unread for the notifications.
    Q_PROPERTY(bool inSight READ inSight WRITE setInSight NOTIFY inSightChanged FINAL)
    Q_PROPERTY(AsyncHolder *state READ state NOTIFY conversationChanged FINAL)
    // Newest first: the view builds the list from the bottom up.
    Q_PROPERTY(MessageListModel *messages READ messages NOTIFY conversationChanged FINAL)
    // An older page is on its way.
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged FINAL)

    Q_PROPERTY(bool hasPartner READ hasPartner NOTIFY partnerChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY partnerChanged FINAL)
    Q_PROPERTY(QString partnerPhotoUrl READ partnerPhotoUrl NOTIFY partnerChanged FINAL)
    Q_PROPERTY(bool partnerOnline READ partnerOnline NOTIFY partnerChanged FINAL)
    Q_PROPERTY(QString lastSeen READ lastSeen NOTIFY partnerChanged FINAL)
    Q_PROPERTY(UserCard partnerCard READ partnerCard NOTIFY partnerChanged FINAL)
    Q_PROPERTY(QString unmatchQuestion READ unmatchQuestion NOTIFY partnerChanged FINAL)
    Q_PROPERTY(QString blockQuestion READ blockQuestion NOTIFY partnerChanged FINAL)

    // The header menu's questions, asked from here; the screen declares them.
    Q_PROPERTY(ModalRequest *reportSheet MEMBER m_reportSheet NOTIFY sheetsChanged FINAL)
    Q_PROPERTY(ModalRequest *unmatchConfirm MEMBER m_unmatchConfirm NOTIFY sheetsChanged FINAL)
    Q_PROPERTY(ModalRequest *blockConfirm MEMBER m_blockConfirm NOTIFY sheetsChanged FINAL)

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
    bool inSight() const { return m_inSight; }
    void setInSight(bool inSight);
    // The conversation shown, or none without actions or an id.
    ChatNotifier *conversation() const;
    AsyncHolder *state() const;
    MessageListModel *messages() const;
    bool loadingMore() const;

    bool hasPartner() const { return m_partner.has_value(); }
    QString title() const;
    QString partnerPhotoUrl() const;
    bool partnerOnline() const;
    QString lastSeen() const;
    UserCard partnerCard() const { return m_partner.value_or(UserCard()); }
    QString unmatchQuestion() const;
    QString blockQuestion() const;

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
    void actionsChanged();
    void matchupIdChanged();
    void pollIntervalChanged();
    void inSightChanged();
    // Another conversation is shown (other actions or another id).
    void conversationChanged();
    void loadingMoreChanged();
    void partnerChanged();
    void sheetsChanged();
    void toast(const QString &text, bool error);
    // The partner wrote while the conversation is open: `spoken` is the message as a screen
    // reader says it ("Анна: …").
    void partnerWrote(const QString &spoken);
    // The conversation is gone: close the screen, and show `toastText` on the one below
    // when it is not empty.
    void closeRequested(const QString &toastText);

private:
    void followPartner();
    // Polls the current conversation (once the screen is complete) and hears its paging.
    void followChat();
    void show(const Outcome &outcome);

    QMetaObject::Connection m_pagingConnection;
    QMetaObject::Connection m_arrivalConnection;
    QPointer<ChatActions> m_actions;
    qint64 m_matchupId = 0;
    bool m_complete = false;
    QTimer m_pollTimer;
    bool m_inSight = true;
    std::optional<UserCard> m_partner;

    QPointer<ModalRequest> m_reportSheet;
    QPointer<ModalRequest> m_unmatchConfirm;
    QPointer<ModalRequest> m_blockConfirm;
};
