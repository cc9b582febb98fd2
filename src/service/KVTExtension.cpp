/*
 * Reads the answer envelope's status fields leniently. errorCode() accepts a number or a numeric
 * text, and turns anything else into -1 with a warning. errorMessage() falls back to
 * networkFailure(). fromDouble() is the shared gate, letting through only finite whole numbers
 * within the 64-bit range.
 */
#include "service/KVTExtension.h"

#include "service/JsonMapper.h"

#include <QJsonValue>
#include <QVariant>
#include <QLoggingCategory>
#include <cmath>
#include <optional>

namespace {
Q_LOGGING_CATEGORY(lcEnvelope, "kvt.envelope")

constexpr qint64 kUnreadableCode = -1;

// Only a whole number is a code: a fraction is as unreadable as a word.
std::optional<qint64> fromDouble(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    // 3.0 passes as 3, while 3.5 or NaN gives nullopt.
    const double t = std::trunc(d);
    if (t != d)
        return std::nullopt;
    // 2^63 is exactly representable; anything at or beyond it overflows.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(t);
}
} // namespace

namespace KVTExtension {

qint64 errorCode(const QJsonObject &envelope)
{
    const QJsonValue v = envelope.value(QLatin1String("errorCode"));
    switch (v.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return 0;
    case QJsonValue::Double: {
        // Integers keep all 64 bits; only true fractions go through double.
        const QVariant number = v.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        if (const auto d = fromDouble(v.toDouble()))
            return *d;
        break;
    }
    case QJsonValue::String: {
        const QString text = v.toString().trimmed();
        bool ok = false;
        // " 42 " gives 42 after trimming; "1e3" fails as an integer but reads 1000 as a double;
        // "abc" falls through to -1.
        const qint64 i = text.toLongLong(&ok);
        if (ok)
            return i;
        const double d = text.toDouble(&ok);
        if (ok) {
            if (const auto t = fromDouble(d))
                return *t;
        }
        break;
    }
    // Booleans, arrays and objects are unreadable codes.
    default:
        break;
    }
    qCWarning(lcEnvelope) << "unreadable errorCode of kind" << v.type();
    return kUnreadableCode;
}

QString errorMessage(const QJsonObject &envelope)
{
    const QJsonValue v = envelope.value(QLatin1String("errorMessage"));
    if (v.isString())
        return v.toString();
    QString text;
    // A number is rendered in JsonMapper's text form, so 404 gives "404"; booleans, arrays,
    // objects, null and missing values fall to networkFailure().
    if (v.isDouble() && JsonMapper::textFromJson(v, &text))
        return text;
    return networkFailure();
}

QString networkFailure()
{
    return QStringLiteral("呀！网络开小差了~");
}

} // namespace KVTExtension
