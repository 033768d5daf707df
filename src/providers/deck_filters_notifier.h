#pragma once

#include "models/deck.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The deck's quick filters for this run; all off at start.
class DeckFiltersNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    Q_PROPERTY(bool online READ online NOTIFY changed FINAL)
    Q_PROPERTY(bool verified READ verified NOTIFY changed FINAL)
    Q_PROPERTY(bool commonInterests READ commonInterests NOTIFY changed FINAL)
    Q_PROPERTY(bool active READ isActive NOTIFY changed FINAL)

public:
    explicit DeckFiltersNotifier(QObject *parent = nullptr)
        : QObject(parent)
    {}

    const DeckFilters &value() const { return m_value; }
    bool online() const { return m_value.online; }
    bool verified() const { return m_value.verified; }
    bool commonInterests() const { return m_value.commonInterests; }
    bool isActive() const { return m_value.isActive(); }

    Q_INVOKABLE DeckFilters toggleOnline();
    Q_INVOKABLE DeckFilters toggleVerified();
    Q_INVOKABLE DeckFilters toggleCommonInterests();
    Q_INVOKABLE DeckFilters reset();

signals:
    // Only on a real change: the deck fetches anew on every one.
    void changed();

private:
    DeckFilters set(DeckFilters value);

    DeckFilters m_value;
};
