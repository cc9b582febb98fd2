/*
 * Pieces the tab pages share. They add a 145-high carousel to a scroll page's layout, wire a news
 * list to its model and painter, and size that list to its rows. They also open a tapped news item
 * or picture link after checking its index.
 */
#include "member/home/TabPageParts.h"

#include "member/home/KVTNewsCell.h"
#include "platform/RowListModel.h"
#include "ui/KVTBannerCell.h"

#include <QListView>
#include <QVBoxLayout>

namespace {
constexpr int kCarouselHeight = 145;
} // namespace

namespace TabPageParts {

KVTBannerCell *addCarousel(const ScrollPage::Page &page, const QString &objectName)
{
    auto *cell = new KVTBannerCell(page.content);
    cell->setObjectName(objectName);
    cell->setFixedHeight(kCarouselHeight);
    page.layout->addWidget(cell);
    return cell;
}

KVTNewsCell *setUpNews(QListView *list, RowListModel *rows, QObject *receiver, const std::function<void(int)> &tapped)
{
    list->setModel(rows);
    auto *cell = new KVTNewsCell(list);
    // Taps reach tapped as a row number only while receiver lives, because it is the connection's
    // context.
    QObject::connect(cell, &PaintedRowDelegate::rowTapped, receiver,
                     [tapped](const QModelIndex &index) { tapped(index.row()); });
    return cell;
}

void showNews(QListView *list, RowListModel *rows, const QList<KVTNewsModel> &news)
{
    rows->setRows(RowListModel::wrap(news));
    // The list is exactly as tall as its rows at 80 each: five news give 400 and none give 0, so
    // only the page scrolls.
    list->setFixedHeight(KVTNewsCell::kRowHeight * int(news.size()));
}

void openNews(Screen *from, const QList<KVTNewsModel> &news, int row)
{
    // A row outside the news list handed in does nothing.
    if (row < 0 || row >= news.size())
        return;
    const KVTNewsModel &item = news.at(row);
    LinkOpener::openWebPage(from, item.url, item.newsType);
}

void openLink(Screen *from, const QList<KVTBanner> &links, qint64 index, LinkOpener::PictureLinkRule rule)
{
    // The picture index gets the same check, and the 64-bit index is compared with the list size
    // directly.
    if (index < 0 || index >= links.size())
        return;
    const KVTBanner &link = links.at(index);
    LinkOpener::openPictureLink(from, link.tProductId, link.linkUrl, link.title, rule);
}

} // namespace TabPageParts
