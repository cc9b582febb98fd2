/*
 * Builds a KVTConvertRecordModel from a JSON object through JsonMapper's generic property mapping.
 */
#include "mall/lists/KVTConvertRecordModel.h"

#include "service/JsonMapper.h"

KVTConvertRecordModel KVTConvertRecordModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTConvertRecordModel>(object);
}
