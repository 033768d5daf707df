#include "discover_controller.h"

#include "core/api_exception.h"
#include "core/json_body.h"
#include "core/next_signal.h"
#include "features/profile/profile_rules.h"
#include "models/people_texts.h"
#include "providers/async_value.h"
#include "providers/deck_actions.h"
#include "providers/deck_filters_notifier.h"
#include "swipe_math.h"
#include "widgets/modal_request.h"
#include "widgets/report_choice.h"

#include <QCoroTimer>

#include <chrono>
#include <numbers>

namespace {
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

constexpr double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}
} // namespace

void DiscoverController::setActions(DeckActions *actions)
{
    if (m_actions == actions)
        return;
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
    for (const UserCard &card : current->cards) {
        if (m_flying && card.id == m_flying->id)
            continue;
        if (n-- == 0)
            return &card;
    }
    return nullptr;
}

DiscoverController::View DiscoverController::view() const
{
    if (!m_actions)
        return View::Loading;
    if (deck())
        return visibleCard(0) ? View::Cards : View::Empty;
    return m_actions->state()->hasError() ? View::Failed : View::Loading;
}

QString DiscoverController::errorMessage() const
{
    return m_actions ? m_actions->state()->errorMessage() : QString();
}

QVariant DiscoverController::topCard() const
{
    const UserCard *top = visibleCard(0);
    return top ? QVariant::fromValue(*top) : QVariant();
}

