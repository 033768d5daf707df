#pragma once

#include "models/deck.h"
#include "models/user_card.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The deck's top card under the pointer and the swiped card flying off, as the deck view draws
// them (numbers from swipe_math): where the top card is dragged, its tilt, the stamps and the
// glow, the next card growing underneath; then the card that leaves from where it was let go,
// sent to its target once the frame that shows the start is drawn, and landing after
// `swipe::flyMs`. What a drag decides, and which card flies, is the controller's.
class SwipeGesture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")
    Q_PROPERTY(QPointF drag READ drag NOTIFY dragChanged FINAL)
    Q_PROPERTY(double progressX READ progressX NOTIFY dragChanged FINAL)
    Q_PROPERTY(double progressU READ progressU NOTIFY dragChanged FINAL)
    Q_PROPERTY(double nextProgress READ nextProgress NOTIFY dragChanged FINAL)
    Q_PROPERTY(double tilt READ tilt NOTIFY dragChanged FINAL)
    Q_PROPERTY(Edge glowEdge READ glowEdge NOTIFY dragChanged FINAL)
    Q_PROPERTY(double glowStrength READ glowStrength NOTIFY dragChanged FINAL)
    // The drag offset has just gone back to rest with nothing flying: the card animates home.
    Q_PROPERTY(bool snappingBack READ snappingBack NOTIFY dragChanged FINAL)

    Q_PROPERTY(bool flying READ flying NOTIFY flightChanged FINAL)
    Q_PROPERTY(UserCard flyingCard READ flyingCard NOTIFY flightChanged FINAL)
    // A number for QML (ids fit its 53-bit integers); 0 with nothing flying.
    Q_PROPERTY(double flyingId READ flyingId NOTIFY flightChanged FINAL)
    Q_PROPERTY(QPointF flyPosition READ flyPosition NOTIFY flightChanged FINAL)
    Q_PROPERTY(double flyTilt READ flyTilt NOTIFY flightChanged FINAL)
    Q_PROPERTY(bool flyTargetSet READ flyTargetSet NOTIFY flightChanged FINAL)
    // A flight has started and waits for its first frame to send the card off.
    Q_PROPERTY(bool awaitingFrame READ awaitingFrame NOTIFY flightChanged FINAL)

public:
    enum class Edge { Left, Right, Bottom };
    Q_ENUM(Edge)

    explicit SwipeGesture(QObject *parent = nullptr);

    QPointF drag() const { return m_drag; }
    double progressX() const;
    double progressU() const;
    double nextProgress() const;
    double tilt() const;
    Edge glowEdge() const;
    double glowStrength() const;
    bool snappingBack() const { return m_snappingBack; }

    bool flying() const { return m_flying.has_value(); }
    // The card in flight, or null.
    const UserCard *flyingCardPtr() const { return m_flying ? &*m_flying : nullptr; }
    UserCard flyingCard() const { return m_flying.value_or(UserCard()); }
    double flyingId() const { return m_flying ? double(m_flying->id) : 0; }
    QPointF flyPosition() const { return m_flyTarget.value_or(m_flyStart); }
    double flyTilt() const;
    bool flyTargetSet() const { return m_flyTarget.has_value(); }
    bool awaitingFrame() const { return m_pendingTarget.has_value(); }

    // The pointer moved the top card by `delta`.
    void moveBy(QPointF delta);
    // The card goes back to rest: animated home, unless one is flying.
    void snapBack();
    // What letting go where the card is now does: a swipe, or nothing.
    std::optional<SwipeAction> decision() const;
    // `card` leaves from where it is now (the drag back at rest) towards `action`'s target.
    void launch(const UserCard &card, SwipeAction action);
    // The frame that shows a flight's start has been drawn: the card is sent off now.
    Q_INVOKABLE void frameDrawn();
    // The flying card lands `swipe::flyMs` from now; `landed` follows.
    void landSoon();
    // How a stamp looks at strength `p`: {visible, opacity, rotation (degrees), scale}.
    Q_INVOKABLE QVariantMap stamp(double p, double angle) const;
    // The part of the next card (a box of size `box` at `underScale`) that the top card, moved
    // to `topOffset` and turned by `topTurn` degrees, surely hides (`swipe::topCover`): points in
    // the next card's own coordinates.
    Q_INVOKABLE QVariantList topCover(QSizeF box, double underScale, QPointF topOffset,
                                      double topTurn, double radius, double inset) const;

signals:
    void dragChanged();
    void flightChanged();
    void landed();

private:
    void setDrag(QPointF drag, bool snappingBack = false);
    void land();

    QPointF m_drag;
    bool m_snappingBack = false;
    std::optional<UserCard> m_flying;
    QPointF m_flyStart;
    std::optional<QPointF> m_flyTarget;
    std::optional<QPointF> m_pendingTarget;
    QTimer m_landing;
};
