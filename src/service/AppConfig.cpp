#include "service/AppConfig.h"

#include "platform/DataDirectory.h"

#include <QDir>
#include <QStandardPaths>

namespace {
std::unique_ptr<AppConfig> &instance()
{
    static std::unique_ptr<AppConfig> config;
    return config;
}

QString envOr(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
} // namespace

const AppConfig &AppConfig::shared()
{
    if (!instance())
        instance().reset(new AppConfig);
    return *instance();
}

void AppConfig::reload()
{
    instance().reset(new AppConfig);
}

AppConfig::AppConfig()
{
    m_configPath = envOr("KVT_CONFIG", QStringLiteral(":/config/kvt.ini"));
    QSettings file(m_configPath, QSettings::IniFormat);
    m_serviceBase = envOr("KVT_SERVICE_BASE", file.value("service/base").toString());
    while (m_serviceBase.endsWith('/'))
        m_serviceBase.chop(1);
    m_guestToken = envOr("KVT_GUEST_TOKEN", file.value("service/guestToken").toString());
    m_signingKey = envOr("KVT_SIGNING_KEY", file.value("service/signingKey").toString());
    m_dataDir = DataDirectory::path();
    // Read once: launch asks for a dozen values.
    for (const QString &key : file.allKeys())
        m_values.insert(key, file.value(key).toString());
}

QString AppConfig::urlForPath(const QString &path) const
{
    return m_serviceBase + QLatin1Char('/') + path;
}

QString AppConfig::value(const QString &key) const
{
    return m_values.value(key);
}

QString AppConfig::documentsDir() const
{
    const QString dir = m_dataDir + QStringLiteral("/Documents");
    QDir().mkpath(dir);
    return dir;
}

std::unique_ptr<QSettings> AppConfig::userDefaults() const
{
    QDir().mkpath(m_dataDir);
    return std::make_unique<QSettings>(m_dataDir + QStringLiteral("/defaults.ini"), QSettings::IniFormat);
}
