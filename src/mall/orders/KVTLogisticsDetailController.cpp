/*
 * Shows the parcel of one shipped order. The controller paints a single row built from the order
 * model and the carrier, waybill number and product id taken from the server's answer. setModel
 * must come before the view appears, because both the request and the row read m_model. Each
 * appearance posts the order id again and redraws the row when the answer comes. A tap on the row
 * opens the named product.
 */
#include "mall/orders/KVTLogisticsDetailController.h"

#include "mall/facade/KVTProductModel.h"
#include "mall/orders/KVTLogisticDetailCell.h"
#include "mall/product/MallNavigation.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/ListViews.h"

#include <QListView>
#include <QVBoxLayout>

namespace {
// Runs at static initialisation, so the storyboard can create this controller under
// "Mine"/"Wuliu".
Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("Wuliu"),
                                      [] { return new KVTLogisticsDetailController; });
} // namespace

KVTLogisticsDetailController::KVTLogisticsDetailController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("物流详情"));
}

void KVTLogisticsDetailController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = ListViews::plainList(view(), QColor(241, 242, 246));
    m_rows = new RowListModel(this);
    m_tableView->setModel(m_rows);
    auto *cell = new KVTLogisticDetailCell(m_tableView);
    connect(cell, &PaintedRowDelegate::rowTapped, this, &KVTLogisticsDetailController::openProduct);
    layout->addWidget(m_tableView);
    // Shows the order at once, with an empty carrier and waybill number until the answer fills
    // them.
    reload();
}

void KVTLogisticsDetailController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Fetches again every time the page comes back into view.
    getData();
}

void KVTLogisticsDetailController::getData()
{
    showProgressOverlay();
    FormParameters form;
    form.add(QStringLiteral("orderId"), m_model.orderId);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("logisticDetails")), form,
        [this](const QJsonObject &answer) {
            hideProgressOverlay();
            // On a nonzero error code, shows the server's message and keeps the earlier values.
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
            m_channel = JsonMapper::textOf(data.value(QStringLiteral("channel")));
            m_courierNum = JsonMapper::textOf(data.value(QStringLiteral("courierNum")));
            m_productId = JsonMapper::textOf(data.value(QStringLiteral("productid")));
            reload();
        },
        [this](const RequestError &) {
            // The overlay is hidden on both the success path and the failure path.
            hideProgressOverlay();
            makeToastTip(KVTExtension::networkFailure());
        },
        this);
}

void KVTLogisticsDetailController::reload()
{
    // m_rows exists only after viewDidLoad, and getData is public and may answer before that.
    if (m_rows)
        m_rows->setRows({QVariant::fromValue(KVTLogisticDetailCell::Row{m_model, m_channel, m_courierNum})});
}

void KVTLogisticsDetailController::openProduct()
{
    // Does nothing until an answer names a product.
    if (m_productId.isEmpty())
        return;
    MallNavigation::openProduct(this, KVTProductModel::reference(m_productId));
}