QVariant DiscoverController::underCard() const
{
    const UserCard *under = visibleCard(1);
    return under ? QVariant::fromValue(*under) : QVariant();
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

double DiscoverController::progressX() const
{
    return swipe::progress(m_drag).x;
}

double DiscoverController::progressU() const
{
    return swipe::progress(m_drag).u;
}

double DiscoverController::nextProgress() const
{
    return swipe::progress(m_drag).n;
}

double DiscoverController::tilt() const
{
    return degrees(swipe::tilt(progressX()));
}

DiscoverController::Edge DiscoverController::glowEdge() const
{
    const swipe::Progress p = swipe::progress(m_drag);
    return Edge(int(swipe::glow(p.x, p.u).edge));
}

double DiscoverController::glowStrength() const
{
    const swipe::Progress p = swipe::progress(m_drag);
    const double strength = swipe::glow(p.x, p.u).strength;
    return strength > swipe::visibleFrom ? strength : 0;
}

QVariant DiscoverController::flyingCard() const
{
    return m_flying ? QVariant::fromValue(*m_flying) : QVariant();
}

double DiscoverController::flyTilt() const
{
    return degrees(swipe::tilt(swipe::progress(flyPosition()).x));
}

QVariantMap DiscoverController::stamp(double p, double angle) const
{
    const swipe::Stamp s = swipe::stamp(p, angle);
    return {{QStringLiteral("visible"), s.visible},
            {QStringLiteral("opacity"), s.opacity},
            {QStringLiteral("rotation"), degrees(s.rotation)},
            {QStringLiteral("scale"), s.scale}};
}

void DiscoverController::setDrag(QPointF drag, bool snappingBack)
{
    if (drag == m_drag && snappingBack == m_snappingBack)
        return;
    m_drag = drag;
    m_snappingBack = snappingBack;
    emit dragChanged();
}

void DiscoverController::dragBy(double dx, double dy)
{
    if (m_busy || (dx == 0 && dy == 0) || !visibleCard(0))
        return;
    setDrag(m_drag + QPointF(dx, dy));
}

void DiscoverController::release()
{
    if (m_busy)
        return;
    const UserCard *top = visibleCard(0);
    const std::optional<SwipeAction> action = swipe::decide(m_drag);
    if (action && top)
        swipe(UserCard(*top), *action);
    else
        setDrag({}, !m_flying);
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
    if (held || m_busy)
        return true;
    if (const UserCard *top = visibleCard(0))
        swipe(UserCard(*top), *action);
    return true;
}

void DiscoverController::keyReleased(int key, bool autoRepeat)
{
    if (!autoRepeat)
        m_heldKeys.remove(key);
}

void DiscoverController::swipe(const UserCard &card, SwipeAction action)
{
    if (m_busy || !m_actions)
        return;
    // One change: the card leaves the deck's view and flies from where it was let go; the
    // target follows once this frame is on screen.
    m_busy = true;
    m_flying = card;
    m_flyStart = m_drag;
    m_flyTarget.reset();
    m_pendingTarget = swipe::flyTarget(action);
    m_drag = {};
    m_snappingBack = false;
    emit swipeChanged();
    emit dragChanged();
    emit deckChanged();
    send(card, action);
}

void DiscoverController::frameDrawn()
{
    if (!m_pendingTarget)
        return;
    m_flyTarget = m_pendingTarget;
    m_pendingTarget.reset();
    emit swipeChanged();
}

QCoro::Task<> DiscoverController::send(UserCard card, SwipeAction action)
{
    QPointer<DiscoverController> self(this);
    QPointer<DeckActions> actions = m_actions;
    try {
        const SwipeResult result = co_await actions->swipe(card.id, action);
        if (self && result.matchup && result.matchedUser) {
            emit self->matched(QVariant::fromValue(*result.matchedUser),
                               double(result.matchup->id));
            // The swipe ends once the dialog is closed.
            QPointer<ModalRequest> dialog = self ? self->m_matchDialog : nullptr;
            if (dialog && dialog->isPending())
                co_await NextSignal(dialog.data(), &ModalRequest::closedWith);
        }
    } catch (const ApiException &e) {
        if (self)
            emit self->toast(e.message(), true);
    } catch (...) {
        // An answer that could not be read: said plainly, and the card comes back.
        if (self)
            emit self->toast(displayText(std::current_exception()), true);
    }
    co_await QCoro::sleepFor(std::chrono::milliseconds(swipe::flyMs));
    if (!self)
        co_return;
    self->m_busy = false;
    self->m_flying.reset();
    self->m_flyTarget.reset();
    self->m_pendingTarget.reset();
    self->m_drag = {};
    self->m_snappingBack = false;
    emit self->swipeChanged();
    emit self->dragChanged();
    emit self->deckChanged();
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
    if (!m_actions)
        return;
    [](QPointer<DiscoverController> self, QPointer<DeckActions> actions) -> QCoro::Task<> {
        try {
            co_await actions->rewind();
        } catch (const ApiException &e) {
            if (self)
                emit self->toast(e.message(), true);
        }
    }(this, m_actions);
}

void DiscoverController::resetSwipes(ModalRequest *confirm)
{
    if (!confirm || !m_actions)
        return;
    [](QPointer<DiscoverController> self, QPointer<ModalRequest> confirm,
       QPointer<DeckActions> actions) -> QCoro::Task<> {
        const std::optional<bool> yes = co_await confirm->askFor<bool>();
        if (!self || !actions || !yes.value_or(false))
            co_return;
        try {
            const QString text = co_await actions->resetSwipes();
            if (self)
                emit self->toast(text, false);
        } catch (const ApiException &e) {
            if (self)
                emit self->toast(e.message(), true);
        }
    }(this, confirm, m_actions);
}

void DiscoverController::attention()
{
    if (!m_actions)
        return;
    [](QPointer<DiscoverController> self, QPointer<DeckActions> actions) -> QCoro::Task<> {
        try {
            co_await actions->attention();
            if (self)
                emit self->toast(QStringLiteral("Вы в центре внимания на 30 минут."), false);
        } catch (const ApiException &e) {
            if (self)
                emit self->toast(e.message(), true);
        }
    }(this, m_actions);
}

void DiscoverController::block(ModalRequest *confirm)
{
    const UserCard *top = visibleCard(0);
    if (!confirm || !m_actions || !top)
        return;
    [](QPointer<DiscoverController> self, QPointer<ModalRequest> confirm,
       QPointer<DeckActions> actions, qint64 userId) -> QCoro::Task<> {
        const std::optional<bool> yes = co_await confirm->askFor<bool>();
        if (!self || !actions || !yes.value_or(false))
            co_return;
        try {
            co_await actions->block(userId);
            if (self)
                emit self->toast(QStringLiteral("Пользователь заблокирован."), false);
        } catch (const ApiException &e) {
            if (self)
                emit self->toast(e.message(), true);
        }
    }(this, confirm, m_actions, top->id);
}

void DiscoverController::report(ModalRequest *reportSheet)
{
    const UserCard *top = visibleCard(0);
    if (!reportSheet || !m_actions || !top)
        return;
    [](QPointer<DiscoverController> self, QPointer<ModalRequest> sheet,
       QPointer<DeckActions> actions, qint64 userId) -> QCoro::Task<> {
        const std::optional<QVariantMap> answer = co_await sheet->askFor<QVariantMap>();
        if (!self || !actions || !answer)
            co_return;
        const std::optional<ReportChoice> choice = ReportChoice::fromAnswer(*answer);
        if (!choice)
            co_return;
        try {
            co_await actions->report(choice->description, choice->reason, userId);
            if (self)
                emit self->toast(QStringLiteral("Жалоба отправлена. Мы разберёмся."), false);
        } catch (const ApiException &e) {
            if (self)
                emit self->toast(e.message(), true);
        }
    }(this, reportSheet, m_actions, top->id);
}

void DiscoverController::editPreferences(ModalRequest *sheet)
{
    if (!sheet || !m_actions || !m_actions->me())
        return;
    [](QPointer<DiscoverController> self, QPointer<ModalRequest> sheet,
       QPointer<DeckActions> actions) -> QCoro::Task<> {
        const std::optional<QVariantMap> answer = co_await sheet->askFor<QVariantMap>();
        if (!self || !actions || !answer)
            co_return;
        // Named, not a temporary inside the co_await: GCC 12 destroys those twice.
        JsonBody changes = ProfileRules::searchFields(*answer);
        try {
            co_await actions->updateSearch(std::move(changes));
        } catch (const ApiException &e) {
            if (self)
                emit self->toast(e.message(), true);
        }
    }(this, sheet, m_actions);
}

void DiscoverController::showHintOnce(ModalRequest *hint)
{
    if (!hint || !m_actions)
        return;
    [](QPointer<DiscoverController> self, QPointer<ModalRequest> hint,
       QPointer<DeckActions> actions) -> QCoro::Task<> {
        if (co_await actions->hintSeen() || !self || !hint)
            co_return;
        co_await hint->ask();
        // However it was closed; a program that ends meanwhile shows it again next time.
        if (actions)
            co_await actions->markHintSeen();
    }(this, hint, m_actions);
}
