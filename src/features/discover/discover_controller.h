#pragma once

#include "models/deck.h"
#include "models/user_card.h"
#include "providers/outcome.h"
#include "swipe_gesture.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DeckActions;
class ModalRequest;

Q_MOC_INCLUDE("providers/deck_actions.h")
Q_MOC_INCLUDE("widgets/modal_request.h")

// The discover screen's deck and its swipe: which cards show, one swipe at a time (by a drag,
// a button or a key), and the deck's other actions (rewind, reset, boost, block, report, the
// one-time hint). The drag and the flight of the swiped card are its `gesture`'s.
class DiscoverController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeckActions *actions READ actions WRITE setActions NOTIFY actionsChanged FINAL)
    // Asked (and awaited) after a match; the screen opens it on `matched`.
    Q_PROPERTY(ModalRequest *matchDialog MEMBER m_matchDialog NOTIFY actionsChanged FINAL)
    Q_PROPERTY(SwipeGesture *gesture READ gesture CONSTANT FINAL)

    Q_PROPERTY(View view READ view NOTIFY deckChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY deckChanged FINAL)
    // No card: an empty one (id 0).
    Q_PROPERTY(UserCard topCard READ topCard NOTIFY deckChanged FINAL)
    Q_PROPERTY(UserCard underCard READ underCard NOTIFY deckChanged FINAL)
    Q_PROPERTY(bool hasUnder READ hasUnder NOTIFY deckChanged FINAL)
    // Ids as numbers for QML (they fit its 53-bit integers); 0 without a card.
    Q_PROPERTY(double topId READ topId NOTIFY deckChanged FINAL)
    Q_PROPERTY(QString topName READ topName NOTIFY deckChanged FINAL)
    Q_PROPERTY(QString blockQuestion READ blockQuestion NOTIFY deckChanged FINAL)
    // The main photos of the next two cards, fetched ahead so each shows at once when its
    // card comes up.
    Q_PROPERTY(QStringList aheadPhotos READ aheadPhotos NOTIFY deckChanged FINAL)
    Q_PROPERTY(bool canRewind READ canRewind NOTIFY deckChanged FINAL)
    Q_PROPERTY(bool boosted READ boosted NOTIFY deckChanged FINAL)
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY filtersChanged FINAL)
    // The title of the empty deck.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY filtersChanged FINAL)
    // A swipe runs (from its start until the swiped card has landed).
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)

public:
    enum class View { Loading, Failed, Empty, Cards };
    Q_ENUM(View)

    explicit DiscoverController(QObject *parent = nullptr);

    DeckActions *actions() const { return m_actions; }
    void setActions(DeckActions *actions);
    SwipeGesture *gesture() { return &m_gesture; }

    View view() const;
    QString errorMessage() const;
    UserCard topCard() const;
    UserCard underCard() const;
    bool hasUnder() const { return visibleCard(1) != nullptr; }
    double topId() const;
    QString topName() const;
    QString blockQuestion() const;
    QStringList aheadPhotos() const;
    bool canRewind() const;
    bool boosted() const;
    bool filtersActive() const;
    QString emptyTitle() const;
    bool busy() const { return m_gesture.flying(); }

    // The pointer moved by (dx, dy) over the top card; ignored while busy.
    Q_INVOKABLE void dragBy(double dx, double dy);
    // The pointer let go: a swipe when the drag went far enough, else the card snaps back.
    Q_INVOKABLE void release();
    // A swipe of the top card by a button: "like", "pass" or "superlike".
    Q_INVOKABLE void swipeTop(const QString &action);
    // The name of a swipe ("like", "pass" or "superlike") as the deck's buttons and its news say
    // it.
    Q_INVOKABLE QString actionName(const QString &action) const;
    // Arrow keys swipe the top card; only a fresh press counts. Whether the key was used.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // A key let go (or every key, when the deck loses the keyboard): its next press swipes again.
    Q_INVOKABLE void keyReleased(int key, bool autoRepeat);
    Q_INVOKABLE void releaseKeys() { m_heldKeys.clear(); }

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
    void busyChanged();
    void matched(const UserCard &card, double matchupId);
    void toast(const QString &message, bool error);
    // A swipe has started: what a screen reader should hear (the swipe and who comes next).
    void spoken(const QString &text);

private:
    // The n-th card shown (the flying one left out), or null; read on every pointer move, so it
    // walks the deck in place instead of copying it.
    const UserCard *visibleCard(qsizetype n) const;
    const Deck *deck() const;
    void swiped(const OutcomeOf<SwipeResult> &outcome);
    void show(const Outcome &outcome);

    QPointer<DeckActions> m_actions;
    QPointer<ModalRequest> m_matchDialog;
    SwipeGesture m_gesture;
    // Keys pressed and not let go: a repeat that the platform does not mark is one too.
    QSet<int> m_heldKeys;
};
