/*
 * Value type for one favourite: five string fields declared as Q_GADGET properties, with
 * member-wise equality.
 */
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// One of the member's favourite goods.
struct KVTCareGoodsModel
{
    Q_GADGET
    Q_PROPERTY(QString mergeName MEMBER mergeName)
    Q_PROPERTY(QString score MEMBER score)
    Q_PROPERTY(QString pic1Url MEMBER pic1Url)
    Q_PROPERTY(QString stock MEMBER stock)
    Q_PROPERTY(QString productId MEMBER productId)

public:
    QString mergeName;
    QString score;
    QString pic1Url;
    QString stock;
    QString productId;

    static KVTCareGoodsModel fromJson(const QJsonObject &object);

    bool operator==(const KVTCareGoodsModel &) const = default;
};

// Lets rows carry the type in a QVariant, read back with value<KVTCareGoodsModel>() by the cell
// and the controller.
Q_DECLARE_METATYPE(KVTCareGoodsModel)
