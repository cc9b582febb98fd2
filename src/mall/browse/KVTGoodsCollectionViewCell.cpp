#include "mall/browse/KVTGoodsCollectionViewCell.h"

#include "mall/facade/KVTPointsText.h"
#include "mall/facade/KVTProductModel.h"

// Maps a product record to its grid item: picture URL, loading image name, product name, and the
// points text made from score.
PaintedGoodsGrid::Item KVTGoodsCollectionViewCell::item(const QVariant &record)
{
    const auto product = record.value<KVTProductModel>();
    return {product.pic1url, QStringLiteral("商品详情@2"), product.name, KVTPointsText::pointsText(product.score)};
}
