/*
 * Reads the address list out of a service answer's data value.
 */
#include "mall/address/KVTAddressModel.h"

#include "service/JsonMapper.h"

QList<KVTAddressModel> KVTAddressModel::listFromData(const QJsonValue &data)
{
    return JsonMapper::listFromJson<KVTAddressModel>(data.toArray());
}
