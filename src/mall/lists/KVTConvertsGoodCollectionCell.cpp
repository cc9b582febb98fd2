/*
 * Turns a KVTCanConvertModel held in a QVariant into a grid item (picture, name, points label),
 * and computes the grid's fixed layout from the screen and view widths.
 */
#include "mall/lists/KVTConvertsGoodCollectionCell.h"

#include "mall/lists/KVTCanConvertModel.h"

PaintedGoodsGrid::Item KVTConvertsGoodCollectionCell::item(const QVariant &record)
{
    const auto product = record.value<KVTCanConvertModel>();
    return {product.pic2url, QString(), product.name, StyledText(QStringLiteral("%1 积分").arg(product.score))};
}

PaintedGoodsGrid::Layout KVTConvertsGoodCollectionCell::layout(int screenWidth, int viewWidth)
{
    PaintedGoodsGrid::Layout layout;
    // The column index is ignored, so every item gets the same width: on a 375-wide screen, 375 /
    // 2 - 20 = 167.
    layout.itemWidth = [screenWidth](int) { return screenWidth / 2 - 20; };
    layout.itemHeight = viewWidth == 320 ? 200 : 180;
    // 2.5 points above and below each row.
    layout.topInset = 3;
    layout.bottomInset = 2;
    layout.leftInset = 5;
    layout.rightInset = 5;
    // The text under the picture keeps 57 points, so the picture is 143 high on a 320-wide view
    // and 123 otherwise.
    layout.pictureHeight = layout.itemHeight - 57;
    return layout;
}
