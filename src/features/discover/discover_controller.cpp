/*
 * Drives the discover deck. It reads the deck from the actions, leaves out the card the gesture is
 * flying, and derives every shown property from the remaining cards by position. A drag release, a
 * button and an arrow key all end in `swipe`. It launches the gesture, announces the next card and
 * waits for the service; `swiped` then lands the card, after the match dialog closes when there is
 * one. `busy` is the gesture's flight, so no second swipe starts before landing. The other deck
 * actions hand their outcome to `show` for a toast.
 */
#include "discover_controller.h"

#include "core/json_body.h"
#include "features/profile/profile_rules.h"
#include "models/people_texts.h"
#include "providers/async_value.h"
#include "providers/deck_actions.h"
#include "providers/deck_filters_notifier.h"
#include "widgets/modal_request.h"

#include <QCoroTask>

namespace {
// Only these three exact strings map to an action; any other string gives none, and callers then
// do nothing.
std::optional<SwipeAction> actionNamed(const QString &name)
{
    if (name == QLatin1String("like"))
        return SwipeAction::Like;
    if (name == QLatin1String("pass"))
        return SwipeAction::Pass;
    if (name == QLatin1String("superlike"))
        return SwipeAction::SuperLike;
    return std::nullopt;
}
} // namespace

DiscoverController::DiscoverController(QObject *parent)
    : QObject(parent)
{
    // `busy` is read from the gesture, so its flight changes are passed on as busyChanged.
    connect(&m_gesture, &SwipeGesture::flightChanged, this, &DiscoverController::busyChanged);
    // The landed card is shown again when the swipe failed.
    connect(&m_gesture, &SwipeGesture::landed, this, &DiscoverController::deckChanged);
}

void DiscoverController::setActions(DeckActions *actions)
{
    if (m_actions == actions)
        return;
    // The old holders are disconnected first, so a replaced actions object no longer triggers this
    // controller's signals.
    if (m_actions) {
        disconnect(m_actions->state(), nullptr, this, nullptr);
        disconnect(m_actions->filters(), nullptr, this, nullptr);
    }
    m_actions = actions;
    if (m_actions) {
        connect(m_actions->state(), &AsyncHolder::changed, this, &DiscoverController::deckChanged);
        connect(m_actions->filters(), &DeckFiltersNotifier::changed, this,
                &DiscoverController::filtersChanged);
    }
    // All three are emitted, even for null, because every derived property now reads from a
    // different source.
    emit actionsChanged();
    emit deckChanged();
    emit filtersChanged();
}

const Deck *DiscoverController::deck() const
{
    return m_actions ? m_actions->deck() : nullptr;
}

const UserCard *DiscoverController::visibleCard(qsizetype n) const
{
    const Deck *current = deck();
    if (!current)
        return nullptr;
    // The flying card is skipped by id, so during a flight the card under it already counts as the
    // top.
    const UserCard *flying = m_gesture.flyingCardPtr();
    for (const UserCard &card : current->cards) {
        if (flying && card.id == flying->id)
            continue;
        // Example: cards A, B, C with B flying and n = 1 gives C. An n past the end gives null.
        if (n-- == 0)
            return &card;
    }
    return nullptr;
}

DiscoverController::View DiscoverController::view() const
{
    // Without actions the screen shows loading, not an error.
    if (!m_actions)
        return View::Loading;
    // A loaded deck wins over the state's error. Its visible cards decide between Cards and Empty,
    // so a deck whose only card is flying shows Empty.
    if (deck())
        return visibleCard(0) ? View::Cards : View::Empty;
    return m_actions->state()->hasError() ? View::Failed : View::Loading;
}

QString DiscoverController::errorMessage() const
{
    return m_actions ? m_actions->state()->errorMessage() : QString();
}

UserCard DiscoverController::topCard() const
{
    const UserCard *top = visibleCard(0);
    return top ? *top : UserCard();
}

UserCard DiscoverController::underCard() const
{
    const UserCard *under = visibleCard(1);
    return under ? *under : UserCard();
}

