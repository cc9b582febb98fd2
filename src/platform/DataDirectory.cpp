#include "platform/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString DataDirectory::path()
{
    const QString fromEnvironment = qEnvironmentVariable("KVT_DATA_DIR");
    return fromEnvironment.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                     : fromEnvironment;
}

QString DataDirectory::privateDir(const QString &relative)
{
    return privateDirUnder(path(), relative);
}

QString DataDirectory::privateDirUnder(const QString &base, const QString &relative)
{
    static constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto narrow = [](const QString &dir) {
        QDir().mkpath(dir);
        if (QFile::permissions(dir) != ownerOnly)
            QFile::setPermissions(dir, ownerOnly);
    };
    QString dir = base;
    narrow(dir);
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        dir += QLatin1Char('/') + part;
        narrow(dir);
    }
    return dir;
}
