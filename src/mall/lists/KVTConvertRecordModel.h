/*
 * A plain value type whose five text fields are declared as gadget properties, so property-driven
 * mapping such as fromJson can fill them by name. Q_DECLARE_METATYPE lets list rows carry the type
 * inside a QVariant. The defaulted equality compares all five fields.
 */
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// One exchange of the member's: what, when, for how many points.
struct KVTConvertRecordModel
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString exchangeDate MEMBER exchangeDate)
    Q_PROPERTY(QString exchangeTime MEMBER exchangeTime)
    Q_PROPERTY(QString usepoint MEMBER usepoint)
    Q_PROPERTY(QString num MEMBER num)

public:
    QString name;
    QString exchangeDate;
    QString exchangeTime;
    QString usepoint;
    QString num;

    static KVTConvertRecordModel fromJson(const QJsonObject &object);

    bool operator==(const KVTConvertRecordModel &) const = default;
};

Q_DECLARE_METATYPE(KVTConvertRecordModel)
