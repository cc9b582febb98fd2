#include "mall/address/KVTEditAddressModel.h"
