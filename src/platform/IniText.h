#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Text values by key in the INI form QSettings reads and writes: keys
// without a group under "[General]", a key "group/name" as "name" under
// "[group]", values escaped and quoted as it does. Files either side wrote
// read the same on the other.
class IniText
{
public:
    // The text values text holds. A key whose value is not one text (none,
    // a list, another type) is left out, as is a line that is no key.
    static QMap<QString, QString> parse(const QByteArray &text);
    static QByteArray format(const QMap<QString, QString> &values);
};
