#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppScope;
class AsyncHolder;

Q_MOC_INCLUDE("providers/app_scope.h")

// The report reasons of the service's options, as the report sheet shows them: loading, failed
// (with the display text) or loaded. Reads the options of the scope it is given.
class ReportOptions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppScope *scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    // Each entry: {value, label}, in the service's order.
    Q_PROPERTY(QVariantList reasons READ reasons NOTIFY changed)

public:
    explicit ReportOptions(QObject *parent = nullptr);

    AppScope *scope() const;
    void setScope(AppScope *scope);

    bool isLoading() const;
    bool hasError() const;
    QString errorMessage() const;
    QVariantList reasons() const;

    // Marks the options stale, so they are fetched again.
    Q_INVOKABLE void retry();

signals:
    void scopeChanged();
    void changed();

private:
    AsyncHolder *holder() const;

    QPointer<AppScope> m_scope;
};
