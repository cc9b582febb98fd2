#include "mall/KVTEditAddressModel.h"
