#pragma once

#include "mall/address/KVTProvinceModel.h"

// Told the province picked on the province list. Must be a QObject; held
// without ownership.
class KVTSelectProvinceControllerDelegate
{
public:
    virtual ~KVTSelectProvinceControllerDelegate() = default;
    virtual void KVTSelectProvinceControllerDidChooseProvince(const KVTProvinceModel &province) = 0;
};
