#pragma once

#include <QFile>
#include <QList>

// Resident memory of this process in bytes, -1 where it cannot be read:
// for tests that an oversized answer never sits in memory whole.
inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096;
}
