#pragma once

#include "mall/address/KVTCityModel.h"

// Told the city picked on the city list, just before the city list returns
// to the delegate's own screen. Must be a QObject; held without ownership.
class KVTSelectCityControllerDelegate
{
public:
    virtual ~KVTSelectCityControllerDelegate() = default;
    virtual void KVTSelectCityControllerDidChooseCity(const KVTCityModel &city) = 0;
};
