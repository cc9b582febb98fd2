#include "service/AppConfig.h"

#include "platform/DataDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

QString AppConfig::shortVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(KVT_APP_VERSION) : version;
}

QString AppConfig::value(const QString &key) const
{
    return m_values.value(key);
}

namespace {
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString AppConfig::privateDir(const QString &relative) const
{
    return DataDirectory::privateDirUnder(m_dataDir, relative);
}

void AppConfig::makeOwnerOnlyFile(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        // Made with its final mode, so it is never readable by others.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile))
            file.close();
        return;
    }
    if (file.permissions() != kOwnerOnlyFile)
        file.setPermissions(kOwnerOnlyFile);
}

QString AppConfig::documentsDir() const
{
    return privateDir(QStringLiteral("Documents"));
}

std::unique_ptr<QSettings> AppConfig::userDefaults() const
{
    const QString path = privateDir() + QStringLiteral("/defaults.ini");
    // The store rewrites through a save file, which keeps this mode.
    makeOwnerOnlyFile(path);
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
