#include "MallScreens.h"

#include "GuiFixture.h"
#include "platform/ListHeaderView.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Storyboard.h"

#include <QAbstractItemView>
#include <QScrollBar>

void MallScreens::registerProductAndWebPages(const QStringList &morePairs)
{
    QStringList pairs{QStringLiteral("PointMarket/goodsDetails"), QStringLiteral("Home/Web")};
    pairs += morePairs;
    for (const QString &pair : std::as_const(pairs)) {
        const QString storyboard = pair.section(QLatin1Char('/'), 0, 0);
        const QString identifier = pair.section(QLatin1Char('/'), 1);
        Storyboard::registerScreen(storyboard, identifier,
                                   [storyboard, identifier] { return new PlaceholderScreen(storyboard, identifier); });
    }
}

Screen *MallScreens::push(const GuiFixture &f, const QString &storyboard, const QString &identifier, bool animated)
{
    Screen *screen = Storyboard::instantiate(storyboard, identifier);
    screen->setHidesBottomBarWhenPushed(true);
    f.topScreen()->navigationController()->pushViewController(screen, animated);
    return screen;
}

bool MallScreens::showsNoScrollBar(QWidget *window)
{
    const auto areas = window->findChildren<QAbstractScrollArea *>();
    for (const QAbstractScrollArea *area : areas) {
        if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible())
            return false;
    }
    return true;
}

bool MallScreens::headsList(QAbstractItemView *list, QWidget *header)
{
    return header && ListHeaderView::headerOf(list) == header && header->isVisible()
        && list->verticalScrollBar()->value() == 0 && header->y() == 0
        && header->width() == list->viewport()->width();
}
