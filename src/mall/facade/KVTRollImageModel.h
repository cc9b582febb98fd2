#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// A carousel picture of the mall pages: it opens tProductId when that is
// set, else its link.
struct KVTRollImageModel
{
    Q_GADGET
    Q_PROPERTY(QString linkUrl MEMBER linkUrl)
    Q_PROPERTY(QString isLink MEMBER isLink)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString tProductId MEMBER tProductId)

public:
    QString linkUrl;
    QString isLink;
    QString title;
    QString imageUrl;
    QString tProductId;

    void fill(const QJsonObject &object);
    static KVTRollImageModel fromJson(const QJsonObject &object);

    bool operator==(const KVTRollImageModel &) const = default;
};
