/*
 * Maps each element of the "giftList" array by property name through JsonMapper; data that is not
 * an object yields no records.
 */
#include "member/card/KVTVipTicketsModel.h"

#include "service/JsonMapper.h"

#include <QJsonObject>

QList<KVTVipTicketsModel> KVTVipTicketsModel::listFromData(const QJsonValue &data)
{
    const QJsonValue list = data.toObject().value(QStringLiteral("giftList"));
    if (!list.isArray())
        return {};
    return JsonMapper::listFromJson<KVTVipTicketsModel>(list.toArray());
}