double DiscoverController::topId() const
{
    const UserCard *top = visibleCard(0);
    return top ? double(top->id) : 0;
}

QString DiscoverController::topName() const
{
    const UserCard *top = visibleCard(0);
    return top ? PeopleTexts::nameAndAge(*top) : QString();
}

QString DiscoverController::blockQuestion() const
{
    const UserCard *top = visibleCard(0);
    return top ? PeopleTexts::blockQuestion(top->name) : QString();
}

QStringList DiscoverController::aheadPhotos() const
{
    QStringList urls;
    // Only the cards at positions 1 and 2 are used. A card without a main photo is skipped without
    // ending the loop, so zero to two urls come back.
    for (qsizetype i = 1; i <= 2; ++i) {
        const UserCard *card = visibleCard(i);
        if (!card)
            break;
        if (const auto url = card->primaryPhotoUrl())
            urls << *url;
    }
    return urls;
}

bool DiscoverController::canRewind() const
{
    const Deck *current = deck();
    return current && current->canRewind;
}

bool DiscoverController::boosted() const
{
    const Deck *current = deck();
    return current && current->isBoosted;
}

bool DiscoverController::filtersActive() const
{
    return m_actions && m_actions->filters()->isActive();
}

QString DiscoverController::emptyTitle() const
{
    return PeopleTexts::emptyDeckTitle(filtersActive());
}

QString DiscoverController::actionName(const QString &action) const
{
    const std::optional<SwipeAction> named = actionNamed(action);
    return named ? PeopleTexts::swipeActionName(*named) : QString();
}

void DiscoverController::dragBy(double dx, double dy)
{
    // A zero move, or a drag with no top card, is dropped so the gesture never moves with nothing
    // under it.
    if (busy() || (dx == 0 && dy == 0) || !visibleCard(0))
        return;
    m_gesture.moveBy(QPointF(dx, dy));
}

void DiscoverController::release()
{
    if (busy())
        return;
    const UserCard *top = visibleCard(0);
    // The gesture gives the action for where the drag ended. With no action or no card, the card
    // snaps back.
    const std::optional<SwipeAction> action = m_gesture.decision();
    if (action && top)
        swipe(UserCard(*top), *action);
    else
        m_gesture.snapBack();
}

void DiscoverController::swipeTop(const QString &action)
{
    const std::optional<SwipeAction> chosen = actionNamed(action);
    if (const UserCard *top = visibleCard(0); chosen && top)
        swipe(UserCard(*top), *chosen);
}

bool DiscoverController::handleKey(int key, bool autoRepeat)
{
    std::optional<SwipeAction> action;
    switch (key) {
    case Qt::Key_Left:
        action = SwipeAction::Pass;
        break;
    case Qt::Key_Right:
        action = SwipeAction::Like;
        break;
    case Qt::Key_Up:
        action = SwipeAction::SuperLike;
        break;
    default:
        return false;
    }
    // A held key swipes once, whether or not the platform marks its repeats; while a swipe runs
    // the keys do nothing.
    const bool held = autoRepeat || m_heldKeys.contains(key);
    m_heldKeys.insert(key);
    // Arrow keys report true even when nothing swipes, so the caller treats them as handled during
    // a hold or a flight.
    if (held || busy())
        return true;
    if (const UserCard *top = visibleCard(0))
        swipe(UserCard(*top), *action);
    return true;
}

void DiscoverController::keyReleased(int key, bool autoRepeat)
{
    // A release marked as a repeat is ignored, so it does not clear a key that is still held.
    if (!autoRepeat)
        m_heldKeys.remove(key);
}

void DiscoverController::swipe(const UserCard &card, SwipeAction action)
{
    // Checked here as well, because tests call `swipe` directly.
    if (busy() || !m_actions)
        return;
    // One change: the card leaves the deck's view and flies from where it was let go.
    m_gesture.launch(card, action);
    emit deckChanged();
    // Said at once: the card is gone from view, whatever the service answers (a failure is a
    // toast of its own and brings the card back).
    emit spoken(PeopleTexts::swipeNews(action, visibleCard(0), filtersActive()));
    // The id comes from the card given, not from whatever is on top when the call is made.
    QCoro::connect(m_actions->swipe(card.id, action), this,
                   [this](const OutcomeOf<SwipeResult> &outcome) { swiped(outcome); });
}

