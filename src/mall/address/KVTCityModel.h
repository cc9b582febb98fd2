#pragma once

#include <QObject>
#include <QString>

// One city of a province in the region table.
struct KVTCityModel
{
    Q_GADGET
    Q_PROPERTY(QString cityId MEMBER cityId)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString cityId;
    QString name;

    bool operator==(const KVTCityModel &) const = default;
};

Q_DECLARE_METATYPE(KVTCityModel)
