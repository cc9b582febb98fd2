#include "content/news/KVTNewsModel.h"
