/*
 * A value type for a help question. Title and content are meta-properties, and the metatype lets
 * it travel in a QVariant, which is how the rows read it back.
 */
#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

// One frequently asked question of the help centre.
struct KVTQuestion
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString content MEMBER content)

public:
    QString title;
    QString content;

    static KVTQuestion fromJson(const QJsonObject &object);
    // Compares title and content, field by field.
    bool operator==(const KVTQuestion &) const = default;
};
Q_DECLARE_METATYPE(KVTQuestion)
