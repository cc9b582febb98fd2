#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

// A friend the member has invited, as the service lists it.
struct KVTFriendModel
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString time MEMBER time)

public:
    QString name;
    QString mobile;
    QString date;
    QString time;

    static KVTFriendModel fromJson(const QJsonObject &object);
    bool operator==(const KVTFriendModel &) const = default;
};
Q_DECLARE_METATYPE(KVTFriendModel)
