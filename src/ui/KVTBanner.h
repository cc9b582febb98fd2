#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// A picture link from the service: a picture, its title, a web address and,
// optionally, the product it advertises. Filled by JsonMapper (the service
// keys equal the field names).
struct KVTBanner
{
    Q_GADGET
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString linkUrl MEMBER linkUrl)
    Q_PROPERTY(QString isLink MEMBER isLink)
    Q_PROPERTY(QString tProductId MEMBER tProductId)

public:
    QString imageUrl;
    QString title;
    QString linkUrl;
    QString isLink; // kept as received; nothing reads it
    QString tProductId;

    // A tap opens the product when there is one (missing, null and the
    // empty text are none), otherwise the link.
    bool opensProduct() const;

    // The picture links of an answer list, in order; elements that are no
    // object are skipped, so addresses and records stay aligned. A picture
    // without an address has the empty one (it shows the placeholder).
    static QList<KVTBanner> listFromJson(const QJsonValue &list);
    // The picture addresses of links, same order.
    static QStringList imageUrlsOf(const QList<KVTBanner> &links);

    bool operator==(const KVTBanner &) const = default;
};
