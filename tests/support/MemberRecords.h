#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class QListView;
class RowListModel;

// Service records as the member and content tests build them.
class MemberRecords
{
public:
    // A picture link; its "tProductId" null unless given, left out when
    // undefined.
    static QJsonObject pictureLink(const QString &image, const QString &title, const QString &url,
                                   const QJsonValue &productId = QJsonValue());
    // A gift named "券<number>", valid through 2026, whose content and rule
    // end in its number.
    static QJsonObject gift(const QString &number, const QString &type, const QString &status);
    // A message of "全部" ("sub_msg_type" "2") from "积分商城".
    static QJsonObject message(int id, const QString &status = QStringLiteral("1"),
                               const QString &sendtime = QStringLiteral("2016-05-10  09:05:00"));
    // The "data" of a page of messages.
    static QJsonObject messagePage(const QJsonArray &messages);
    // The rows of a gift table in short: "H<tag>" a header, "D" a detail
    // row, "_" a gap.
    static QString ticketsShape(const RowListModel *model);
    // The session's member "u1" with a stored record (name, mobile and ID
    // number) for the forms that fill themselves from it.
    static void storeBookingMember();
    // Taps the use area (useArea) or the detail area of the gift table's
    // header at row.
    static void tapTicketHeader(QListView *table, const RowListModel *model, int row, bool useArea);
};
