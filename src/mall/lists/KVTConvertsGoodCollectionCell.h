#pragma once

#include "platform/PaintedGoodsGrid.h"

// What an exchangeable product shows in the grid: its picture, name and
// "%@ 积分".
class KVTConvertsGoodCollectionCell
{
public:
    static PaintedGoodsGrid::Item item(const QVariant &record);
    // Half the screen less 20 points wide; 200 high on a view exactly 320
    // points wide, else 180; rows 5 apart, 5 from the sides.
    static PaintedGoodsGrid::Layout layout(int screenWidth, int viewWidth);
};
