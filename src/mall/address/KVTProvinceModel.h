#pragma once

#include "mall/address/KVTCityModel.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

// One province of the region table with its cities.
struct KVTProvinceModel
{
    Q_GADGET
    Q_PROPERTY(QString provinceId MEMBER provinceId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QList<KVTCityModel> list MEMBER list)

public:
    QString provinceId;
    QString name;
    QList<KVTCityModel> list;

    // The provinces of a "data" value; anything but an array is none.
    static QList<KVTProvinceModel> listFromData(const QJsonValue &data);

    bool operator==(const KVTProvinceModel &) const = default;
};

Q_DECLARE_METATYPE(KVTProvinceModel)
