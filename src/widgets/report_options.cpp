/*
 * Turns the scope's options provider into the loading, failed or loaded state and reason list the
 * report sheet binds to. Each getter reads the provider afresh; setScope moves the forwarding of
 * the provider's `changed` to the new scope's provider and emits `changed`, so every bound
 * property re-reads.
 */
#include "report_options.h"

#include "models/options.h"
#include "providers/app_scope.h"
#include "providers/async_value.h"

#include <QVariantMap>

ReportOptions::ReportOptions(QObject *parent)
    : QObject(parent)
{}

AppScope *ReportOptions::scope() const
{
    return m_scope;
}

void ReportOptions::setScope(AppScope *scope)
{
    if (scope == m_scope)
        return;
    // Cut the old provider loose first, or its later changes would still emit `changed` here.
    if (auto *old = holder())
        disconnect(old, nullptr, this, nullptr);
    m_scope = scope;
    if (auto *now = holder())
        connect(now, &AsyncHolder::changed, this, &ReportOptions::changed);
    emit scopeChanged();
    emit changed();
}

AsyncHolder *ReportOptions::holder() const
{
    return m_scope ? m_scope->optionsProvider() : nullptr;
}

bool ReportOptions::isLoading() const
{
    const AsyncHolder *h = holder();
    // Without a scope this still reports loading; it stops once a value or an error arrives.
    return !h || (!h->hasValue() && !h->hasError());
}

bool ReportOptions::hasError() const
{
    const AsyncHolder *h = holder();
    // A failure counts only while no value is held, so an earlier value keeps showing.
    return h && h->hasError() && !h->hasValue();
}

QString ReportOptions::errorMessage() const
{
    const AsyncHolder *h = holder();
    return h ? h->errorMessage() : QString();
}

QVariantList ReportOptions::reasons() const
{
    QVariantList list;
    if (!m_scope)
        return list;
    const auto &options = m_scope->optionsProvider()->value();
    if (!options)
        return list;
    for (const Option &reason : options->reportReasons)
        list.append(QVariantMap{{QStringLiteral("value"), reason.value},
                                {QStringLiteral("label"), reason.label}});
    return list;
}

void ReportOptions::retry()
{
    if (auto *h = holder())
        h->invalidate();
}
