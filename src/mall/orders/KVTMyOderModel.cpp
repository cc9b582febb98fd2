/*
 * Fills an order from a JSON object by the gadget's property names through JsonMapper.
 */
#include "mall/orders/KVTMyOderModel.h"

#include "service/JsonMapper.h"

KVTMyOderModel KVTMyOderModel::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTMyOderModel>(object);
}
