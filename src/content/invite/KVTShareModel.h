/*
 * Carries the share content as a Qt gadget whose four string properties match its fields. It can
 * be mapped from JSON, stored in a QVariant and compared field by field.
 */
#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

// The invitation to share: its title, picture, link and text.
struct KVTShareModel
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString picAddr MEMBER picAddr)
    Q_PROPERTY(QString linkUrl MEMBER linkUrl)
    Q_PROPERTY(QString detial MEMBER detial)

public:
    QString title;
    QString picAddr;
    QString linkUrl;
    QString detial;

    static KVTShareModel fromJson(const QJsonObject &object);
    bool operator==(const KVTShareModel &) const = default;
};
Q_DECLARE_METATYPE(KVTShareModel)
