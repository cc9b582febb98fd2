/*
 * Lists the gift packs a member can receive and sends receive requests; the screen is registered
 * as "GiftPacket" in the Home storyboard. viewDidLoad builds the list, its RowListModel, the
 * painted cell (with this controller as its delegate), the empty view and a pull-down header whose
 * refresh requests call reGetData. reGetData posts "receiveGiftList" and replaces the rows. A tap
 * on a receive button comes back through the delegate method, passes the guards and login, and
 * reaches receive, which posts "receiveGift" and reloads the list on success. m_justReceived
 * bridges the gap between a successful receive and the next list answer.
 */
#include "member/gifts/KVTGiftPacketController.h"

#include "account/login/LoginGate.h"
#include "member/gifts/KVTGiftPacketCell.h"
#include "platform/EmptyView.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/ListViews.h"

#include <QJsonArray>
#include <QListView>
#include <QVBoxLayout>

namespace {
const Storyboard::Registration registration(QStringLiteral("Home"), QStringLiteral("GiftPacket"),
                                            [] { return new KVTGiftPacketController; });
const QString kNetwork = KVTExtension::networkFailure();
} // namespace

KVTGiftPacketController::KVTGiftPacketController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("礼包"));
}

void KVTGiftPacketController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainTableView = ListViews::plainList(view(), QColor(241, 242, 246));
    m_mainTableView->setObjectName(QStringLiteral("mainTableView"));
    m_dataSource = new RowListModel(this);
    m_mainTableView->setModel(m_dataSource);
    // This controller is passed twice: as the object whose lifetime the cell watches and as the
    // delegate that handles button taps.
    new ::KVTGiftPacketCell(m_mainTableView, this, this);
    layout->addWidget(m_mainTableView);

    m_noGiftView = new EmptyView(view());
    m_noGiftView->setObjectName(QStringLiteral("noGiftView"));
    m_noGiftView->setPicture(QStringLiteral("mall_orders_empty"));
    m_noGiftView->setText(QStringLiteral("暂无礼包"));
    m_noGiftView->overlay(m_mainTableView);
    m_noGiftView->hide();

    m_header = new PullToRefreshHeader(m_mainTableView);
    connect(m_header, &PullToRefreshHeader::refreshRequested, this, &KVTGiftPacketController::reGetData);
    m_header->beginRefreshing();
}

void KVTGiftPacketController::showNoGiftViewByRows()
{
    m_noGiftView->setVisible(m_dataSource->isEmpty());
}

void KVTGiftPacketController::reGetData()
{
    // Each load takes a new ticket, and an answer whose ticket is no longer the latest is dropped.
    // For example, after two quick pulls only the second answer ends the refresh or touches the
    // rows.
    const int ticket = ++m_listRequest;
    QPointer<KVTGiftPacketController> self(this);
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("status"), QStringLiteral("0"))
        .add(QStringLiteral("pageNo"), QStringLiteral("1"))
        .add(QStringLiteral("pageSize"), QStringLiteral("50"));
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("receiveGiftList")), form,
        [self, ticket](const QJsonObject &answer) {
            if (!self || ticket != self->m_listRequest)
                return;
            self->m_header->endRefreshing();
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                // Never over rows that stay.
                self->showNoGiftViewByRows();
                return;
            }
            const QJsonValue list = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("giftList"));
            // A missing or non-array giftList gives no rows, which brings up the empty view.
            const QList<KVTGiftModel> gifts =
                list.isArray() ? JsonMapper::listFromJson<KVTGiftModel>(list.toArray()) : QList<KVTGiftModel>();
            // Cleared as the rows are replaced, because the fresh rows carry the server's own
            // received state.
            self->m_justReceived.clear();
            self->m_dataSource->setRows(RowListModel::wrap(gifts));
            self->showNoGiftViewByRows();
        },
        [self, ticket](const RequestError &) {
            if (!self || ticket != self->m_listRequest)
                return;
            // A transport failure leaves both the rows and the empty view as they were.
            self->makeToastTip(kNetwork);
            self->m_header->endRefreshing();
        },
        this);
}

void KVTGiftPacketController::KVTGiftPacketCell(::KVTGiftPacketCell *, const QModelIndex &, const KVTGiftModel &gift)
{
    // One receive at a time, and a pack just received waits for the list.
    if (m_receiveGuard.isOut() || m_justReceived.contains(gift.giftTypeId))
        return;
    if (!LoginGate::passes(this))
        return;
    receive(gift);
}

void KVTGiftPacketController::receive(const KVTGiftModel &gift)
{
    if (!m_receiveGuard.begin())
        return;
    QPointer<KVTGiftPacketController> self(this);
    // Copied out so the answer lambda holds its own id rather than a reference to the tapped row's
    // model.
    const QString giftTypeId = gift.giftTypeId;
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("giftTypeId"), giftTypeId);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("receiveGift")), form,
        [self, giftTypeId](const QJsonObject &answer) {
            // Receive answers carry no ticket: each one is applied as long as the controller still
            // exists.
            if (!self)
                return;
            // The guard is released before the error check, so both a refusal and a success free
            // it for the next tap.
            self->m_receiveGuard.end();
            self->showNoGiftViewByRows();
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // Recorded before the reload, so taps on the row, which still reads as not received,
            // are ignored until the new list replaces it.
            self->m_justReceived.insert(giftTypeId);
            self->makeToastTip(QStringLiteral("领取成功！"));
            self->reGetData();
        },
        [self](const RequestError &) {
            if (!self)
                return;
            self->m_receiveGuard.end();
            // A failed request leaves m_justReceived unchanged, so the same pack can be tried
            // again.
            self->makeToastTip(kNetwork);
        },
        this);
}
