/*
 * Keeps an ordered list of key/value pairs, looked up by a linear scan over the keys. add()
 * appends until a missing value sets m_ended, and later add() calls are then ignored. set(),
 * merge() and remove() edit by key whether or not the list has ended. toFormBody() joins the pairs
 * in list order as percent-encoded key=value separated by '&'.
 */
#include "service/FormParameters.h"

// Goes through add(), so {{"a","1"},{"b",std::nullopt},{"c","3"}} keeps only a=1.
FormParameters::FormParameters(std::initializer_list<std::pair<QString, std::optional<QString>>> pairs)
{
    for (const auto &pair : pairs)
        add(pair.first, pair.second);
}

FormParameters &FormParameters::add(const QString &key, const std::optional<QString> &value)
{
    if (m_ended)
        return *this;
    // QString() is null and ends the list; QString("") is not null and is sent as "a=".
    if (!value || value->isNull()) {
        m_ended = true;
        return *this;
    }
    return set(key, *value);
}

FormParameters &FormParameters::set(const QString &key, const QString &value)
{
    // Because add() also goes through here, each key appears at most once and keeps its first
    // position.
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_items[i].second = value;
    else
        m_items.append({key, value});
    return *this;
}

FormParameters &FormParameters::merge(const FormParameters &other)
{
    // The other list's ended state is not carried over, and its pairs are added even when this
    // list has ended.
    for (const Item &item : other.m_items)
        set(item.first, item.second);
    return *this;
}

void FormParameters::remove(const QString &key)
{
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_items.removeAt(i);
}

bool FormParameters::contains(const QString &key) const
{
    return indexOf(key) >= 0;
}

QString FormParameters::value(const QString &key) const
{
    const qsizetype i = indexOf(key);
    return i >= 0 ? m_items.at(i).second : QString();
}

QStringList FormParameters::keys() const
{
    QStringList out;
    out.reserve(m_items.size());
    for (const Item &item : m_items)
        out << item.first;
    return out;
}

QStringList FormParameters::values() const
{
    QStringList out;
    out.reserve(m_items.size());
    for (const Item &item : m_items)
        out << item.second;
    return out;
}

qsizetype FormParameters::indexOf(const QString &key) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).first == key)
            return i;
    }
    return -1;
}

QByteArray FormParameters::percentEncode(const QString &text)
{
    // Two uppercase hex digits per byte: a blank 0x20 becomes "%20", and "é" (UTF-8 C3 A9) becomes
    // "%C3%A9".
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Reserves for the worst case, where every byte becomes three.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
            || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.append(char(c));
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0x0F]);
        }
    }
    return out;
}

QByteArray FormParameters::toFormBody() const
{
    QByteArray body;
    for (const Item &item : m_items) {
        // The separator goes only between pairs, so an empty list yields an empty body.
        if (!body.isEmpty())
            body.append('&');
        body.append(percentEncode(item.first));
        body.append('=');
        body.append(percentEncode(item.second));
    }
    return body;
}
