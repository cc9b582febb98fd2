/*
 * Registers placeholder factories for the product, web and any extra screens, and checks that a
 * list's header sits flush at the list's top.
 */
#include "MallScreens.h"

#include "platform/ListHeaderView.h"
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
        // Splits at the first slash: "Home/Web" gives Home and Web, and the identifier keeps any
        // later slashes.
        const QString identifier = pair.section(QLatin1Char('/'), 1);
        Storyboard::registerScreen(storyboard, identifier,
                                   [storyboard, identifier] { return new PlaceholderScreen(storyboard, identifier); });
    }
}

bool MallScreens::headsList(QAbstractItemView *list, QWidget *header)
{
    // A null header fails first, before anything is read from it.
    return header && ListHeaderView::headerOf(list) == header && header->isVisible()
        && list->verticalScrollBar()->value() == 0 && header->y() == 0
        && header->width() == list->viewport()->width();
}
