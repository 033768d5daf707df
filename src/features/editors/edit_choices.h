#pragma once

#include "models/me.h"
#include "models/options.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AsyncHolder;

Q_MOC_INCLUDE("providers/async_value.h")

namespace EditRules {
// The cities whose lower-cased name holds the query (trimmed, lower-cased), in the list's
// order; all of them for an empty query.
QStringList filterCities(const QStringList &cities, const QString &query);
// A choice's text: the emoji, a space and the label, or the label alone.
QString choiceText(const std::optional<QString> &emoji, const QString &label);
} // namespace EditRules

// The city list of the city sheet, filtered as the user types.
class CityChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A holder whose value is the list of city names.
    Q_PROPERTY(AsyncHolder *source READ source WRITE setSource NOTIFY changed FINAL)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed FINAL)
    Q_PROPERTY(QStringList cities READ cities NOTIFY changed FINAL)

public:
    using QObject::QObject;

    AsyncHolder *source() const { return m_source; }
    void setSource(AsyncHolder *source);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QStringList cities() const;

signals:
    void changed();

private:
    QPointer<AsyncHolder> m_source;
    QString m_query;
};

// The goal sheet's rows: {value, text} per relationship goal, in the service's order.
class GoalChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A holder whose value is the service's Options.
    Q_PROPERTY(AsyncHolder *source READ source WRITE setSource NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList goals READ goals NOTIFY changed FINAL)

public:
    using QObject::QObject;

    AsyncHolder *source() const { return m_source; }
    void setSource(AsyncHolder *source);
    QVariantList goals() const;

signals:
    void changed();

private:
    QPointer<AsyncHolder> m_source;
};

// The interests sheet's choice: at most ten ids, kept in the order they were chosen.
class InterestChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A holder whose value is the list of all interests.
    Q_PROPERTY(AsyncHolder *source READ source WRITE setSource NOTIFY itemsChanged FINAL)
    // {id, text} per interest, in the list's order. It changes only with the list itself, so
    // that choosing keeps the chips (and the keyboard focus) where they are.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged FINAL)
    Q_PROPERTY(QVariantList chosen READ chosen NOTIFY changed FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed FINAL)

public:
    static constexpr int limit = 10;

    using QObject::QObject;

    AsyncHolder *source() const { return m_source; }
    void setSource(AsyncHolder *source);
    QVariantList items() const;
    QVariantList chosen() const;
    QString subtitle() const;

    // Starts from these ids (numbers, in order).
    Q_INVOKABLE void start(const QVariantList &ids);
    // Selects or deselects; selecting past the limit changes nothing and says `limitReached`.
    Q_INVOKABLE void toggle(double id);

    const QList<qint64> &chosenIds() const { return m_chosen; }

signals:
    void changed();
    void itemsChanged();
    void limitReached(const QString &message);

private:
    QPointer<AsyncHolder> m_source;
    QList<qint64> m_chosen;
};
