#include "service/UserDefaults.h"

#include "platform/FileWriteQueue.h"
#include "platform/PendingValues.h"
#include "service/AppConfig.h"

#include <QFile>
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

// Values whose write waits its turn in the write queue (none: the key
// removed), so they read back at once.
PendingValues<std::optional<QString>> &waiting()
{
    static PendingValues<std::optional<QString>> values;
    return values;
}

// Stores value (none: removes the key), at once or in its turn.
void store(const QString &key, const std::optional<QString> &value)
{
    waiting().add(key, value);
    FileWriteQueue::run([key, value] {
        const auto settings = AppConfig::shared().userDefaults();
        if (value)
            settings->setValue(key, *value);
        else
            settings->remove(key);
        syncOwnerOnly(*settings);
        waiting().done(key);
    });
}
} // namespace

QString UserDefaults::stringForKey(const QString &key)
{
    if (const std::optional<std::optional<QString>> pending = waiting().find(key))
        return pending->value_or(QString());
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
