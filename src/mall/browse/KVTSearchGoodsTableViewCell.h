#pragma once

#include "mall/product/KVTGoodsRowCell.h"

// A search result row (a KVTProductModel): picture, name and points.
class KVTSearchGoodsTableViewCell : public KVTGoodsRowCell
{
    Q_OBJECT
public:
    using KVTGoodsRowCell::KVTGoodsRowCell;
};
