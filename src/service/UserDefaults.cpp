#include "service/UserDefaults.h"

#include "platform/FileWriteQueue.h"
#include "service/AppConfig.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <optional>

namespace {
// The store holds values such as the first gesture drawing: owner-only,
// like every file of the device's records. Rewritten whole on each sync.
void syncOwnerOnly(QSettings &settings)
{
    settings.sync();
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Values whose write waits its turn in the write queue (a null text: the
// key removed), so they read back at once; each with the number of queued
// writes that still name its key.
struct Waiting
{
    QMutex mutex;
    QHash<QString, std::pair<std::optional<QString>, int>> values;
};

Waiting &waiting()
{
    static Waiting w;
    return w;
}

// Stores value (none: removes the key), at once or in its turn.
void store(const QString &key, const std::optional<QString> &value)
{
    Waiting &w = waiting();
    {
        QMutexLocker lock(&w.mutex);
        std::pair<std::optional<QString>, int> &entry = w.values[key];
        entry.first = value;
        ++entry.second;
    }
    FileWriteQueue::run([key, value] {
        const auto settings = AppConfig::shared().userDefaults();
        if (value)
            settings->setValue(key, *value);
        else
            settings->remove(key);
        syncOwnerOnly(*settings);
        Waiting &w = waiting();
        QMutexLocker lock(&w.mutex);
        const auto it = w.values.find(key);
        if (it != w.values.end() && --it->second == 0)
            w.values.erase(it);
    });
}
} // namespace

QString UserDefaults::stringForKey(const QString &key)
{
    {
        Waiting &w = waiting();
        QMutexLocker lock(&w.mutex);
        const auto it = w.values.constFind(key);
        if (it != w.values.constEnd())
            return it->first.value_or(QString());
    }
    const QVariant value = AppConfig::shared().userDefaults()->value(key);
    return value.isValid() ? value.toString() : QString();
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    store(key, value);
}

void UserDefaults::remove(const QString &key)
{
    store(key, std::nullopt);
}
