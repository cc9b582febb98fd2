/*
 * Builds an exchangeable-goods entry from one JSON object via JsonMapper.
 */
#include "mall/lists/KVTCanConvertModel.h"

#include "service/JsonMapper.h"

KVTCanConvertModel KVTCanConvertModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTCanConvertModel>(object);
}
