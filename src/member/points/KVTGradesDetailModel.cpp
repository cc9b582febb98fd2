/*
 * Maps one JSON ledger entry onto the model through JsonMapper.
 */
#include "member/points/KVTGradesDetailModel.h"

#include "service/JsonMapper.h"

KVTGradesDetailModel KVTGradesDetailModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTGradesDetailModel>(object);
}
