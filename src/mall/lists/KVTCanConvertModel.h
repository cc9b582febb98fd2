/*
 * Value type for one exchangeable product: four strings declared as Q_GADGET properties for Qt's
 * meta-object system, filled from JSON by fromJson and compared member by member.
 */
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// An entry of the exchangeable-goods list.
struct KVTCanConvertModel
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString pic2url MEMBER pic2url)
    Q_PROPERTY(QString score MEMBER score)
    Q_PROPERTY(QString productid MEMBER productid)

public:
    QString name;
    QString pic2url;
    QString score;
    QString productid;

    static KVTCanConvertModel fromJson(const QJsonObject &object);

    bool operator==(const KVTCanConvertModel &) const = default;
};
