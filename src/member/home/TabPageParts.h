#pragma once

#include "ui/KVTBanner.h"
#include "ui/KVTNewsModel.h"
#include "ui/LinkOpener.h"
#include "ui/ScrollPage.h"

#include <QList>
#include <QString>
#include <functional>

class KVTBannerCell;
class KVTNewsCell;
class QListView;
class QObject;
class RowListModel;
class Screen;

// The parts the home, invest and service tabs build their pages from: the
// carousel on top, the latest news list and what a tap on either opens.
namespace TabPageParts {
// The carousel, 145 high, added next in page's column.
KVTBannerCell *addCarousel(const ScrollPage::Page &page, const QString &objectName);
// Gives list its rows and its painting cell; a tapped row goes to tapped
// for as long as receiver lives.
KVTNewsCell *setUpNews(QListView *list, RowListModel *rows, QObject *receiver, const std::function<void(int)> &tapped);
// Shows news in list, which grows to its rows.
void showNews(QListView *list, RowListModel *rows, const QList<KVTNewsModel> &news);
// The page of the news at row; a row out of range opens nothing.
void openNews(Screen *from, const QList<KVTNewsModel> &news, int row);
// What the picture link at index opens; an index out of range opens nothing.
void openLink(Screen *from, const QList<KVTBanner> &links, qint64 index,
              LinkOpener::PictureLinkRule rule = LinkOpener::PictureLinkRule::ProductFirst);
} // namespace TabPageParts
