#include "content/messages/KVTMyMessageModel.h"

#include "service/JsonMapper.h"

KVTMyMessageModel KVTMyMessageModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTMyMessageModel>(object);
}

bool KVTMyMessageModel::readSendtime(const QString &sendtime, QDate *date, QTime *time)
{
    // Date and time are read apart, so no time-zone rule can shift or
    // refuse a wall-clock time the service wrote.
    if (sendtime.size() != 20 || sendtime.mid(10, 2) != QLatin1String("  "))
        return false;
    const QDate d = QDate::fromString(sendtime.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime t = QTime::fromString(sendtime.mid(12), QStringLiteral("HH:mm:ss"));
    if (!d.isValid() || !t.isValid())
        return false;
    if (date)
        *date = d;
    if (time)
        *time = t;
    return true;
}
