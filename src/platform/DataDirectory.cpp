#include "platform/DataDirectory.h"

#include <QStandardPaths>

QString DataDirectory::path()
{
    const QString fromEnvironment = qEnvironmentVariable("KVT_DATA_DIR");
    return fromEnvironment.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                     : fromEnvironment;
}
