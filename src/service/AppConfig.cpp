/*
 * Builds one process-wide configuration on first use and lets reload() replace it. Each value
 * comes from an INI file, either the one named by KVT_CONFIG or the built-in resource, unless a
 * non-empty environment variable overrides it. The constructor reads the service base, tokens,
 * request deadline and data directory. It then caches every key of the file, so value() never
 * reopens it. Directory helpers build paths under the data directory chosen at construction.
 */
#include "service/AppConfig.h"

#include "platform/DataDirectory.h"
#include "platform/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace {
std::unique_ptr<AppConfig> &instance()
{
    // A function-local static, so nothing is built until shared() or reload() first runs.
    static std::unique_ptr<AppConfig> config;
    return config;
}

// Two minutes: far more than any answer of the service needs, even on a
// slow mobile line.
constexpr int kDefaultRequestDeadlineMs = 120000;

// An empty variable counts as unset: KVT_SERVICE_BASE="" falls back to the file's value.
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
    bool ok = false;
    // A missing, non-numeric or negative value falls back to the default: "abc" and "-5" both give
    // 120000, while "0" is kept and means no deadline.
    const int deadline = envOr("KVT_REQUEST_DEADLINE_MS", file.value("service/requestDeadlineMs").toString()).toInt(&ok);
    m_requestDeadlineMs = ok && deadline >= 0 ? deadline : kDefaultRequestDeadlineMs;
    m_dataDir = DataDirectory::path();
    // Read once: launch asks for a dozen values.
    for (const QString &key : file.allKeys())
        m_values.insert(key, file.value(key).toString());
}

QString AppConfig::urlForPath(const QString &path) const
{
    // The path is joined as given, so "/login" yields "base//login".
    return m_serviceBase + QLatin1Char('/') + path;
}

QString AppConfig::shortVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    // The compile-time version is used only when the application sets none.
    return version.isEmpty() ? QStringLiteral(KVT_APP_VERSION) : version;
}

QString AppConfig::cleartextServiceHost() const
{
    const QUrl base(m_serviceBase);
    // Any scheme other than http, https included, and a base without a host give the empty result.
    if (base.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || base.host().isEmpty())
        return QString();
    const QString host = base.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive))
        return QString();
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback() ? QString() : host;
}

QString AppConfig::value(const QString &key) const
{
    return m_values.value(key);
}

namespace {
const QString kDocuments = QStringLiteral("Documents");
} // namespace

QString AppConfig::privateDir(const QString &relative) const
{
    return DataDirectory::privateDirUnder(m_dataDir, relative);
}

QString AppConfig::documentsDir() const
{
    return privateDir(kDocuments);
}

// Static, taking the directory as a parameter, so it does not read the settings file or the
// environment.
void AppConfig::removeCutShortWrites(const QString &dataDir)
{
    PrivateFiles::removeLeftovers(dataDir);
    PrivateFiles::removeLeftovers(dataDir + QLatin1Char('/') + kDocuments);
}
