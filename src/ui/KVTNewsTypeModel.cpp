#include "ui/KVTNewsTypeModel.h"
