/*
 * Shows the member's orders as a paged list: the storyboard creates the controller, viewDidLoad
 * builds the list view, the empty view and a PagedListController, and each page of the "orderList"
 * answer is parsed into KVTMyOderModel rows. viewWillAppear and the two get…Data methods only ask
 * m_list for the first or the next page, so they need viewDidLoad to have run first. Order cells
 * report taps through the two delegate methods, which push the logistics page or open the product
 * page.
 */
#include "mall/orders/KVTMineOrdersController.h"

#include "mall/facade/KVTProductModel.h"
#include "mall/orders/KVTLogisticsDetailController.h"
#include "mall/product/MallNavigation.h"
#include "platform/EmptyView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "ui/ListViews.h"
#include "ui/PagedListBinding.h"
#include "ui/ShellHooks.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Lets the storyboard build this controller by the names "Mine" and "orders"; each call to the
// lambda makes a new controller.
Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("orders"),
                                      [] { return new KVTMineOrdersController; });
} // namespace

KVTMineOrdersController::KVTMineOrdersController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("我的订单"));
}

RowListModel *KVTMineOrdersController::dataArray() const
{
    // m_list is only made in viewDidLoad, so before the view loads this gives nullptr rather than
    // an empty model.
    return m_list ? m_list->model() : nullptr;
}

void KVTMineOrdersController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = ListViews::plainList(view(), QColor(241, 242, 246));
    layout->addWidget(m_tableView);
    // The cell object is not stored; it gets the list view and this controller, and this
    // controller receives its taps through btnClickCheckLogisticsDetail and btnProductDetailClick.
    new KVTMineOrderCell(m_tableView, this, this);

    m_noOrderView = new EmptyView(view());
    m_noOrderView->setObjectName(QStringLiteral("noOrderView"));
    m_noOrderView->setPicture(QStringLiteral("mall_orders_empty"));
    m_noOrderView->setText(QStringLiteral("您还没有订单哦~"));
    // Laid over the list, so a pull-down still reloads an empty list.
    m_noOrderView->overlay(m_tableView);
    auto *toMall = new QPushButton(QStringLiteral("去逛逛"), m_noOrderView);
    toMall->setObjectName(QStringLiteral("toAddOrder"));
    toMall->setStyleSheet(QStringLiteral("QPushButton { background: #ff782f; color: white; border: none;"
                                         " border-radius: 16px; font-size: 15px; padding: 6px 24px; }"));
    // adjustSize first, so width() below is the button's own width from its text and padding.
    toMall->adjustSize();
    // Centred across the screen and 300 down the empty view: on a 375 wide screen a 120 wide
    // button goes to x 127.
    toMall->move((MainScreen::width() - toMall->width()) / 2, 300);
    connect(toMall, &QPushButton::clicked, this, &KVTMineOrdersController::toAddOrder);

    m_list = new PagedListController(nullptr, this);
    // The view shows the list controller's own model, so rows the controller adds or replaces
    // appear without further calls here.
    m_tableView->setModel(m_list->model());
    // Turns each item of an answered page into one row; an item that is not an object reaches
    // fromJson as an empty QJsonObject.
    m_list->setRowParser([](const QJsonArray &items) {
        QVariantList rows;
        for (const QJsonValue &item : items)
            rows << QVariant::fromValue(KVTMyOderModel::fromJson(item.toObject()));
        return rows;
    });
    // Ties the list to the "orderList" request with kPageSize rows asked for per page.
    PagedListBinding::bind(this, m_list, QStringLiteral("orderList"), kPageSize);
    m_header = new PullToRefreshHeader(m_tableView);
    m_footer = new LoadMoreFooter(m_tableView);
    m_list->setHeader(m_header);
    m_list->setFooter(m_footer);
    m_list->setEmptyView(m_noOrderView);
}

void KVTMineOrdersController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Runs on every appearance, including a return from the logistics page, so the list is
    // reloaded from the first page each time.
    getHeaderOrderListData();
}

void KVTMineOrdersController::getHeaderOrderListData()
{
    m_list->refresh();
}

void KVTMineOrdersController::getFooterOrderListData()
{
    m_list->loadMore();
}

void KVTMineOrdersController::toAddOrder()
{
    ShellHooks::backToMall(window());
}

void KVTMineOrdersController::btnClickCheckLogisticsDetail(const KVTMyOderModel &model)
{
    // qobject_cast gives null when the storyboard entry builds another type or nothing, and then
    // no page is pushed.
    auto *logistics = qobject_cast<KVTLogisticsDetailController *>(
        Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("Wuliu")));
    if (!logistics)
        return;
    logistics->setModel(model);
    logistics->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(logistics, true);
}

void KVTMineOrdersController::btnProductDetailClick(const KVTMyOderModel &model)
{
    // The product page gets a reference built from the order's productId alone.
    MallNavigation::openProduct(this, KVTProductModel::reference(model.productId));
}
