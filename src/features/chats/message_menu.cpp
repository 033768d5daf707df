/*
 * Runs one message's actions sheet over a ChatController. open copies the row from the
 * controller's messages and stores it as the target behind entries and currentReaction. It then
 * asks the actions sheet, and chosen acts on the answer: it reacts or deletes through ChatActions,
 * or copies the text to the clipboard. Outcomes that carry a message become toasts.
 */
#include "message_menu.h"

#include "chat_controller.h"
#include "chat_rules.h"
#include "providers/chat_actions.h"
#include "providers/message_list_model.h"
#include "widgets/modal_request.h"

#include <QClipboard>
#include <QCoroTask>
#include <QGuiApplication>

QVariantList MessageMenu::entries() const
{
    QVariantList entries;
    if (!m_target)
        return entries;
    // Entries follow ChatRules::actionsFor; every key other than react and copy gets the delete
    // label.
    for (const QString &key : ChatRules::actionsFor(*m_target)) {
        QString label;
        if (key == QLatin1String("react"))
            label = ChatRules::reactionEntryLabel(*m_target);
        else if (key == QLatin1String("copy"))
            label = QStringLiteral("Копировать текст");
        else
            label = QStringLiteral("Удалить сообщение");
        // Only delete is marked destructive: someone else's message with text gives react and
        // copy, neither of them destructive.
        entries << QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("destructive"), key == QLatin1String("delete")}};
    }
    return entries;
}

QString MessageMenu::currentReaction() const
{
    return m_target ? m_target->reaction.value_or(QString()) : QString();
}

void MessageMenu::setTarget(const Message &message)
{
    m_target = message;
    emit targetChanged();
}

void MessageMenu::show(const Outcome &outcome)
{
    if (outcome.hasMessage())
        emit toast(outcome.message, outcome.isFailed());
}

void MessageMenu::open(int row)
{
    MessageListModel *rows = m_chat ? m_chat->messages() : nullptr;
    if (!rows || row < 0 || row >= rows->rowCount() || !m_actionsSheet)
        return;
    // A copy of the row is kept, so the choice acts on this message even if the rows shift while
    // the sheet is open.
    const Message message = rows->items().at(row);
    setTarget(message);
    QCoro::connect(m_actionsSheet->askFor<QString>(), this,
                   [this, message](const std::optional<QString> &choice) {
                       // A dismissed sheet gives no choice, and nothing happens.
                       if (choice)
                           chosen(message, *choice);
                   });
}

void MessageMenu::chosen(const Message &message, const QString &choice)
{
    ChatActions *actions = m_chat ? m_chat->actions() : nullptr;
    // Copy and delete recheck the conditions that actionsFor used, so a choice for an entry that
    // was not offered does nothing.
    if (choice == QLatin1String("react")) {
        if (!m_reactionSheet || !actions)
            return;
        // The target is set again before the reaction sheet is asked, so currentReaction describes
        // this message.
        setTarget(message);
        QCoro::connect(
            actions->react(m_chat->matchupId(), message.id, m_reactionSheet->asking<QString>()),
            this, [this](const Outcome &outcome) { show(outcome); });
    } else if (choice == QLatin1String("copy") && !message.body.isEmpty()) {
        QGuiApplication::clipboard()->setText(message.body);
        emit toast(QStringLiteral("Текст скопирован"), false);
    } else if (choice == QLatin1String("delete") && message.isMine) {
        if (!m_deleteConfirm || !actions)
            return;
        // The delete confirmation's bool answer goes to deleteMessage together with the message
        // id.
        QCoro::connect(actions->deleteMessage(m_chat->matchupId(), message.id,
                                              m_deleteConfirm->asking<bool>()),
                       this, [this](const Outcome &outcome) { show(outcome); });
    }
}
