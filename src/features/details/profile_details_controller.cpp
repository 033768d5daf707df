/*
 * Shows one UserCard to the detail view as ready strings and lists. Block and report go through
 * the actions, using the dialog the screen passes in. Both end in `show`. It asks the hosting
 * sheet to close only when inSheet is set and the outcome is done. It raises a toast whenever the
 * outcome carries a message.
 */
#include "profile_details_controller.h"

#include "models/people_texts.h"
#include "providers/people_actions.h"
#include "widgets/modal_request.h"

#include <QCoroTask>

void ProfileDetailsController::setActions(PeopleActions *actions)
{
    if (actions == m_actions)
        return;
    m_actions = actions;
    emit actionsChanged();
}

void ProfileDetailsController::setCard(const UserCard &card)
{
    // An equal card emits nothing, so setting the same card again does not refresh every property
    // that hangs on cardChanged.
    if (card == m_card)
        return;
    m_card = card;
    emit cardChanged();
}

QString ProfileDetailsController::title() const
{
    return PeopleTexts::nameAndAge(m_card);
}

QStringList ProfileDetailsController::photoUrls() const
{
    QStringList urls;
    // The card's photo order is kept.
    for (const Photo &photo : m_card.photos)
        urls << photo.url;
    return urls;
}

QStringList ProfileDetailsController::chips() const
{
    return PeopleTexts::detailChips(m_card);
}

QStringList ProfileDetailsController::interests() const
{
    QStringList labels;
    for (const Interest &interest : m_card.interests)
        labels << interest.label();
    return labels;
}

QString ProfileDetailsController::blockQuestion() const
{
    return PeopleTexts::blockQuestion(m_card.name);
}

void ProfileDetailsController::closeSheetIfAny()
{
    if (m_inSheet)
        emit closeSheetRequested();
}

void ProfileDetailsController::show(const Outcome &outcome)
{
    // Done: the sheet goes first, so the toast is seen over what was behind it.
    if (outcome.isDone())
        closeSheetIfAny();
    if (outcome.hasMessage())
        emit toast(outcome.message, outcome.isFailed());
}

void ProfileDetailsController::block(ModalRequest *confirm)
{
    // Nothing is asked without a dialog and actions. The id is read when the call starts, so
    // changing the card while the question is open does not change who is blocked.
    if (confirm && m_actions)
        QCoro::connect(m_actions->blockPerson(confirm->asking<bool>(), m_card.id), this,
                       [this](const Outcome &outcome) { show(outcome); });
}

void ProfileDetailsController::report(ModalRequest *reportSheet)
{
    // Like block, the id is taken now, before the sheet gives its reason.
    if (reportSheet && m_actions)
        QCoro::connect(m_actions->reportPerson(reportSheet->asking<QVariantMap>(), m_card.id), this,
                       [this](const Outcome &outcome) { show(outcome); });
}
