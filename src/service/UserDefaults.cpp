#include "service/UserDefaults.h"

#include "service/AppConfig.h"

#include <QFile>
#include <QSettings>

namespace {
// The store holds values such as the first gesture drawing: owner-only,
// like every file of the device's records. Rewritten whole on each sync.
void syncOwnerOnly(QSettings &settings)
{
    settings.sync();
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
} // namespace

QString UserDefaults::stringForKey(const QString &key)
{
    const QVariant value = AppConfig::shared().userDefaults()->value(key);
    return value.isValid() ? value.toString() : QString();
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    const auto settings = AppConfig::shared().userDefaults();
    settings->setValue(key, value);
    syncOwnerOnly(*settings);
}

void UserDefaults::remove(const QString &key)
{
    const auto settings = AppConfig::shared().userDefaults();
    settings->remove(key);
    syncOwnerOnly(*settings);
}
