#include "service/UserDefaults.h"

#include "service/AppConfig.h"

#include <QSettings>

QString UserDefaults::stringForKey(const QString &key)
{
    const QVariant value = AppConfig::shared().userDefaults()->value(key);
    return value.isValid() ? value.toString() : QString();
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    AppConfig::shared().userDefaults()->setValue(key, value);
}

void UserDefaults::remove(const QString &key)
{
    AppConfig::shared().userDefaults()->remove(key);
}