void DiscoverController::swiped(const OutcomeOf<SwipeResult> &outcome)
{
    if (outcome.isFailed()) {
        // The card comes back when it lands.
        emit toast(outcome.message, true);
    } else if (const SwipeResult &result = *outcome.value; result.matchup && result.matchedUser) {
        emit matched(*result.matchedUser, double(result.matchup->id));
        // The swipe ends once the dialog is closed.
        if (m_matchDialog && m_matchDialog->isPending()) {
            // A single-shot connection lands the card on the first close only, so later uses of
            // the same dialog do not land it again.
            connect(
                m_matchDialog, &ModalRequest::closedWith, this, [this] { m_gesture.landSoon(); },
                Qt::SingleShotConnection);
            // Returning skips the landSoon below, so busy stays true while the dialog is open.
            return;
        }
    }
    // Failures, swipes without a match, and a match whose dialog is not pending all land here.
    m_gesture.landSoon();
}

void DiscoverController::show(const Outcome &outcome)
{
    if (outcome.hasMessage())
        emit toast(outcome.message, outcome.isFailed());
}

void DiscoverController::reload()
{
    if (m_actions)
        m_actions->reload();
}

void DiscoverController::resetFilters()
{
    if (m_actions)
        m_actions->filters()->reset();
}

void DiscoverController::rewind()
{
    // Rewind, reset, attention, block and report all report through `show`: no toast when the
    // outcome has no message.
    if (m_actions)
        QCoro::connect(m_actions->rewind(), this,
                       [this](const Outcome &outcome) { show(outcome); });
}

void DiscoverController::resetSwipes(ModalRequest *confirm)
{
    if (confirm && m_actions)
        QCoro::connect(m_actions->resetSwipes(confirm->asking<bool>()), this,
                       [this](const Outcome &outcome) { show(outcome); });
}

void DiscoverController::attention()
{
    if (m_actions)
        QCoro::connect(m_actions->attention(), this,
                       [this](const Outcome &outcome) { show(outcome); });
}

void DiscoverController::block(ModalRequest *confirm)
{
    const UserCard *top = visibleCard(0);
    // Block and report take the top card when called. Nothing happens while there is no card.
    if (confirm && m_actions && top)
        QCoro::connect(m_actions->blockPerson(confirm->asking<bool>(), top->id), this,
                       [this](const Outcome &outcome) { show(outcome); });
}

void DiscoverController::report(ModalRequest *reportSheet)
{
    const UserCard *top = visibleCard(0);
    if (reportSheet && m_actions && top)
        QCoro::connect(m_actions->reportPerson(reportSheet->asking<QVariantMap>(), top->id), this,
                       [this](const Outcome &outcome) { show(outcome); });
}

void DiscoverController::editPreferences(ModalRequest *sheet)
{
    // Without a loaded account the sheet is not opened at all.
    if (!sheet || !m_actions || !m_actions->me())
        return;
    QCoro::connect(
        sheet->askFor<QVariantMap>(), this, [this](const std::optional<QVariantMap> &answer) {
            // A sheet closed without an answer saves nothing. m_actions is checked again because
            // it may have been cleared while the sheet was open.
            if (!answer || !m_actions)
                return;
            QCoro::connect(attempt(m_actions->updateSearch(ProfileRules::searchFields(*answer))),
                           this, [this](const Outcome &outcome) { show(outcome); });
        });
}

void DiscoverController::showHintOnce(ModalRequest *hint)
{
    if (!hint || !m_actions)
        return;
    QCoro::connect(m_actions->hintSeen(), this,
                   [this, hint = QPointer<ModalRequest>(hint)](bool seen) {
                       if (seen || !hint || !m_actions)
                           return;
                       // Marked seen however it is closed, even when this screen is gone by then.
                       QCoro::connect(m_actions->showHint(hint->asking<QVariant>()), this, [] {});
                   });
}
