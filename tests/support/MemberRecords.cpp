/*
 * Builds JSON records in the shapes the member and content screens read, and helps tests drive the
 * gift table: a one-line summary of its rows, a stored session member for forms that fill
 * themselves, and taps on a header's two areas. The record builders stand alone; tapTicketHeader
 * reads the same row type that ticketsShape summarises.
 */
#include "MemberRecords.h"

#include "member/card/KVTVipTicketsTable.h"
#include "platform/RowListModel.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "GuiFixture.h"

#include <QListView>

QJsonObject MemberRecords::pictureLink(const QString &image, const QString &title, const QString &url,
                                       const QJsonValue &productId)
{
    QJsonObject link{{"imageUrl", image}, {"title", title}, {"linkUrl", url}, {"isLink", "1"}};
    // The default QJsonValue() is Null, not Undefined, so by default "tProductId" is written as
    // null; only an explicitly undefined value leaves the key out.
    if (!productId.isUndefined())
        link.insert("tProductId", productId);
    return link;
}

QJsonObject MemberRecords::gift(const QString &number, const QString &type, const QString &status)
{
    // Every field that names or describes the gift carries number, so a test can tell rows apart
    // by their text alone.
    return {{"name", "券" + number},           {"validStartTime", "2026-01-01"}, {"validEndTime", "2026-12-31"},
            {"serviceContent", "内容" + number}, {"useRule", "规则" + number},    {"giftNumber", number},
            {"giftType", type},                 {"status", status}};
}

QJsonObject MemberRecords::message(int id, const QString &status, const QString &sendtime)
{
    // The id is stored as a string, and the title repeats it, so the same id can be matched in the
    // data and on screen.
    return {{"message_id", QString::number(id)}, {"title", QString("消息%1").arg(id)}, {"content", "内容"},
            {"status", status},                 {"sub_msg_type", "2"},                  {"sendtime", sendtime},
            {"remark", "积分商城"}};
}

QJsonObject MemberRecords::messagePage(const QJsonArray &messages)
{
    return {{"msgList", messages}};
}

QString MemberRecords::ticketsShape(const RowListModel *model)
{
    using Row = KVTVipTicketsTable::Row;
    QString out;
    for (int i = 0; i < model->rowCount(); ++i) {
        const Row row = model->rowAs<Row>(i);
        // Any kind other than Header or Detail prints "_". For example, a header tagged 3, then a
        // detail row, then a gap gives "H3D_".
        out += row.kind == Row::Header ? QString("H%1").arg(row.header.tag) : row.kind == Row::Detail ? "D" : "_";
    }
    return out;
}

void MemberRecords::storeBookingMember()
{
    KVTUserModel::sharedUserModel()->setUid("u1");
    auto setting = KVTSetting::userSettingWithUid("u1");
    // The stored user is read, changed and written back, so its fields not set here keep their
    // stored values.
    KVTUser user = setting->user();
    user.uid = "u1";
    user.realName = "李明";
    user.mobile = "13800138000";
    user.cardNumber = "310101199001011234";
    setting->setUser(user);
    setting->save();
}

void MemberRecords::tapTicketHeader(QListView *table, const RowListModel *model, int row, bool useArea)
{
    // Scrolled into view first, because visualRect of a row outside the viewport lies outside it
    // and the tap would miss.
    table->scrollTo(model->index(row));
    const QRect rect = table->visualRect(model->index(row));
    const KVTVipHeaderFooterView header = model->rowAs<KVTVipTicketsTable::Row>(row).header;
    // The areas are computed from the row's rect in viewport coordinates, so the tap goes to the
    // viewport and not to the list view itself.
    GuiFixture::tap(table->viewport(), useArea ? header.useArea(rect).center() : header.detailArea(rect).center());
}
