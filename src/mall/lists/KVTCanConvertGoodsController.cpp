/*
 * Shows the goods the member can exchange in a two-column painted grid, with a button back to the
 * mall beneath it and an empty view over it. A single-page PagedListController posts the user id
 * to getCanExchangeProduct. Each model reset copies the rows into m_dataArray and a reversed copy,
 * and showProducts feeds the grid whichever order the bar's toggle selects. Taps are resolved
 * against that same shownProducts list, so the opened product matches the tapped position.
 * viewDidLoad must run before getHeaderData, showProducts or the button handlers, since they use
 * what it creates.
 */
#include "mall/lists/KVTCanConvertGoodsController.h"

#include "mall/facade/KVTProductModel.h"
#include "mall/lists/KVTConvertsGoodCollectionCell.h"
#include "mall/product/MallNavigation.h"
#include "platform/EmptyView.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/PagedListController.h"
#include "platform/PaintedGoodsGrid.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/ShellHooks.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Lets the "Mine" storyboard create this screen by the id "canConvertGoods".
const Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("canConvertGoods"),
                                             [] { return new KVTCanConvertGoodsController; });
} // namespace

KVTCanConvertGoodsController::KVTCanConvertGoodsController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("可兑换商品"));
}

QList<KVTCanConvertModel> KVTCanConvertGoodsController::shownProducts() const
{
    // Before viewDidLoad creates the toggle there is no button, and the service's order is
    // returned.
    return m_noticeButton && m_noticeButton->isChecked() ? m_reversedArray : m_dataArray;
}

