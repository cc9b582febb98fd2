/*
 * Builds the share content from one service JSON object through the shared JSON mapper.
 */
#include "content/invite/KVTShareModel.h"

#include "service/JsonMapper.h"

KVTShareModel KVTShareModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTShareModel>(object);
}
