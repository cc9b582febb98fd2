/*
 * Holds one address in the shape the address form edits it, with each region's name and identifier
 * kept side by side. Every field is also exposed as a Q_GADGET property of the same name, and the
 * defaulted equality compares all thirteen fields.
 */
#pragma once

#include <QObject>
#include <QString>

// One address as the address form edits it.
struct KVTEditAddressModel
{
    Q_GADGET
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString addrId MEMBER addrId)
    Q_PROPERTY(QString fullAddress MEMBER fullAddress)
    Q_PROPERTY(QString postCode MEMBER postCode)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString provinceName MEMBER provinceName)
    Q_PROPERTY(QString countyName MEMBER countyName)
    Q_PROPERTY(QString cityName MEMBER cityName)
    Q_PROPERTY(QString provinceId MEMBER provinceId)
    Q_PROPERTY(QString countyId MEMBER countyId)
    Q_PROPERTY(QString cityId MEMBER cityId)
    Q_PROPERTY(QString address MEMBER address)

public:
    QString mobile;
    QString addrId;
    QString fullAddress;
    QString postCode;
    QString userId;
    QString name;
    QString provinceName;
    QString countyName;
    QString cityName;
    // Each name above has its identifier here: province, county and city.
    QString provinceId;
    QString countyId;
    QString cityId;
    // The street part, without province and city.
    QString address;

    bool operator==(const KVTEditAddressModel &) const = default;
};

Q_DECLARE_METATYPE(KVTEditAddressModel)
