/*
 * Builds the favourites screen: a plain list painted by KVTCareGoodsCell, an empty view over it,
 * and a PagedListController. PagedListBinding ties that controller to productFavoriteList at fifty
 * rows a page, with pull-to-refresh and load-more. Tapping a row opens its product by product id.
 * viewDidLoad must run first, since the list and its model exist only from then.
 */
#include "mall/lists/KVTCareGoodsController.h"

#include "mall/facade/KVTProductModel.h"
#include "mall/lists/KVTCareGoodsCell.h"
#include "mall/lists/KVTCareGoodsModel.h"
#include "mall/product/MallNavigation.h"
#include "platform/EmptyView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/JsonMapper.h"
#include "ui/ListViews.h"
#include "ui/PagedListBinding.h"

#include <QListView>
#include <QVBoxLayout>

namespace {
// Registers this screen with the "Mine" storyboard under the id "care".
Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("care"),
                                      [] { return new KVTCareGoodsController; });
} // namespace

KVTCareGoodsController::KVTCareGoodsController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("我的收藏"));
}

RowListModel *KVTCareGoodsController::dataArray() const
{
    // Null until viewDidLoad creates the list.
    return m_list ? m_list->model() : nullptr;
}

void KVTCareGoodsController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = ListViews::plainList(view(), QColor(241, 242, 246));
    // The list starts 5 points below the bar.
    layout->setContentsMargins(0, 5, 0, 0);
    layout->addWidget(m_tableView);
    // The delegate is created on the list view; rowTapped hands over the row's index, and the
    // favourite is read back from that row's value.
    auto *cell = new KVTCareGoodsCell(m_tableView);
    connect(cell, &PaintedRowDelegate::rowTapped, this, [this](const QModelIndex &index) {
        const auto favourite = index.data(RowListModel::RowRole).value<KVTCareGoodsModel>();
        MallNavigation::openProduct(this, KVTProductModel::reference(favourite.productId));
    });

    m_noCareGoodsView = new EmptyView(view());
    m_noCareGoodsView->setObjectName(QStringLiteral("noCareGoodsView"));
    m_noCareGoodsView->setPicture(QStringLiteral("mall_orders_empty"));
    m_noCareGoodsView->setText(QStringLiteral("您还没有收藏商品哦~"));
    m_noCareGoodsView->overlay(m_tableView);

    m_list = new PagedListController(nullptr, this);
    // The view gets the model before any rows arrive, so later loads show without rebinding.
    m_tableView->setModel(m_list->model());
    m_list->setRowParser([](const QJsonArray &items) {
        return RowListModel::wrap(JsonMapper::listFromJson<KVTCareGoodsModel>(items));
    });
    PagedListBinding::bind(this, m_list, QStringLiteral("productFavoriteList"), kPageSize);
    m_list->setHeader(new PullToRefreshHeader(m_tableView));
    m_list->setFooter(new LoadMoreFooter(m_tableView));
    m_list->setEmptyView(m_noCareGoodsView);
}

void KVTCareGoodsController::viewWillAppear(bool animated)
{
    // The base appearance work runs before the refresh here, the opposite order to the
    // exchangeable-goods screen.
    KVTBaseViewController::viewWillAppear(animated);
    // Also after a product, where the favourite may have been removed.
    getHeaderCareGoodsData();
}

void KVTCareGoodsController::getHeaderCareGoodsData()
{
    m_list->refresh();
}
