#pragma once

#include "models/deck.h"
#include "models/user_card.h"

#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DeckActions;
class ModalRequest;

Q_MOC_INCLUDE("providers/deck_actions.h")
Q_MOC_INCLUDE("widgets/modal_request.h")

// The discover screen's deck and its swipe: which cards show, where the top card is dragged,
// the card flying away, one swipe at a time, and the deck's other actions (rewind, reset,
// boost, block, report, the one-time hint).
class DiscoverController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeckActions *actions READ actions WRITE setActions NOTIFY actionsChanged)
    // Asked (and awaited) after a match; the screen opens it on `matched`.
    Q_PROPERTY(ModalRequest *matchDialog MEMBER m_matchDialog NOTIFY actionsChanged)

    Q_PROPERTY(View view READ view NOTIFY deckChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY deckChanged)
    Q_PROPERTY(QVariant topCard READ topCard NOTIFY deckChanged)
    Q_PROPERTY(QVariant underCard READ underCard NOTIFY deckChanged)
    Q_PROPERTY(bool hasUnder READ hasUnder NOTIFY deckChanged)
    // Ids as numbers for QML (they fit its 53-bit integers); 0 without a card.
    Q_PROPERTY(double topId READ topId NOTIFY deckChanged)
    Q_PROPERTY(QString topName READ topName NOTIFY deckChanged)
    Q_PROPERTY(QString blockQuestion READ blockQuestion NOTIFY deckChanged)
    // The main photos of the next two cards, fetched ahead so each shows at once when its
    // card comes up.
    Q_PROPERTY(QStringList aheadPhotos READ aheadPhotos NOTIFY deckChanged)
    Q_PROPERTY(bool canRewind READ canRewind NOTIFY deckChanged)
    Q_PROPERTY(bool boosted READ boosted NOTIFY deckChanged)
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY filtersChanged)

    Q_PROPERTY(QPointF drag READ drag NOTIFY dragChanged)
    Q_PROPERTY(double progressX READ progressX NOTIFY dragChanged)
    Q_PROPERTY(double progressU READ progressU NOTIFY dragChanged)
    Q_PROPERTY(double nextProgress READ nextProgress NOTIFY dragChanged)
    Q_PROPERTY(double tilt READ tilt NOTIFY dragChanged)
    Q_PROPERTY(Edge glowEdge READ glowEdge NOTIFY dragChanged)
    Q_PROPERTY(double glowStrength READ glowStrength NOTIFY dragChanged)
    // The drag offset has just gone back to rest with nothing flying: the card animates home.
    Q_PROPERTY(bool snappingBack READ snappingBack NOTIFY dragChanged)

    Q_PROPERTY(bool busy READ busy NOTIFY swipeChanged)
    Q_PROPERTY(bool flying READ flying NOTIFY swipeChanged)
    Q_PROPERTY(QVariant flyingCard READ flyingCard NOTIFY swipeChanged)
    Q_PROPERTY(double flyingId READ flyingId NOTIFY swipeChanged)
    Q_PROPERTY(QPointF flyPosition READ flyPosition NOTIFY swipeChanged)
    Q_PROPERTY(double flyTilt READ flyTilt NOTIFY swipeChanged)
    Q_PROPERTY(bool flyTargetSet READ flyTargetSet NOTIFY swipeChanged)
    // A swipe has started and waits for its first frame to send the card off.
    Q_PROPERTY(bool awaitingFrame READ awaitingFrame NOTIFY swipeChanged)

public:
    enum class View { Loading, Failed, Empty, Cards };
    Q_ENUM(View)
    enum class Edge { Left, Right, Bottom };
    Q_ENUM(Edge)

    using QObject::QObject;

    DeckActions *actions() const { return m_actions; }
    void setActions(DeckActions *actions);

    View view() const;
    QString errorMessage() const;
    QVariant topCard() const;
    QVariant underCard() const;
    bool hasUnder() const { return visibleCard(1) != nullptr; }
    double topId() const;
    QString topName() const;
    QString blockQuestion() const;
    QStringList aheadPhotos() const;
    bool canRewind() const;
    bool boosted() const;
    bool filtersActive() const;

    QPointF drag() const { return m_drag; }
    double progressX() const;
    double progressU() const;
    double nextProgress() const;
    double tilt() const;
    Edge glowEdge() const;
    double glowStrength() const;
    bool snappingBack() const { return m_snappingBack; }

    bool busy() const { return m_busy; }
    bool flying() const { return m_flying.has_value(); }
    QVariant flyingCard() const;
    double flyingId() const { return m_flying ? double(m_flying->id) : 0; }
    QPointF flyPosition() const { return m_flyTarget.value_or(m_flyStart); }
    double flyTilt() const;
    bool flyTargetSet() const { return m_flyTarget.has_value(); }
    bool awaitingFrame() const { return m_pendingTarget.has_value(); }

    // The pointer moved by (dx, dy) over the top card; ignored while busy.
    Q_INVOKABLE void dragBy(double dx, double dy);
    // The pointer let go: a swipe when the drag went far enough, else the card snaps back.
    Q_INVOKABLE void release();
    // A swipe of the top card by a button: "like", "pass" or "superlike".
    Q_INVOKABLE void swipeTop(const QString &action);
    // Arrow keys swipe the top card; only a fresh press counts. Whether the key was used.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // A key let go (or every key, when the deck loses the keyboard): its next press swipes again.
    Q_INVOKABLE void keyReleased(int key, bool autoRepeat);
    Q_INVOKABLE void releaseKeys() { m_heldKeys.clear(); }
    // The frame that shows a swipe's start has been drawn: the card is sent off now.
    Q_INVOKABLE void frameDrawn();
    // How a stamp looks at strength `p`: {visible, opacity, rotation (degrees), scale}.
    Q_INVOKABLE QVariantMap stamp(double p, double angle) const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void resetFilters();
    Q_INVOKABLE void rewind();
    Q_INVOKABLE void resetSwipes(ModalRequest *confirm);
    Q_INVOKABLE void attention();
    // Block and report act on the top card.
    Q_INVOKABLE void block(ModalRequest *confirm);
    Q_INVOKABLE void report(ModalRequest *reportSheet);
    // Asks for new search settings and saves what the sheet gives.
    Q_INVOKABLE void editPreferences(ModalRequest *sheet);
    // Shows the hint sheet unless it was seen; it counts as seen however it is closed.
    Q_INVOKABLE void showHintOnce(ModalRequest *hint);

    // The swipe itself, also for tests: nothing while another one runs.
    void swipe(const UserCard &card, SwipeAction action);

signals:
    void actionsChanged();
    void deckChanged();
    void filtersChanged();
    void dragChanged();
    void swipeChanged();
    void matched(const QVariant &card, double matchupId);
    void toast(const QString &message, bool error);

private:
    // The n-th card shown (the flying one left out), or null; read on every pointer move, so it
    // walks the deck in place instead of copying it.
    const UserCard *visibleCard(qsizetype n) const;
    const Deck *deck() const;
    void setDrag(QPointF drag, bool snappingBack = false);
    QCoro::Task<> send(UserCard card, SwipeAction action);

    QPointer<DeckActions> m_actions;
    QPointer<ModalRequest> m_matchDialog;
    QPointF m_drag;
    bool m_snappingBack = false;
    bool m_busy = false;
    std::optional<UserCard> m_flying;
    QPointF m_flyStart;
    std::optional<QPointF> m_flyTarget;
    std::optional<QPointF> m_pendingTarget;
    // Keys pressed and not let go: a repeat that the platform does not mark is one too.
    QSet<int> m_heldKeys;
};
