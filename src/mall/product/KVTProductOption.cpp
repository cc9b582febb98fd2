#include "mall/product/KVTProductOption.h"

#include "service/JsonMapper.h"

namespace {
// Filled by hand: a property write would not turn a null text into an
// empty one, and here the difference says whether the key was there.
void take(const QJsonObject &object, const QString &key, QString *field)
{
    QString text;
    if (!JsonMapper::textFromJson(object.value(key), &text))
        return;
    *field = text.isNull() ? QStringLiteral("") : text;
}
} // namespace

KVTProductOption KVTProductOption::fromJson(const QJsonValue &value)
{
    KVTProductOption option;
    if (value.isObject()) {
        take(value.toObject(), QStringLiteral("bizdesc"), &option.bizdesc);
        take(value.toObject(), QStringLiteral("bizvalue"), &option.bizvalue);
    }
    return option;
}

void KVTProductOption::fillField(KVTProductOption &field, const QJsonObject &object, const QString &key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return;
    if (it->isNull())
        field = KVTProductOption();
    else if (it->isObject())
        field = fromJson(*it);
}
