#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

// One option of a product variant (a colour, a size, a standard or a
// pattern): the text on its button and the value sent back to the service.
// The empty option stands for "this variant has no such option".
struct KVTProductOption
{
    Q_GADGET
    Q_PROPERTY(QString bizdesc MEMBER bizdesc)
    Q_PROPERTY(QString bizvalue MEMBER bizvalue)

public:
    // A key the answer did not carry stays a null QString, so hasBizdesc()
    // can tell "no text" from "empty text".
    QString bizdesc;
    QString bizvalue;

    bool hasBizdesc() const { return !bizdesc.isNull(); }
    bool isEmpty() const { return bizdesc.isNull() && bizvalue.isNull(); }

    // A fresh option from an answer value: an object fills it (numbers become
    // their exact text, null the empty text); anything else is the empty option.
    static KVTProductOption fromJson(const QJsonValue &value);
    // Fills an option field of a record from object[key]: a present object
    // replaces the option whole, null empties it, any other kind or a missing
    // key leaves it as it was.
    static void fillField(KVTProductOption &field, const QJsonObject &object, const QString &key);

    bool operator==(const KVTProductOption &other) const
    {
        return bizdesc.isNull() == other.bizdesc.isNull() && bizvalue.isNull() == other.bizvalue.isNull()
            && bizdesc == other.bizdesc && bizvalue == other.bizvalue;
    }
};
