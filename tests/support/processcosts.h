#pragma once

#include <QDir>
#include <QFile>

#include <unistd.h>

// What the running process holds: its resident memory and its open files.
namespace ProcessCosts {

inline qint64 residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

inline qint64 openFiles()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

} // namespace ProcessCosts
