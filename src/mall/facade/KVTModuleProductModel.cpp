/*
 * Builds or fills the product entry from JSON, mapping keys onto its gadget properties through
 * JsonMapper.
 */
#include "mall/facade/KVTModuleProductModel.h"

#include "service/JsonMapper.h"

void KVTModuleProductModel::fill(const QJsonObject &object)
{
    JsonMapper::fill(*this, object);
}

KVTModuleProductModel KVTModuleProductModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTModuleProductModel>(object);
}
