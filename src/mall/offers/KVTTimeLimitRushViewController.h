#pragma once

#include "mall/facade/KVTProductModel.h"
#include "ui/KVTBaseViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

class KVTTimeLimitRushTableViewCell;
class LoadMoreFooter;
class PagedListController;
class PictureCarousel;
class PullToRefreshHeader;
class QLabel;
class QListView;
class QWidget;
class RowListModel;

// Offers for a limited time: "正在抢兑" (running now, each with its time
// left) and "即将上新" (to come, with their start), each paged on its own,
// under a carousel and the switch bar.
//
// The now countdowns run only while the screen shows the now list and
// pause otherwise (also while a product page covers it), so the time shown
// is always the true time left; rows a refresh replaces stop theirs.
class KVTTimeLimitRushViewController : public KVTBaseViewController
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 195;
    static constexpr int kCarouselHeight = 145;
    static constexpr int kNowTag = 3000;
    static constexpr int kComingTag = 3001;

    explicit KVTTimeLimitRushViewController(QObject *parent = nullptr);
    ~KVTTimeLimitRushViewController() override;
    QString pageName() const override { return QStringLiteral("KVTTimeLimitRushViewController"); }

    QListView *baseTabelView() const { return m_baseTabelView; }
    // 0: the now list shows, 1: the coming list.
    int switchon() const { return m_switchon; }
    PagedListController *nowList() const { return m_now; }
    PagedListController *comingList() const { return m_coming; }
    RowListModel *currentProductsArray() const;
    RowListModel *furtureProductsArray() const;
    const QJsonArray &rollImageArray() const { return m_rollImageArray; }
    PullToRefreshHeader *refreshHeader() const { return m_header; }
    LoadMoreFooter *loadMoreFooter() const { return m_footer; }
    QWidget *headView() const { return m_headView; }
    QLabel *doingLabel() const { return m_doingLabel; }
    QLabel *furtureLabel() const { return m_furtureLabel; }
    QWidget *nowButton() const { return m_nowButton; }
    QWidget *comingButton() const { return m_comingButton; }
    // Null while there are no pictures.
    PictureCarousel *carousel() const { return m_carousel; }
    KVTTimeLimitRushTableViewCell *cell() const { return m_cell; }

    void headRefresh();
    void footerMore();
    void sitchList(int tag);
    void cycleScrollViewDidSelectItemAtIndex(int index);

    // What an arrived now page does to its rows, from row `first` on: each
    // takes the answer's current time and is replaced by that copy, and its
    // countdown is made; the offers are added to counting.
    static void addCountdowns(RowListModel *rows, int first, const QString &currentTime,
                              QList<KVTProductModel> &counting);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    PagedListController *makeList(const QString &type);
    void loadPictures();
    void buildHeader();
    void rebuildCarousel();
    void nowPageArrived(int page, const QJsonObject &answer);
    void updateCountdowns();
    void markBar();
    void endIndicators();
    PagedListController *shownList() const { return m_switchon == 0 ? m_now : m_coming; }

    QJsonArray m_rollImageArray;
    int m_switchon = 0;
    quint64 m_pictureSerial = 0;
    bool m_picturesBusy = false;
    // The now products whose countdowns this screen started.
    QList<KVTProductModel> m_counting;

    QListView *m_baseTabelView = nullptr;
    KVTTimeLimitRushTableViewCell *m_cell = nullptr;
    PagedListController *m_now = nullptr;
    PagedListController *m_coming = nullptr;
    PullToRefreshHeader *m_header = nullptr;
    LoadMoreFooter *m_footer = nullptr;
    QWidget *m_headView = nullptr;
    QWidget *m_pictures = nullptr;
    QPointer<PictureCarousel> m_carousel;
    QLabel *m_doingLabel = nullptr;
    QLabel *m_doingImageView = nullptr;
    QLabel *m_furtureLabel = nullptr;
    QLabel *m_furtureImageView = nullptr;
    QWidget *m_nowButton = nullptr;
    QWidget *m_comingButton = nullptr;
};
