/*
 * Lists the member's service tickets. Each appearance posts the gift list for the current user,
 * keeps only records of type "1" and rebuilds the rows: per record, a header, a detail row when
 * unfolded, and a gap before the next section. Taps arrive through the header delegate. The
 * details area flips the record's isVisible flag and rebuilds the rows. The use area of a usable
 * ticket pushes the booking form with the record and the member number.
 */
#include "member/card/KVTVipTicketsController.h"

#include "member/booking/KVTAddOrderController.h"
#include "member/card/KVTVipTicketsTable.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/ListViews.h"

#include <QListView>
#include <QVBoxLayout>

namespace {
// A namespace-scope object that lets Storyboard create this page under "Mine"/"allTicket".
const Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("allTicket"),
                                            [] { return new KVTVipTicketsController; });
}

KVTVipTicketsController::KVTVipTicketsController(QObject *parent)
    : KVTBaseViewController(parent)
    , m_giftList(this)
{
    m_giftList.setOverlay(true);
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
    // The table delegate is not kept in a member. It gets the list view, this controller as the
    // object whose presence it checks before every tap, and this controller as the header
    // delegate.
    new KVTVipTicketsTable(m_tableView, this, this);
    layout->addWidget(m_tableView);
}

void KVTVipTicketsController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Requested on every appearance, so coming back from the booking form shows updated statuses.
    requestGiftList();
}

void KVTVipTicketsController::sendGiftList(const PageReload::Answered &answered, const PageReload::Failed &failed,
                                           QObject *context)
{
    FormParameters form;
    // The only form field is the current user's uid; sendGiftList is static and reads no page
    // state.
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    KVTsessionMangger::sharedManger()->POST(AppConfig::shared().urlForPath(QStringLiteral("giftList")), form, answered,
                                           failed, context);
}

void KVTVipTicketsController::requestGiftList()
{
    m_giftList.run(&KVTVipTicketsController::sendGiftList, [this](const QJsonObject &data) {
            // Cleared before refilling, so a new answer replaces the list. Records from the answer
            // start folded, so earlier unfolding is lost.
            m_allType1Gifts.clear();
            for (const KVTVipTicketsModel &record : KVTVipTicketsModel::listFromData(data)) {
                if (record.giftType == QLatin1String("1"))
                    m_allType1Gifts.append(record);
            }
            reloadTable();
        });
}

void KVTVipTicketsController::reloadTable()
{
    QVariantList rows;
    for (int section = 0; section < m_allType1Gifts.size(); ++section) {
        const KVTVipTicketsModel &record = m_allType1Gifts.at(section);
        KVTVipHeaderFooterView header;
        header.model = record;
        // A status other than the three known ones is not usable, unlabelled.
        if (record.status == QLatin1String("1")) {
            header.useState = true;
            header.ticketsLabel = StyledText(QStringLiteral("点击使用"));
        } else if (record.status == QLatin1String("2")) {
            header.ticketsLabel = StyledText(QStringLiteral("已使用"));
        } else if (record.status == QLatin1String("3")) {
            header.ticketsLabel = StyledText(QStringLiteral("已过期"));
        }
        // Always "1", since the list holds only tickets; it picks the ticket background picture.
        header.giftType = QStringLiteral("1");
        // The tag is the record's index; btnClickLoadDetail uses it to find the record again.
        header.tag = section;
        // The last section gets no gap row after it.
        KVTVipTicketsTable::appendSection(rows, header, record.isVisible, section + 1 < m_allType1Gifts.size(),
                                          kDetailHeight);
    }
    m_rows->setRows(rows);
}

void KVTVipTicketsController::btnClickLoadDetail(const KVTVipHeaderFooterView &header)
{
    // A tag outside the current list is ignored rather than indexing out of range.
    if (header.tag < 0 || header.tag >= m_allType1Gifts.size())
        return;
    m_allType1Gifts[header.tag].isVisible = !m_allType1Gifts[header.tag].isVisible;
    reloadTable();
}

void KVTVipTicketsController::btnClickLoadAllTickets(const KVTVipHeaderFooterView &header)
{
    // Only a usable header on a page inside a navigation controller can open the form.
    if (!header.useState || !navigationController())
        return;
    auto *form = qobject_cast<KVTAddOrderController *>(
        Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("addOrder")));
    // qobject_cast gives null if the storyboard entry is missing or of another type; nothing is
    // pushed then.
    if (!form)
        return;
    form->setHidesBottomBarWhenPushed(true);
    form->setModel(header.model);
    form->setMemberNum(m_memberNum);
    navigationController()->pushViewController(form, true);
}
