#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// The process's resident memory in MiB, as Linux counts it (-1 where it cannot be read).
inline double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}
