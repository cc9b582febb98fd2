#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <optional>
#include <utility>

// What writes still waiting their turn will store, by key, so it reads back
// at once: the latest value, kept until every write that named the key is
// done. Safe from any thread.
template <typename T>
class PendingValues
{
public:
    // A write of value under key is on its way; call before it can run.
    void add(const QString &key, T value)
    {
        QMutexLocker lock(&m_mutex);
        std::pair<T, int> &entry = m_values[key];
        entry.first = std::move(value);
        ++entry.second;
    }
    // One write under key is done.
    void done(const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_values.find(key);
        if (it != m_values.end() && --it->second == 0)
            m_values.erase(it);
    }
    std::optional<T> find(const QString &key) const
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd())
            return std::nullopt;
        return it->first;
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, std::pair<T, int>> m_values;
};
