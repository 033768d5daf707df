/*
 * Shows the selfie verification status kept by the verification notifier behind ProfileActions,
 * and sends new selfies. Every getter starts from current(), which gives the loaded
 * VerificationState or null, so all of them stay empty until a value is there. setActions relays
 * the state holder's changed signal as this controller's changed. submit opens the picker, and
 * selfiePicked uploads the first image under m_busy and then reads the notifier's state to pick
 * the toast.
 */
#include "verification_controller.h"

#include "core/image_picker.h"
#include "features/profile/profile_rules.h"
#include "providers/async_value.h"
#include "providers/profile_actions.h"
#include "providers/session_notifier.h"
#include "providers/verification_notifier.h"

#include <QCoroTask>

namespace {
const VerificationState *current(ProfileActions *actions)
{
    if (!actions)
        return nullptr;
    const auto &value = actions->verification()->state().value();
    // Points into the value the notifier holds. It is null when there is no facade or no value
    // yet.
    return value ? &*value : nullptr;
}
} // namespace

void VerificationController::setActions(ProfileActions *actions)
{
    if (m_actions == actions)
        return;
    disconnect(m_stateConnection);
    m_actions = actions;
    if (m_actions)
        m_stateConnection = connect(m_actions->verification()->stateHolder(), &AsyncHolder::changed,
                                    this, &VerificationController::changed);
    emit actionsChanged();
    emit changed();
}

AsyncHolder *VerificationController::state() const
{
    return m_actions ? m_actions->verification()->stateHolder() : nullptr;
}

QString VerificationController::kind() const
{
    const VerificationState *s = current(m_actions);
    if (!s)
        return {};
    // NotVerified falls out of the switch to "none", so QML sees one of four words, or an empty
    // string before the state is known.
    switch (ProfileRules::statusCard(*s).kind) {
    case ProfileRules::StatusCard::Kind::Verified:
        return QStringLiteral("verified");
    case ProfileRules::StatusCard::Kind::Pending:
        return QStringLiteral("pending");
    case ProfileRules::StatusCard::Kind::Rejected:
        return QStringLiteral("rejected");
    case ProfileRules::StatusCard::Kind::NotVerified:
        break;
    }
    return QStringLiteral("none");
}

QString VerificationController::title() const
{
    const VerificationState *s = current(m_actions);
    return s ? ProfileRules::statusCard(*s).title : QString();
}

QString VerificationController::text() const
{
    const VerificationState *s = current(m_actions);
    return s ? ProfileRules::statusCard(*s).text : QString();
}

bool VerificationController::canSubmit() const
{
    const VerificationState *s = current(m_actions);
    return s && s->canSubmit();
}

QString VerificationController::submitLabel() const
{
    const VerificationState *s = current(m_actions);
    return s ? ProfileRules::submitLabel(*s) : QString();
}

void VerificationController::submit(const QString &source)
{
    if (!m_actions || m_busy || !canSubmit())
        return;
    const auto request
        = ImagePicker::forUpload(source == QLatin1String("camera") ? ImagePicker::Source::Camera
                                                                   : ImagePicker::Source::Gallery,
                                 1);
    QCoro::connect(m_actions->picker().pick(request), this,
                   [this](const PickResult &picked) { selfiePicked(picked); });
}

void VerificationController::selfiePicked(const PickResult &picked)
{
    if (!m_actions)
        return;
    // A refused file is reported, but an image that did come back is still sent.
    if (!picked.problem.isEmpty())
        emit toast(picked.problem, true);
    if (picked.images.isEmpty())
        return;
    setBusy(true);
    // The facade keeps the prepared file until the upload has ended either way.
    QCoro::connect(m_actions->submitSelfie(picked.images.first()), this, [this] {
        // The facade may be gone once the upload ends, so it is checked again before its state is
        // read.
        if (!m_actions)
            return;
        const AsyncValue<VerificationState> &state = m_actions->verification()->state();
        // Success is read from the state, not from the task. Request data in the state counts as
        // sent, an errored state shows its message, and otherwise no toast appears.
        if (state.value() && state.value()->data)
            emit toast(QStringLiteral("Селфи отправлено на проверку"), false);
        else if (state.hasError())
            emit toast(state.errorMessage(), true);
        setBusy(false);
    });
}

void VerificationController::retry()
{
    if (m_actions)
        m_actions->verification()->state().invalidate();
}

void VerificationController::refresh()
{
    if (!m_actions || m_busy)
        return;
    // Unlike retry, this also refreshes the session, and it is skipped while a selfie upload runs.
    m_actions->verification()->state().invalidate();
    QCoro::connect(m_actions->session().refresh(), this, [] {});
}

void VerificationController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
