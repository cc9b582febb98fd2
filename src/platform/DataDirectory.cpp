#include "platform/DataDirectory.h"

#include "platform/PrivateFiles.h"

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
    // Each folder from the base down is a real one: a link in its place is
    // replaced, so nothing of the app's is kept where it leads.
    QString dir = base;
    PrivateFiles::makeFolder(dir);
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        dir += QLatin1Char('/') + part;
        PrivateFiles::makeFolder(dir);
    }
    return dir;
}