void KVTCanConvertGoodsController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_collectionView = new PaintedGoodsGrid(view());
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_collectionView->setLayout(KVTConvertsGoodCollectionCell::layout(MainScreen::width(), MainScreen::width()));
    m_collectionView->setItemMaker(&KVTConvertsGoodCollectionCell::item);
    // The grid reports a position, not a product; didSelectItem maps it through the current order.
    connect(m_collectionView, &PaintedGoodsGrid::itemTapped, this, [this](int index) { didSelectItem(index); });
    layout->addWidget(m_collectionView);

    m_btnView = new QWidget(view());
    m_btnView->setObjectName(QStringLiteral("btnView"));
    m_btnView->setStyleSheet(QStringLiteral("background: white;"));
    auto *buttons = new QVBoxLayout(m_btnView);
    buttons->setContentsMargins(15, 8, 15, 8);
    auto *more = new QPushButton(QStringLiteral("去商城看看更多商品"), m_btnView);
    more->setObjectName(QStringLiteral("moreGoodsBtn"));
    more->setCursor(Qt::PointingHandCursor);
    more->setStyleSheet(QStringLiteral("QPushButton { background: #ff782f; color: white; border: none;"
                                       " border-radius: 4px; font-size: 15px; min-height: 36px; }"));
    connect(more, &QPushButton::clicked, this, &KVTCanConvertGoodsController::moreGoodsBtnClick);
    buttons->addWidget(more);
    layout->addWidget(m_btnView);

    m_noCanConvertGoodsView = new EmptyView(view());
    m_noCanConvertGoodsView->setObjectName(QStringLiteral("noCanConvertGoodsView"));
    m_noCanConvertGoodsView->setPicture(QStringLiteral("mall_orders_empty"));
    m_noCanConvertGoodsView->setText(QStringLiteral("暂时没有可兑换的商品"));
    m_noCanConvertGoodsView->overlay(m_collectionView);

    // Order toggle: unselected shows the service's order, selected reversed.
    m_noticeButton = new ImageButton;
    m_noticeButton->setObjectName(QStringLiteral("noticeButton"));
    m_noticeButton->setCheckable(true);
    m_noticeButton->setFixedSize(24, 24);
    m_noticeButton->setBackgroundImage(NamedImage::pixmap(QStringLiteral("升序@2")));
    connect(m_noticeButton, &QAbstractButton::toggled, this, [this](bool reversed) {
        m_noticeButton->setBackgroundImage(NamedImage::pixmap(reversed ? QStringLiteral("降序@2") : QStringLiteral("升序@2")));
    });
    // On a tap, Qt flips the checked state and emits toggled before clicked, so showProducts
    // already sees the new order.
    connect(m_noticeButton, &QAbstractButton::clicked, this, [this] { showProducts(); });
    setRightBarItem(m_noticeButton);

    // One page, the whole list: refreshed only.
    auto *list = new PagedListController(nullptr, this);
    list->setRowParser([](const QJsonArray &items) {
        return RowListModel::wrap(JsonMapper::listFromJson<KVTCanConvertModel>(items));
    });
    QPointer<KVTCanConvertGoodsController> self(this);
    // The page number is ignored, so every request asks for the whole list; nothing is sent once
    // the screen has been destroyed.
    list->setSender([self](int, const PagedListController::Completion &done) {
        if (!self)
            return;
        // The overlay goes up for each request and comes down when busyChanged reports the list no
        // longer busy.
        self->showProgressOverlay();
        FormParameters form;
        form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
        KVTsessionMangger::sharedManger()->POST(AppConfig::shared().urlForPath(QStringLiteral("getCanExchangeProduct")),
                                               form, done.answered, done.failed, self);
    });
    m_header = new PullToRefreshHeader(m_collectionView);
    list->setHeader(m_header);
    list->setEmptyView(m_noCanConvertGoodsView);
    // The "more goods" bar shows only while the list has products.
    connect(list, &PagedListController::emptyChanged, m_btnView, [this](bool empty) { m_btnView->setVisible(!empty); });
    connect(list, &PagedListController::busyChanged, this, [this](bool busy) {
        if (!busy)
            hideProgressOverlay();
    });
    // A refusal shows the service's own message; a failed request shows the generic
    // network-failure text.
    connect(list, &PagedListController::refused, this, [this](int, const QString &message) { makeToastTip(message); });
    connect(list, &PagedListController::failed, this,
            [this](int, const RequestError &) { makeToastTip(KVTExtension::networkFailure()); });
    // The grid is not bound to the list's model and gets copies here instead. Both orders are
    // rebuilt on every reset while the toggle keeps its state, so a reversed view stays reversed
    // after a reload. Rows A, B, C give m_reversedArray C, B, A.
    connect(list->model(), &QAbstractItemModel::modelReset, this, [this, list] {
        m_dataArray.clear();
        for (int i = 0; i < list->model()->rowCount(); ++i)
            m_dataArray << list->model()->rowAs<KVTCanConvertModel>(i);
        m_reversedArray = m_dataArray;
        std::reverse(m_reversedArray.begin(), m_reversedArray.end());
        showProducts();
    });
    m_list = list;
}

void KVTCanConvertGoodsController::viewWillAppear(bool animated)
{
    // Asked before the base screen's own appearance work.
    getHeaderData();
    KVTBaseViewController::viewWillAppear(animated);
}

void KVTCanConvertGoodsController::getHeaderData()
{
    // Refreshes the single page; m_list is created in viewDidLoad, so this needs it to have run.
    m_list->refresh();
}

void KVTCanConvertGoodsController::showProducts()
{
    QVariantList items;
    for (const KVTCanConvertModel &product : shownProducts())
        items << QVariant::fromValue(product);
    m_collectionView->setItems(items);
}

void KVTCanConvertGoodsController::rightBtnClick()
{
    // toggle() emits toggled, which swaps the arrow picture, but not clicked, so the grid is
    // refreshed here.
    m_noticeButton->toggle();
    showProducts();
}

void KVTCanConvertGoodsController::moreGoodsBtnClick()
{
    ShellHooks::backToMall(window());
}

void KVTCanConvertGoodsController::didSelectItem(int index)
{
    const QList<KVTCanConvertModel> shown = shownProducts();
    // Positions outside the shown list are ignored.
    if (index < 0 || index >= shown.size())
        return;
    MallNavigation::openProduct(this, KVTProductModel::reference(shown.at(index).productid));
}
