/*
 * Fills a carousel picture's properties from JSON through JsonMapper, either into a new record or
 * into an existing one.
 */
#include "mall/facade/KVTRollImageModel.h"

#include "service/JsonMapper.h"

void KVTRollImageModel::fill(const QJsonObject &object)
{
    JsonMapper::fill(*this, object);
}

KVTRollImageModel KVTRollImageModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTRollImageModel>(object);
}
