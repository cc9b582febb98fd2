#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>

// One gift of the member: a service ticket ("giftType" "1") or a mall
// voucher ("2"), with its status ("1" usable, "2" used, "3" expired).
// Filled from an element of "giftList" by property name; a key that is
// missing stays a null text.
struct KVTVipTicketsModel
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString validStartTime MEMBER validStartTime)
    Q_PROPERTY(QString validEndTime MEMBER validEndTime)
    Q_PROPERTY(QString serviceContent MEMBER serviceContent)
    Q_PROPERTY(QString useRule MEMBER useRule)
    Q_PROPERTY(QString giftNumber MEMBER giftNumber)
    Q_PROPERTY(QString giftType MEMBER giftType)
    Q_PROPERTY(QString status MEMBER status)

public:
    QString name;
    QString validStartTime;
    QString validEndTime;
    QString serviceContent;
    QString useRule;
    QString giftNumber;
    QString giftType;
    QString status;
    // Not from the service: the record's detail row is unfolded.
    bool isVisible = false;

    bool operator==(const KVTVipTicketsModel &) const = default;

    // The records of an answer's "data": its "giftList" when that is a list,
    // otherwise none.
    static QList<KVTVipTicketsModel> listFromData(const QJsonValue &data);
};
Q_DECLARE_METATYPE(KVTVipTicketsModel)
