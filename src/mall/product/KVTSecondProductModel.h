#pragma once

#include "mall/product/KVTProductOption.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

// One variant of a product: its points, stock, options and the id that
// favourites, the exchange check and the order are sent with.
struct KVTSecondProductModel
{
    Q_GADGET
    Q_PROPERTY(QString points MEMBER points)
    Q_PROPERTY(KVTProductOption color MEMBER color)
    Q_PROPERTY(QString productDetailId MEMBER productDetailId)
    Q_PROPERTY(KVTProductOption standard MEMBER standard)
    Q_PROPERTY(KVTProductOption pattern MEMBER pattern)
    Q_PROPERTY(QString leftNum MEMBER leftNum)
    Q_PROPERTY(KVTProductOption discountPoints MEMBER discountPoints)
    Q_PROPERTY(KVTProductOption pSize MEMBER pSize)
    Q_PROPERTY(QString favorited MEMBER favorited)

public:
    QString points;
    KVTProductOption color;
    QString productDetailId;
    KVTProductOption standard;
    KVTProductOption pattern;
    QString leftNum;
    // Carried by the answer; nothing shows it.
    KVTProductOption discountPoints;
    KVTProductOption pSize;
    // "true" when the member keeps this variant as a favourite.
    QString favorited;

    // Fills the listed keys that object carries on top of what the record
    // holds; other keys are dropped. Null gives the empty text or option.
    void fill(const QJsonObject &object);
    static KVTSecondProductModel fromJson(const QJsonObject &object);

    // Empties points, id, stock and the options; favorited stays.
    void clearData();

    bool operator==(const KVTSecondProductModel &) const = default;
};
