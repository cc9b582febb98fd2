#include "MemberRecords.h"

#include "member/card/KVTVipTicketsTable.h"
#include "platform/RowListModel.h"

QJsonObject MemberRecords::pictureLink(const QString &image, const QString &title, const QString &url,
                                       const QJsonValue &productId)
{
    QJsonObject link{{"imageUrl", image}, {"title", title}, {"linkUrl", url}, {"isLink", "1"}};
    if (!productId.isUndefined())
        link.insert("tProductId", productId);
    return link;
}

QJsonObject MemberRecords::gift(const QString &number, const QString &type, const QString &status)
{
    return {{"name", "券" + number},           {"validStartTime", "2026-01-01"}, {"validEndTime", "2026-12-31"},
            {"serviceContent", "内容" + number}, {"useRule", "规则" + number},    {"giftNumber", number},
            {"giftType", type},                 {"status", status}};
}

QJsonObject MemberRecords::message(int id, const QString &status, const QString &sendtime)
{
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
        out += row.kind == Row::Header ? QString("H%1").arg(row.header.tag) : row.kind == Row::Detail ? "D" : "_";
    }
    return out;
}
