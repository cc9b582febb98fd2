/*
 * Turns JSON values into text by recursion: arrays and objects call description on each member,
 * and scalars are written out directly.
 */
#include "ui/Log.h"

#include "service/JsonMapper.h"

namespace Log {

QString description(const QJsonArray &array)
{
    QString out = QStringLiteral("(\n");
    for (const QJsonValue &v : array)
        out += QLatin1Char('\t') + description(v) + QStringLiteral(",\n");
    return out + QLatin1Char(')');
}

QString description(const QJsonObject &object)
{
    QString out = QStringLiteral("{\n");
    for (auto it = object.begin(); it != object.end(); ++it)
        out += QLatin1Char('\t') + it.key() + QStringLiteral(" = ") + description(it.value()) + QStringLiteral(";\n");
    // Unlike the array form, the object form ends with a line break after its brace.
    return out + QStringLiteral("}\n");
}

QString description(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Array:
        return description(value.toArray());
    case QJsonValue::Object:
        return description(value.toObject());
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double: {
        QString text;
        // Numbers take the text that JsonMapper::textFromJson makes of them.
        JsonMapper::textFromJson(value, &text);
        return text;
    }
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    // Undefined falls through to an empty string.
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

} // namespace Log
