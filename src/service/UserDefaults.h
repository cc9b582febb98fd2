#pragma once

#include <QString>

// Text values of the user-defaults store, by key.
class UserDefaults
{
public:
    // A null QString when the key holds nothing.
    static QString stringForKey(const QString &key);
    static void setString(const QString &key, const QString &value);
    static void remove(const QString &key);
};
