#include "member/card/KVTVipTicketsController.h"

#include "member/booking/KVTAddOrderController.h"
#include "member/card/KVTVipTicketsTable.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/ListViews.h"

#include <QListView>
#include <QVBoxLayout>

namespace {
const Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("allTicket"),
                                            [] { return new KVTVipTicketsController; });
}

KVTVipTicketsController::KVTVipTicketsController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("全部服务券"));
}

void KVTVipTicketsController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = ListViews::plainList(view(), QColor(241, 242, 246));
    m_rows = new RowListModel(this);
    m_tableView->setModel(m_rows);
    new KVTVipTicketsTable(m_tableView, this, this);
    layout->addWidget(m_tableView);
}

void KVTVipTicketsController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    requestGiftList();
}

void KVTVipTicketsController::requestGiftList()
{
    showProgressOverlay();
    const int ticket = ++m_request;
    QPointer<KVTVipTicketsController> self(this);
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("giftList")), form,
        [self, ticket](const QJsonObject &answer) {
            if (!self || ticket != self->m_request)
                return;
            self->hideProgressOverlay();
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            self->m_allType1Gifts.clear();
            for (const KVTVipTicketsModel &record :
                 KVTVipTicketsModel::listFromData(answer.value(QStringLiteral("data")))) {
                if (record.giftType == QLatin1String("1"))
                    self->m_allType1Gifts.append(record);
            }
            self->reloadTable();
        },
        [self, ticket](const RequestError &) {
            if (!self || ticket != self->m_request)
                return;
            self->hideProgressOverlay();
            self->makeToastTip(KVTExtension::networkFailure());
        },
        this);
}

void KVTVipTicketsController::reloadTable()
{
    using Row = KVTVipTicketsTable::Row;
    QVariantList rows;
    for (int section = 0; section < m_allType1Gifts.size(); ++section) {
        const KVTVipTicketsModel &record = m_allType1Gifts.at(section);
        Row head;
        head.kind = Row::Header;
        head.header.model = record;
        // A status other than the three known ones is not usable, unlabelled.
        if (record.status == QLatin1String("1")) {
            head.header.useState = true;
            head.header.ticketsLabel = StyledText(QStringLiteral("点击使用"));
        } else if (record.status == QLatin1String("2")) {
            head.header.ticketsLabel = StyledText(QStringLiteral("已使用"));
        } else if (record.status == QLatin1String("3")) {
            head.header.ticketsLabel = StyledText(QStringLiteral("已过期"));
        }
        head.header.giftType = QStringLiteral("1");
        head.header.tag = section;
        rows << QVariant::fromValue(head);
        if (record.isVisible) {
            Row detail;
            detail.kind = Row::Detail;
            detail.model = record;
            detail.fixedHeight = kDetailHeight;
            rows << QVariant::fromValue(detail);
        }
        if (section + 1 < m_allType1Gifts.size()) {
            Row gap;
            gap.kind = Row::Gap;
            rows << QVariant::fromValue(gap);
        }
    }
    m_rows->setRows(rows);
}

void KVTVipTicketsController::btnClickLoadDetail(const KVTVipHeaderFooterView &header)
{
    if (header.tag < 0 || header.tag >= m_allType1Gifts.size())
        return;
    m_allType1Gifts[header.tag].isVisible = !m_allType1Gifts[header.tag].isVisible;
    reloadTable();
}

void KVTVipTicketsController::btnClickLoadAllTickets(const KVTVipHeaderFooterView &header)
{
    if (!header.useState || !navigationController())
        return;
    auto *form = qobject_cast<KVTAddOrderController *>(
        Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("addOrder")));
    if (!form)
        return;
    form->setHidesBottomBarWhenPushed(true);
    form->setModel(header.model);
    form->setMemberNum(m_memberNum);
    navigationController()->pushViewController(form, true);
}
