#include "service/JsonMapper.h"

#include <QtNumeric>
#include <limits>

#include <QHash>
#include <QLocale>
#include <QMetaProperty>
#include <QMutex>
#include <QSequentialIterable>
#include <QVariant>
#include <cmath>
#include <memory>
#include <vector>

namespace {

bool isRecord(QMetaType type)
{
    return (type.flags() & QMetaType::IsGadget) && type.metaObject();
}

bool isList(QMetaType type)
{
    return type != QMetaType::fromType<QString>() && type != QMetaType::fromType<QByteArray>()
        && QMetaType::canView(type, QMetaType::fromType<QSequentialIterable>());
}

// Converts one service value for a slot of the given type. `current` holds
// the slot's present value (records are filled on top of it).
bool convert(const QJsonValue &json, QMetaType type, const QVariant &current, QVariant *out)
{
    if (type == QMetaType::fromType<QString>()) {
        QString text;
        if (!JsonMapper::textFromJson(json, &text))
            return false;
        *out = text;
        return true;
    }
    if (isRecord(type)) {
        if (!json.isObject())
            return false;
        QVariant record = current.metaType() == type ? current : QVariant(type);
        JsonMapper::fill(record.data(), *type.metaObject(), json.toObject());
        *out = record;
        return true;
    }
    if (isList(type)) {
        if (!json.isArray())
            return false;
        QVariant list(type);
        QSequentialIterable view;
        if (!QMetaType::view(type, list.data(), QMetaType::fromType<QSequentialIterable>(), &view))
            return false;
        const QMetaType elementType = view.metaContainer().valueMetaType();
        for (const QJsonValue &element : json.toArray()) {
            QVariant converted;
            if (convert(element, elementType, QVariant(), &converted))
                view.addValue(converted);
        }
        *out = list;
        return true;
    }
    if (json.isNull() || json.isUndefined() || json.isObject() || json.isArray())
        return false;
    if (type == QMetaType::fromType<bool>() && json.isString())
        return false; // "abc" would read as true
    QVariant value = json.toVariant();
    if (!value.convert(type))
        return false;
    *out = value;
    return true;
}

QJsonValue toJsonValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QString>())
        return value.toString();
    if (isRecord(type))
        return JsonMapper::toJson(value.constData(), *type.metaObject());
    if (isList(type)) {
        QVariant copy = value;
        QSequentialIterable view;
        QJsonArray array;
        if (QMetaType::view(type, copy.data(), QMetaType::fromType<QSequentialIterable>(), &view)) {
            for (const QVariant &element : view)
                array.append(toJsonValue(element));
        }
        return array;
    }
    return QJsonValue::fromVariant(value);
}

// What the mapper needs of one property, worked out once per record type.
struct Field
{
    enum Kind { Text, Record, Other };
    QMetaProperty property;
    // The class that declares the property and its index there: text
    // fields are written through its property call directly.
    const QMetaObject *owner = nullptr;
    int localIndex = -1;
    QString key;
    QMetaType type;
    Kind kind = Other;
    bool writable = false;
    bool readable = false;
};

struct RecordType
{
    std::vector<Field> fields;
};

const RecordType &describedType(const QMetaObject &type)
{
    // Records may be filled on any thread; a type is described once.
    static QMutex mutex;
    static QHash<const QMetaObject *, std::shared_ptr<const RecordType>> types;
    QMutexLocker lock(&mutex);
    std::shared_ptr<const RecordType> &known = types[&type];
    if (!known) {
        auto described = std::make_shared<RecordType>();
        for (int i = 0; i < type.propertyCount(); ++i) {
            Field field;
            field.property = type.property(i);
            field.owner = field.property.enclosingMetaObject();
            field.localIndex = field.property.relativePropertyIndex();
            field.key = JsonMapper::jsonKey(type, field.property.name());
            field.type = field.property.metaType();
            field.writable = field.property.isWritable();
            field.readable = field.property.isReadable();
            field.kind = field.type == QMetaType::fromType<QString>() ? Field::Text
                : isRecord(field.type)                               ? Field::Record
                                                                     : Field::Other;
            described->fields.push_back(std::move(field));
        }
        known = std::move(described);
    }
    // Descriptions are never dropped, so the reference stays good.
    return *known;
}

const RecordType &recordType(const QMetaObject &type)
{
    // Lists fill one type over and over: the last one is at hand without
    // the shared table's lock.
    thread_local const QMetaObject *lastType = nullptr;
    thread_local const RecordType *last = nullptr;
    if (lastType != &type) {
        last = &describedType(type);
        lastType = &type;
    }
    return *last;
}

