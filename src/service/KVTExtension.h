#pragma once

#include <QJsonObject>
#include <QString>

// Readers of the answer envelope's two status fields.
namespace KVTExtension {

// "errorCode" as a signed 64-bit value: missing or null gives 0 (success);
// a numeric text gives its number. A code that cannot be read at all gives
// -1, so an unreadable answer is never taken for a success.
qint64 errorCode(const QJsonObject &envelope);

// "errorMessage"; networkFailure() when the key is missing or null.
QString errorMessage(const QJsonObject &envelope);

// What a screen shows when the service cannot be reached or answers no
// message: "呀！网络开小差了~".
QString networkFailure();

} // namespace KVTExtension
