#include "match_dialog_controller.h"

#include "core/api_exception.h"
#include "models/options.h"
#include "models/people_texts.h"
#include "providers/async_value.h"
#include "providers/chat_notifier.h"
#include "providers/people_actions.h"

#include <QCoroTask>

void MatchDialogController::setOptions(AsyncHolder *options)
{
    if (options == m_options)
        return;
    if (m_options)
        disconnect(m_options, nullptr, this, nullptr);
    m_options = options;
    if (m_options)
        connect(m_options, &AsyncHolder::changed, this, &MatchDialogController::optionsChanged);
    emit optionsChanged();
}

QStringList MatchDialogController::icebreakers() const
{
    if (!m_options || !m_options->hasValue())
        return {};
    return m_options->data().value<Options>().icebreakers;
}

void MatchDialogController::setText(const QString &text)
{
    const QString next = text.left(maxLength);
    if (next == m_text)
        return;
    m_text = next;
    emit changed();
}

bool MatchDialogController::canSend() const
{
    return PeopleTexts::canSendFirstMessage(m_text, m_sending);
}

void MatchDialogController::send()
{
    if (!canSend() || !m_actions)
        return;
    m_sending = true;
    emit changed();
    [](QPointer<MatchDialogController> self, ChatNotifier *chat, qint64 matchupId,
       QString text) -> QCoro::Task<> {
        try {
            co_await chat->send(text);
        } catch (const ApiException &e) {
            if (!self)
                co_return;
            self->m_sending = false;
            emit self->changed();
            emit self->failed(e.message());
            co_return;
        }
        // Sending is not reset: the dialog closes now.
        if (self)
            emit self->sent(matchupId);
    }(this, m_actions->chat(m_matchupId), m_matchupId, m_text.trimmed());
}
