#pragma once

#include <QObject>
#include <QString>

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

    bool operator==(const KVTBanner &) const = default;
};
