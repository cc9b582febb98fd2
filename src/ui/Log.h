#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Readable console descriptions of service values.
namespace Log {
// "(", then a line per element (tab, element, comma), then ")".
QString description(const QJsonArray &array);
// "{", then a line per entry (tab, key, " = ", value, semicolon), then "}".
QString description(const QJsonObject &object);
QString description(const QJsonValue &value);
} // namespace Log
