#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// A field of /proc/self/status in MiB, as Linux counts it (-1 where it cannot be read).
inline double statusMiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The process's resident memory in MiB.
inline double residentMiB()
{
    return statusMiB("VmRSS");
}

// The most resident memory the process has had so far, in MiB.
inline double peakResidentMiB()
{
    return statusMiB("VmHWM");
}
