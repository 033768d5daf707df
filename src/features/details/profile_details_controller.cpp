#include "profile_details_controller.h"

#include "core/api_exception.h"
#include "data/repositories/moderation_repository.h"
#include "models/people_texts.h"
#include "providers/deck_notifier.h"
#include "providers/people_actions.h"
#include "widgets/modal_request.h"
#include "widgets/report_choice.h"

#include <QCoroTask>

void ProfileDetailsController::setActions(PeopleActions *actions)
{
    if (actions == m_actions)
        return;
    m_actions = actions;
    emit actionsChanged();
}

void ProfileDetailsController::setCard(const QVariant &card)
{
    const UserCard next = card.value<UserCard>();
    if (next == m_card)
        return;
    m_card = next;
    emit cardChanged();
}

QString ProfileDetailsController::title() const
{
    return PeopleTexts::nameAndAge(m_card);
}

QStringList ProfileDetailsController::photoUrls() const
{
    QStringList urls;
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

void ProfileDetailsController::done(const QString &message)
{
    // The sheet goes first, so the toast is seen over what was behind it.
    closeSheetIfAny();
    emit toast(message, false);
}

void ProfileDetailsController::block(ModalRequest *confirm)
{
    if (!confirm || !m_actions)
        return;
    [](QPointer<ProfileDetailsController> self, QPointer<ModalRequest> confirm,
       QPointer<PeopleActions> actions, qint64 userId) -> QCoro::Task<> {
        const std::optional<bool> yes = co_await confirm->askFor<bool>();
        if (!self || !actions || !yes.value_or(false))
            co_return;
        try {
            co_await actions->block(userId);
        } catch (const ApiException &e) {
            if (self)
                emit self->toast(e.message(), true);
            co_return;
        }
        if (self)
            self->done(QStringLiteral("Пользователь заблокирован."));
    }(this, confirm, m_actions, m_card.id);
}

void ProfileDetailsController::report(ModalRequest *reportSheet)
{
    if (!reportSheet || !m_actions)
        return;
    [](QPointer<ProfileDetailsController> self, QPointer<ModalRequest> sheet,
       QPointer<PeopleActions> actions, qint64 userId) -> QCoro::Task<> {
        const std::optional<QVariantMap> answer = co_await sheet->askFor<QVariantMap>();
        if (!self || !actions || !answer)
            co_return;
        const std::optional<ReportChoice> choice = ReportChoice::fromAnswer(*answer);
        if (!choice)
            co_return;
        try {
            co_await actions->report(choice->description, choice->reason, userId);
        } catch (const ApiException &e) {
            if (self)
                emit self->toast(e.message(), true);
            co_return;
        }
        if (self)
            self->done(QStringLiteral("Жалоба отправлена. Мы разберёмся."));
    }(this, reportSheet, m_actions, m_card.id);
}
