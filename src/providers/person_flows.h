#pragma once

#include "models/report_choice.h"
#include "providers/outcome.h"

#include <QVariantMap>

#include <functional>

// Reporting and blocking another person, the same on every screen that shows one: the question
// first, then the facade's own call (which knows what follows it), then what the screen says.
namespace PersonFlows {

inline const QString reported = QStringLiteral("Жалоба отправлена. Мы разберёмся.");
inline const QString blocked = QStringLiteral("Пользователь заблокирован.");

// The report sheet's reason (and the description, when one was written) handed to `send`; an
// answer without a reason sends nothing.
QCoro::Task<Outcome> report(QPointer<QObject> facade, Ask<QVariantMap> sheet,
                            std::function<QCoro::Task<>(ReportChoice)> send);

// The yes/no question, then `block`; `doneText` is what the screen says after.
QCoro::Task<Outcome> block(QPointer<QObject> facade, Ask<bool> confirm,
                           std::function<QCoro::Task<>()> block, QString doneText);

} // namespace PersonFlows
