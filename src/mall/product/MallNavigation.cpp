#include "mall/product/MallNavigation.h"

#include "mall/product/KVTGoodsDetailsViewController.h"
#include "mall/facade/KVTProductModel.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/WebAddress.h"

#include <QUrl>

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

bool openPictureLink(Screen *from, const QString &tProductId, const QString &linkUrl, const QString &title,
                     PictureLinkRule rule)
{
    if (rule == PictureLinkRule::ProductFirst && !tProductId.isEmpty()) {
        if (!from || !from->navigationController())
            return false;
        openProduct(from, KVTProductModel::reference(tProductId));
        return true;
    }
    return openWebPage(from, linkUrl, title);
}

bool openWebPage(Screen *from, const QString &url, const QString &title)
{
    NavigationContainer *nav = from ? from->navigationController() : nullptr;
    if (!nav || !WebAddress::isWeb(QUrl(url)))
        return false;
    Screen *web = Storyboard::instantiate(QStringLiteral("Home"), QStringLiteral("Web"));
    if (!title.isNull())
        web->setTitle(title);
    web->setProperty("urlString", url);
    web->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(web, true);
    return true;
}

} // namespace MallNavigation
