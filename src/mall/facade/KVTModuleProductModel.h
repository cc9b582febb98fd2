/*
 * The product entry is a Q_GADGET whose five string properties name the JSON keys that JsonMapper
 * reads; the defaulted equality compares all five fields.
 */
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// A product entry of a category block on the mall home.
struct KVTModuleProductModel
{
    // Q_GADGET exposes the MEMBER properties to the meta-object system without making this a
    // QObject.
    Q_GADGET
    Q_PROPERTY(QString productid MEMBER productid)
    Q_PROPERTY(QString pic2url MEMBER pic2url)
    Q_PROPERTY(QString productcategoryid MEMBER productcategoryid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString pic1url MEMBER pic1url)

public:
    QString productid;
    QString pic2url;
    QString productcategoryid;
    QString name;
    QString pic1url;

    void fill(const QJsonObject &object);
    static KVTModuleProductModel fromJson(const QJsonObject &object);

    bool operator==(const KVTModuleProductModel &) const = default;
};
