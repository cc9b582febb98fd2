/*
 * Builds a friend record from one service JSON object through the shared JSON mapper.
 */
#include "content/invite/KVTFriendModel.h"

#include "service/JsonMapper.h"

KVTFriendModel KVTFriendModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTFriendModel>(object);
}
