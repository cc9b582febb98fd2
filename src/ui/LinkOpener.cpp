/*
 * Pushes either a product page through the app-filled productOpener or the "Home"/"Web" screen
 * onto the opener's navigation stack, after checking that a stack exists.
 */
#include "ui/LinkOpener.h"

#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/WebAddress.h"

#include <QUrl>

std::function<void(Screen *, const QString &)> LinkOpener::productOpener;

bool LinkOpener::openPictureLink(Screen *from, const QString &tProductId, const QString &linkUrl,
                                 const QString &title, PictureLinkRule rule)
{
    // A product id with no stack or opener gives false, without falling back to the link.
    if (rule == PictureLinkRule::ProductFirst && !tProductId.isEmpty()) {
        if (!from || !from->navigationController() || !productOpener)
            return false;
        productOpener(from, tProductId);
        return true;
    }
    return openWebPage(from, linkUrl, title);
}

bool LinkOpener::openWebPage(Screen *from, const QString &url, const QString &title)
{
    NavigationContainer *nav = from ? from->navigationController() : nullptr;
    if (!nav || !WebAddress::isWeb(QUrl(url)))
        return false;
    Screen *web = Storyboard::instantiate(QStringLiteral("Home"), QStringLiteral("Web"));
    // An empty but non-null title is still set.
    if (!title.isNull())
        web->setTitle(title);
    // The address reaches the web screen as its urlString property.
    web->setProperty("urlString", url);
    web->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(web, true);
    return true;
}