// Writes a text property as QMetaProperty::writeOnGadget would, without
// wrapping the text in a variant first.
void writeText(const Field &field, void *gadget, QString &text)
{
    if (!field.owner || !field.owner->d.static_metacall) {
        field.property.writeOnGadget(gadget, QVariant(text));
        return;
    }
    int status = -1;
    int flags = 0;
    void *argv[] = {&text, nullptr, &status, &flags};
    field.owner->d.static_metacall(reinterpret_cast<QObject *>(gadget), QMetaObject::WriteProperty, field.localIndex,
                                   argv);
}

} // namespace

bool JsonMapper::textFromJson(const QJsonValue &value, QString *text)
{
    switch (value.type()) {
    case QJsonValue::String:
        *text = value.toString();
        return true;
    case QJsonValue::Null:
        *text = QStringLiteral("");
        return true;
    case QJsonValue::Bool:
        *text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    case QJsonValue::Double: {
        // Whole numbers within 64 bits are kept as integers by the parser:
        // print their digits exactly (millisecond times are 13 digits).
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong) {
            *text = QString::number(number.toLongLong());
            return true;
        }
        const double d = value.toDouble();
        if (d == 0)
            *text = QStringLiteral("0");
        else if (std::isfinite(d) && d == std::trunc(d))
            *text = QString::number(d, 'f', 0);
        else
            *text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    case QJsonValue::Object:
    case QJsonValue::Array:
    case QJsonValue::Undefined:
        break;
    }
    return false;
}

QString JsonMapper::jsonKey(const QMetaObject &type, const char *property)
{
    const QByteArray name = QByteArrayLiteral("jsonKey:") + property;
    const int index = type.indexOfClassInfo(name.constData());
    if (index >= 0)
        return QString::fromUtf8(type.classInfo(index).value());
    return QString::fromUtf8(property);
}

void JsonMapper::fill(void *gadget, const QMetaObject &type, const QJsonObject &object)
{
    for (const Field &field : recordType(type).fields) {
        if (!field.writable)
            continue;
        const auto it = object.constFind(field.key);
        if (it == object.constEnd())
            continue;
        if (field.kind == Field::Text) {
            QString text;
            if (!textFromJson(it.value(), &text))
                continue;
            if (text.isEmpty()) {
                // A MEMBER property skips a write of a value equal to the
                // current one, and a null text equals the empty text: the
                // empty text would stay null, which parameter lists read as
                // missing. Going through another value first makes it land.
                QString blank = QStringLiteral(" ");
                writeText(field, gadget, blank);
                text = QStringLiteral("");
            }
            writeText(field, gadget, text);
            continue;
        }
        // Records are filled on top of what they hold; nothing else is read.
        QVariant converted;
        const QVariant current = field.kind == Field::Record ? field.property.readOnGadget(gadget) : QVariant();
        if (convert(it.value(), field.type, current, &converted))
            field.property.writeOnGadget(gadget, converted);
    }
}

QJsonObject JsonMapper::toJson(const void *gadget, const QMetaObject &type)
{
    QJsonObject object;
    for (const Field &field : recordType(type).fields) {
        if (!field.readable)
            continue;
        object.insert(field.key, toJsonValue(field.property.readOnGadget(gadget)));
    }
    return object;
}

QString JsonMapper::textOf(const QJsonValue &value)
{
    QString text;
    textFromJson(value, &text);
    return text;
}

qint64 JsonMapper::wholeNumber(const QJsonValue &value)
{
    // A number is read by its exact digits, never through a double.
    QString text;
    if (value.isDouble() && textFromJson(value, &text))
        return wholeNumber(text);
    return value.isString() ? wholeNumber(value.toString()) : 0;
}

qint64 JsonMapper::wholeNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 number = 0;
    for (; i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9'; ++i) {
        const qint64 digit = text.at(i).unicode() - '0';
        if (qMulOverflow(number, qint64(10), &number) || qAddOverflow(number, digit, &number))
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    return negative ? -number : number;
}

std::optional<qint64> JsonMapper::serviceTime(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - '0');
        // Checked before the next digit can overflow.
        if (number > kLatestServiceTimeMs)
            return std::nullopt;
    }
    return number;
}

std::optional<qint64> JsonMapper::serviceTime(const QJsonValue &value)
{
    QString text;
    if (!value.isDouble() && !value.isString())
        return std::nullopt;
    if (!textFromJson(value, &text))
        return std::nullopt;
    return serviceTime(text);
}
