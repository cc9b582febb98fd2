/*
 * Pushes the goodsDetails page of the PointMarket storyboard onto the opener's stack, animated and
 * with the bottom bar hidden. A null opener, or one outside a stack, opens nothing. A
 * KVTGoodsDetailsViewController gets the whole model; any other screen gets only the productid
 * property.
 */
#include "mall/product/MallNavigation.h"

#include "mall/facade/KVTProductModel.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"

namespace MallNavigation {

void openProduct(Screen *from, const KVTProductModel &product)
{
    NavigationContainer *nav = from ? from->navigationController() : nullptr;
    if (!nav)
        return;
    Screen *screen = Storyboard::instantiate(QStringLiteral("PointMarket"), QStringLiteral("goodsDetails"));
    if (auto *page = qobject_cast<KVTGoodsDetailsViewController *>(screen))
        page->setProductModel(product);
    else
        screen->setProperty("productid", product.productid); // a stand-in still learns which product
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

} // namespace MallNavigation
