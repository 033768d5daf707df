#pragma once

#include "models/user_card.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class PeopleActions;
class AsyncHolder;

Q_MOC_INCLUDE("providers/people_actions.h")
Q_MOC_INCLUDE("providers/async_value.h")

// The match dialog's first message: the icebreakers to start from, the text being written, and
// sending it into the new conversation.
class MatchDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // For the conversation the first message goes to.
    Q_PROPERTY(PeopleActions *actions MEMBER m_actions NOTIFY actionsChanged FINAL)
    // The service's options; while they load or when they failed there are no icebreakers.
    Q_PROPERTY(AsyncHolder *options READ options WRITE setOptions NOTIFY optionsChanged FINAL)
    // A number for QML (ids fit its 53-bit integers).
    Q_PROPERTY(
        double matchupId READ matchupIdValue WRITE setMatchupIdValue NOTIFY matchupIdChanged FINAL)
    Q_PROPERTY(QStringList icebreakers READ icebreakers NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed FINAL)
    Q_PROPERTY(bool sending READ sending NOTIFY changed FINAL)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed FINAL)

public:
    static constexpr int maxLength = 2000;

    using QObject::QObject;

    AsyncHolder *options() const { return m_options; }
    void setOptions(AsyncHolder *options);
    QStringList icebreakers() const;
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool sending() const { return m_sending; }
    bool canSend() const;

    // Sends the trimmed text; `sent` on success, `failed` with the message otherwise (the text
    // stays for another try).
    Q_INVOKABLE void send();

    double matchupIdValue() const { return double(m_matchupId); }
    void setMatchupIdValue(double id)
    {
        if (qint64(id) == m_matchupId)
            return;
        m_matchupId = qint64(id);
        emit matchupIdChanged();
    }

signals:
    void actionsChanged();
    void optionsChanged();
    void matchupIdChanged();
    void changed();
    void sent(qint64 matchupId);
    void failed(const QString &message);

private:
    QPointer<PeopleActions> m_actions;
    QPointer<AsyncHolder> m_options;
    qint64 m_matchupId = 0;
    QString m_text;
    bool m_sending = false;
};
