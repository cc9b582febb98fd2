#pragma once

#include "mall/product/KVTGoodsRowCell.h"

// A high-quality goods row (a KVTProductModel): picture, name and points.
class KVTHighQualityTableViewCell : public KVTGoodsRowCell
{
    Q_OBJECT
public:
    using KVTGoodsRowCell::KVTGoodsRowCell;
};
