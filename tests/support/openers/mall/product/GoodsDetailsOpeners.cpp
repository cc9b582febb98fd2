// The product page as a catalogue row opens it: a reference to product 1001.
#include "SampleOpeners.h"

#include "mall/facade/KVTProductModel.h"
#include "mall/product/KVTGoodsDetailsViewController.h"

namespace {
const bool goodsDetails = SampleOpeners::add(QStringLiteral("PointMarket/goodsDetails"), [](Screen *screen) {
    if (auto *page = qobject_cast<KVTGoodsDetailsViewController *>(screen))
        page->setProductModel(KVTProductModel::reference(QStringLiteral("1001")));
});
} // namespace
