#pragma once

#include "mall/address/KVTAddressModel.h"

#include <QtGlobal>
#include <optional>

// Told which delivery address the member has chosen in the address chooser:
// at every row tap (the address and its row) and every time the chooser
// leaves the screen (its current address, or none, with index 0).
// The delegate must be a QObject (screens are): the chooser holds it without
// ownership and calls it only while it exists.
class KVTChooseAddressControllerDelegate
{
public:
    virtual ~KVTChooseAddressControllerDelegate() = default;
    virtual void KVTChooseAddressControllerDIdChooseAddress(const std::optional<KVTAddressModel> &address,
                                                            qint64 index) = 0;
};
