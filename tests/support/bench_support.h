#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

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

// The files below a folder and their bytes together.
struct FolderContents
{
    int files = 0;
    qint64 bytes = 0;
};
inline FolderContents contentsOf(const QString &folder)
{
    FolderContents result;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        it.next();
        ++result.files;
        result.bytes += it.fileInfo().size();
    }
    return result;
}

// A benchmark's surroundings, made before its application object: the offscreen platform unless
// another is asked for, and an image cache folder of its own that goes with it.
struct BenchHome
{
    QTemporaryDir cacheHome;
    BenchHome()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    }
};
