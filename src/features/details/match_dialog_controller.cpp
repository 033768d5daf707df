/*
 * Holds the first message written in the match dialog. The text is capped and compared before it
 * changes. Icebreakers are read from the options holder once it has a value. `send` hands the
 * trimmed text to the actions and waits for the outcome. One `changed` signal covers text, sending
 * and canSend, so it follows every change to m_text or m_sending.
 */
#include "match_dialog_controller.h"

#include "core/follow.h"
#include "models/options.h"
#include "models/people_texts.h"
#include "providers/async_value.h"
#include "providers/people_actions.h"

#include <QCoroTask>

void MatchDialogController::setOptions(AsyncHolder *options)
{
    // optionsChanged is emitted here only when `follow` returns true.
    if (follow(m_options, options, this, &AsyncHolder::changed,
               &MatchDialogController::optionsChanged))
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
    // The cut comes before the comparison: a 2500-character paste keeps its first 2000. A later
    // paste that shares those 2000 characters emits nothing.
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
    QCoro::connect(m_actions->sendFirstMessage(m_matchupId, m_text.trimmed()), this,
                   [this, matchupId = m_matchupId](const Outcome &outcome) {
                       if (outcome.isFailed()) {
                           m_sending = false;
                           emit changed();
                           emit failed(outcome.message);
                       } else {
                           // Sending is not reset: the dialog closes now.
                           emit sent(matchupId);
                       }
                   });
}
