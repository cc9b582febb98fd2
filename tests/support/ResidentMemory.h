#pragma once

#include <QFile>
#include <QList>

#if defined(__SANITIZE_ADDRESS__)
#define KVT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVT_ASAN 1
#endif
#endif
#ifdef KVT_ASAN
// From the sanitizer's runtime (its headers are not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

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

// Memory the program holds. Under the address sanitizer freed blocks sit
// in its quarantine and stay resident, so the live heap is what counts.
inline qint64 heldBytes()
{
#ifdef KVT_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return residentBytes();
#endif
}
