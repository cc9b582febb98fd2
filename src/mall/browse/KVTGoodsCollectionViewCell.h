#pragma once

#include "platform/PaintedGoodsGrid.h"

// What a goods item of the category grid shows: picture ("商品详情@2"
// until it arrives), name and "%@ 积分". Records are KVTProductModel.
class KVTGoodsCollectionViewCell
{
public:
    KVTGoodsCollectionViewCell() = delete;
    static PaintedGoodsGrid::Item item(const QVariant &record);
};
