#pragma once

#include <QObject>
#include <QString>

// The member record as the service last reported it. Filled from answers by
// JsonMapper (the service keys equal the field names) and archived inside the
// member's settings under the same names.
struct KVTUser
{
    Q_GADGET
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString userName MEMBER userName)
    Q_PROPERTY(QString realName MEMBER realName)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString cardNumber MEMBER cardNumber)
    Q_PROPERTY(QString sex MEMBER sex)
    Q_PROPERTY(QString isVerify MEMBER isVerify)
    Q_PROPERTY(QString userPic MEMBER userPic)
    Q_PROPERTY(QString creditLevel MEMBER creditLevel)
    Q_PROPERTY(QString totalIntegral MEMBER totalIntegral)
    Q_PROPERTY(QString memberLevel MEMBER memberLevel)

public:
    QString uid;
    QString userName;
    QString realName;
    QString mobile;
    QString cardNumber;
    QString sex;
    QString isVerify; // "1" once the real-name verification has passed
    QString userPic;  // address of the avatar picture
    QString creditLevel;
    QString totalIntegral;
    QString memberLevel;

    bool operator==(const KVTUser &) const = default;
};
