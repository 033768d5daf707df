#pragma once

#include "models/user_card.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What one deck card shows, read from its UserCard, and which of its photos is on screen. The
// photo index belongs to the person: it goes back to the first photo only when a card of
// another person arrives.
class SwipeCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserCard card READ card WRITE setCard NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY cardChanged FINAL)
    // The title with what the badges show, for a screen reader.
    Q_PROPERTY(QString spokenTitle READ spokenTitle NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool verified READ verified NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool likedYou READ likedYou NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool boosted READ boosted NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY cardChanged FINAL)
    // The first four interests' labels.
    Q_PROPERTY(QStringList interests READ interests NOTIFY cardChanged FINAL)
    Q_PROPERTY(int photoCount READ photoCount NOTIFY cardChanged FINAL)
    Q_PROPERTY(QStringList photoUrls READ photoUrls NOTIFY cardChanged FINAL)
    Q_PROPERTY(int photoIndex READ photoIndex NOTIFY photoChanged FINAL)
    // The photo on screen; empty without photos (the placeholder shows).
    Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY photoChanged FINAL)

public:
    static constexpr int shownInterests = 4;

    using QObject::QObject;

    UserCard card() const { return m_card.value_or(UserCard()); }
    void setCard(const UserCard &card);
    bool hasCard() const { return m_card.has_value(); }
    QString title() const;
    QString spokenTitle() const;
    bool verified() const { return m_card && m_card->isVerified; }
    bool online() const { return m_card && m_card->isOnline; }
    bool likedYou() const { return m_card && m_card->likedYou; }
    bool boosted() const { return m_card && m_card->isBoosted; }
    QString infoLine() const;
    QStringList interests() const;
    int photoCount() const { return m_card ? int(m_card->photos.size()) : 0; }
    QStringList photoUrls() const;
    int photoIndex() const { return m_index; }
    QString photoUrl() const;

    // The next (+1) or previous (−1) photo; nothing past either end.
    Q_INVOKABLE void flip(int delta);

signals:
    void cardChanged();
    void photoChanged();

private:
    std::optional<UserCard> m_card;
    int m_index = 0;
};
