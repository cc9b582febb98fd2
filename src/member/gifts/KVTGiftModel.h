/*
 * Holds one gift pack as nine text fields. Q_GADGET and the MEMBER properties let Qt's meta-object
 * system read and write each field by name, and the metatype declaration lets a pack travel inside
 * a QVariant, as the gift list's rows do.
 */
#pragma once

#include <QObject>
#include <QString>

// One gift pack on offer, as an element of "giftList" names it.
struct KVTGiftModel
{
    Q_GADGET
    Q_PROPERTY(QString giftTypeId MEMBER giftTypeId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString giftValue MEMBER giftValue)
    Q_PROPERTY(QString validStartTime MEMBER validStartTime)
    Q_PROPERTY(QString validEndTime MEMBER validEndTime)
    Q_PROPERTY(QString useRule MEMBER useRule)
    Q_PROPERTY(QString suitableProduct MEMBER suitableProduct)
    Q_PROPERTY(QString isExist MEMBER isExist)
    Q_PROPERTY(QString source MEMBER source)

public:
    QString giftTypeId;
    QString name;
    QString giftValue;
    QString validStartTime;
    QString validEndTime;
    QString useRule;
    QString suitableProduct;
    // "0" not received yet, "1" received.
    QString isExist;
    QString source;

    // The defaulted comparison compares all nine fields in declaration order, so it needs C++20.
    bool operator==(const KVTGiftModel &) const = default;
};
Q_DECLARE_METATYPE(KVTGiftModel)
