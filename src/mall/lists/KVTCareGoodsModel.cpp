/*
 * Builds a favourite from one JSON object via JsonMapper.
 */
#include "mall/lists/KVTCareGoodsModel.h"

#include "service/JsonMapper.h"

KVTCareGoodsModel KVTCareGoodsModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTCareGoodsModel>(object);
}
