#include "mall/KVTCityModel.h"
