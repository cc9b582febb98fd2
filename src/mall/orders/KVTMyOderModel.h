/*
 * Holds one order as a copyable value with every field kept as a string. The Q_PROPERTY list names
 * the fields that JsonMapper fills in fromJson, and Q_DECLARE_METATYPE lets the order list keep
 * orders inside QVariant rows.
 */
#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

// One exchange order of the member, as the order list answers it.
struct KVTMyOderModel
{
    // Q_GADGET gives the struct property metadata without making it a QObject, so it can still be
    // copied by value.
    Q_GADGET
    Q_PROPERTY(QString picUrl MEMBER picUrl)
    Q_PROPERTY(QString orderId MEMBER orderId)
    Q_PROPERTY(QString orderTime MEMBER orderTime)
    Q_PROPERTY(QString score MEMBER score)
    Q_PROPERTY(QString totalScore MEMBER totalScore)
    Q_PROPERTY(QString mergeName MEMBER mergeName)
    Q_PROPERTY(QString num MEMBER num)
    Q_PROPERTY(QString productDetailId MEMBER productDetailId)
    Q_PROPERTY(QString color MEMBER color)
    Q_PROPERTY(QString orderno MEMBER orderno)
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(QString isDelivered MEMBER isDelivered)

public:
    QString picUrl;
    QString orderId;
    QString orderTime;
    QString score;
    QString totalScore;
    QString mergeName;
    QString num;
    QString productDetailId;
    QString color;
    QString orderno;
    QString productId;
    QString isDelivered; // "0" awaiting shipment … "4" cancelled

    static KVTMyOderModel fromJson(const QJsonObject &object);
    // The defaulted comparison compares every field in declaration order.
    bool operator==(const KVTMyOderModel &) const = default;
};
Q_DECLARE_METATYPE(KVTMyOderModel)
