#include "mall/address/KVTCityModel.h"
