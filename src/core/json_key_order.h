#pragma once

#include <QByteArray>
#include <QStringList>

// QJsonObject keeps its keys sorted, but a few answers carry meaning in the order the service
// wrote them (the validation errors: the first field listed is the one to show). This reads
// the keys of the object at `member` of the top-level object, in document order. An unreadable
// document, or a member that is not an object, gives an empty list.
QStringList jsonMemberKeysInOrder(const QByteArray &json, const QString &member);
