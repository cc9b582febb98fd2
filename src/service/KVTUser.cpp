#include "service/KVTUser.h"
