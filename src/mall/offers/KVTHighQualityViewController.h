#pragma once

#include "mall/facade/KVTRollImageModel.h"
#include "ui/KVTBaseViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

class LoadMoreFooter;
class PagedListController;
class PictureCarousel;
class PullToRefreshHeader;
class QListView;
class QWidget;
class RowListModel;

// High-quality goods, ten a page, under a carousel. Pull-down asks page 1
// and replaces rows and pictures; pull-up appends the next page. The
// carousel comes from page-1 answers only.
class KVTHighQualityViewController : public KVTBaseViewController
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 155;
    static constexpr int kCarouselHeight = 145;

    explicit KVTHighQualityViewController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTHighQualityViewController"); }

    QListView *baseTabelView() const { return m_baseTabelView; }
    RowListModel *products() const;
    const QList<KVTRollImageModel> &rollImageArray() const { return m_rollImageArray; }
    PagedListController *list() const { return m_list; }
    PullToRefreshHeader *refreshHeader() const { return m_header; }
    LoadMoreFooter *loadMoreFooter() const { return m_footer; }
    // The list's header view: the carousel's strip.
    QWidget *headView() const { return m_headView; }
    // Null while there are no pictures.
    PictureCarousel *carousel() const { return m_carousel; }

    void cycleScrollViewDidSelectItemAtIndex(int index);

protected:
    void viewDidLoad() override;

private:
    void pageArrived(int page, const QJsonObject &answer);
    void rebuildHeader();

    QList<KVTRollImageModel> m_rollImageArray;
    QListView *m_baseTabelView = nullptr;
    QPointer<QWidget> m_headView;
    QPointer<PictureCarousel> m_carousel;
    PagedListController *m_list = nullptr;
    PullToRefreshHeader *m_header = nullptr;
    LoadMoreFooter *m_footer = nullptr;
};
