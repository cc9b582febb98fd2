#pragma once

#include "mall/address/KVTAddressModel.h"

// What the address book's rows ask of the book. Must be a QObject; held
// without ownership.
class KVTManageAddressCellDelagate
{
public:
    virtual ~KVTManageAddressCellDelagate() = default;
    virtual void KVTManageAddressCellDidClickIsDefaultBtn(const KVTAddressModel &model) = 0;
    virtual void KVTManageAddressCellDidClickDeleteBtn(const KVTAddressModel &model) = 0;
};
