#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <optional>
#include <type_traits>

// Fills records from service answers, once for every record type.
//
// A record is a Q_GADGET value type whose fields are Q_PROPERTY entries
// (MEMBER or READ/WRITE). The mapper fills them by property name:
//
//   struct KVTThing {
//       Q_GADGET
//       Q_CLASSINFO("jsonKey:thingId", "id")   // property thingId reads "id"
//       Q_PROPERTY(QString thingId MEMBER thingId)
//       Q_PROPERTY(QList<KVTPart> parts MEMBER parts)
//   public:
//       QString thingId;
//       QList<KVTPart> parts;
//       bool operator==(const KVTThing &) const = default; // MEMBER needs it
//   };
//
// A QList<T> property takes a JSON array; T is another record (filled from
// each object element, other elements skipped) or a plain type. A property
// whose type is a record takes a JSON object.
//
// Text properties take service values as the service's own platform printed
// them: numbers as exact decimal text (no exponent for whole numbers), null as
// the empty text, booleans as "1"/"0". A key that is missing, or a value of a
// kind the property cannot hold, leaves the property as it was.
class JsonMapper
{
public:
    template <class T>
    static void fill(T &record, const QJsonObject &object)
    {
        static_assert(!std::is_base_of_v<QObject, T>, "records are Q_GADGET value types");
        fill(&record, T::staticMetaObject, object);
    }

    template <class T>
    static T fromJson(const QJsonObject &object)
    {
        T record;
        fill(record, object);
        return record;
    }

    // Object elements become records; other elements are skipped.
    template <class T>
    static QList<T> listFromJson(const QJsonArray &array)
    {
        QList<T> list;
        for (const QJsonValue &element : array) {
            if (element.isObject())
                list.append(fromJson<T>(element.toObject()));
        }
        return list;
    }

    // The reverse: a JSON object under the same (renamed) keys.
    template <class T>
    static QJsonObject toJson(const T &record)
    {
        static_assert(!std::is_base_of_v<QObject, T>, "records are Q_GADGET value types");
        return toJson(&record, T::staticMetaObject);
    }

    static void fill(void *gadget, const QMetaObject &type, const QJsonObject &object);
    static QJsonObject toJson(const void *gadget, const QMetaObject &type);

    // The text form of a service value. False for objects, arrays and
    // missing values, which have none.
    static bool textFromJson(const QJsonValue &value, QString *text);
    // The same, empty where there is none.
    static QString textOf(const QJsonValue &value);

    // A whole number as the service's own platform reads one from a text:
    // leading blanks, a sign, then digits, anything after them ignored;
    // no digits read 0. Numbers are cut to whole ones; both saturate at the
    // 64-bit limits instead of wrapping.
    static qint64 wholeNumber(const QJsonValue &value);
    static qint64 wholeNumber(const QString &text);

    // A service time in milliseconds since the epoch, read by its exact
    // digits: blanks around it, then only digits. Anything else (a sign, a
    // fraction, an exponent, nothing) or a time past kLatestServiceTimeMs
    // is no time at all, so no caller ever does arithmetic on it.
    static std::optional<qint64> serviceTime(const QString &text);
    static std::optional<qint64> serviceTime(const QJsonValue &value);
    // The year 2500; later service times are taken for garbage.
    static constexpr qint64 kLatestServiceTimeMs = 16725225600000;

    // The JSON key of a property: its renaming, or its own name.
    static QString jsonKey(const QMetaObject &type, const char *property);
};
