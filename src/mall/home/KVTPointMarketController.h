#pragma once

#include "mall/product/KVTIndexPathButton.h"
#include "mall/facade/KVTProCategoryModel.h"
#include "mall/facade/KVTProductModel.h"
#include "mall/facade/KVTRollImageModel.h"
#include "mall/home/KVTShopCategaryTableViewCell.h"
#include "mall/home/KVTShopDigitsTableViewCell.h"
#include "mall/home/KVTShopGoodsTableViewCell.h"
#include "platform/PictureCarousel.h"
#include "platform/PullToRefreshHeader.h"
#include "ui/KVTBaseViewController.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QScrollArea>

class KVTUserModel;
class RowListModel;

// The first page of the points-mall tab: carousel and search box on top,
// then the shortcuts, the popular goods and one block per goods category,
// all from one answer. Loaded once and again on each pull.
//
// Rows of baseTableView (one per section): 0 the shortcuts, 1 the popular
// goods, 2 + k the block at k of productsListArray.
class KVTPointMarketController : public KVTBaseViewController
{
    Q_OBJECT
public:
    static constexpr int kSectionSpacing = 5;
    static constexpr int kHeaderHeight = 200;
    static constexpr int kCarouselHeight = 145;

    explicit KVTPointMarketController(QObject *parent = nullptr);

    QString pageName() const override { return QStringLiteral("KVTPointMarketController"); }

    const QList<KVTRollImageModel> &rollImageArray() const { return m_rollImageArray; }
    const QList<KVTProductModel> &specialProArray() const { return m_specialProArray; }
    const QList<KVTProCategoryModel> &productsListArray() const { return m_productsListArray; }

    QListView *baseTableView() const { return m_baseTableView; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    // The current header's carousel; none while there are no pictures.
    PictureCarousel *carousel() const { return m_carousel; }
    QAbstractButton *searchButton() const { return m_searchButton; }
    PullToRefreshHeader *refreshHeader() const { return m_refreshHeader; }
    KVTShopCategaryTableViewCell *categaryCell() const { return m_categaryCell; }
    KVTShopGoodsTableViewCell *goodsCell() const { return m_goodsCell; }
    KVTShopDigitsTableViewCell *digitsCell() const { return m_digitsCell; }

    void headRefresh();

    // Actions of the bar items, the header and the rows.
    void NavMeClick();
    void NavMoreClick();
    void searchList();
    void goodsCategary();
    void timeLimitRush();
    void highQualitySquare();
    void myOrders();
    // tag: 2001 + position in specialProArray.
    void goodsDescription(int tag);
    // tag: 10001 + position in the block's productsArray.
    void showProductDetails(const KVTIndexPathButton &sender, int tag);
    void goodsListView(const KVTIndexPathButton &sender);
    // The carousel's tap: picture at index of rollImageArray.
    void cycleScrollViewDidSelectItemAtIndex(int index);

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void analysisData(const QJsonObject &answer);
    void addCycleScrollView();
    void reloadData();
    void openProduct(const KVTProductModel &product);
    void push(Screen *screen);
    void pushPair(const QString &storyboard, const QString &identifier);
    void endRefreshing();

    QList<KVTRollImageModel> m_rollImageArray;
    QList<KVTProductModel> m_specialProArray;
    QList<KVTProCategoryModel> m_productsListArray;
    KVTUserModel *m_userModel = nullptr;

    QPointer<QScrollArea> m_scrollArea;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_header;
    QPointer<PictureCarousel> m_carousel;
    QPointer<QAbstractButton> m_searchButton;
    QPointer<QListView> m_baseTableView;
    RowListModel *m_rows = nullptr;
    QPointer<PullToRefreshHeader> m_refreshHeader;
    QPointer<KVTShopCategaryTableViewCell> m_categaryCell;
    QPointer<KVTShopGoodsTableViewCell> m_goodsCell;
    QPointer<KVTShopDigitsTableViewCell> m_digitsCell;
};
