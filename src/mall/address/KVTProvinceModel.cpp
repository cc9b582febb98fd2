/*
 * Maps a JSON array of provinces, each with its cities, to models.
 */
#include "mall/address/KVTProvinceModel.h"

#include "service/JsonMapper.h"

QList<KVTProvinceModel> KVTProvinceModel::listFromData(const QJsonValue &data)
{
    return JsonMapper::listFromJson<KVTProvinceModel>(data.toArray());
}
