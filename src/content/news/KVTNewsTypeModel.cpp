#include "content/news/KVTNewsTypeModel.h"
