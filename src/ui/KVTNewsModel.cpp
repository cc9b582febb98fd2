#include "ui/KVTNewsModel.h"
