#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

// One delivery address of the member's address book, as the service lists it.
struct KVTAddressModel
{
    Q_GADGET
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString addrId MEMBER addrId)
    Q_PROPERTY(QString fullAddress MEMBER fullAddress)
    Q_PROPERTY(QString postCode MEMBER postCode)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString name MEMBER name)

public:
    // "1" marks the member's default address.
    QString status;
    QString mobile;
    QString addrId;
    QString fullAddress;
    QString postCode;
    QString userId;
    QString name;

    bool isDefault() const { return status == QLatin1String("1"); }
    // An address without an identifier cannot be opened, deleted or made
    // the default.
    bool hasAddrId() const { return !addrId.isEmpty(); }

    // The object elements of a "data" value; anything but an array is no
    // address at all.
    static QList<KVTAddressModel> listFromData(const QJsonValue &data);

    bool operator==(const KVTAddressModel &) const = default;
};

Q_DECLARE_METATYPE(KVTAddressModel)
