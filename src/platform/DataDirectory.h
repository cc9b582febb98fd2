#pragma once

#include <QString>

// Where the app keeps what it stores on the device: KVT_DATA_DIR when set,
// else the platform's application data location. Read at each call, so a
// changed environment counts from the next call on.
class DataDirectory
{
public:
    static QString path();
    // path() with relative below it, each folder on the way made if missing
    // and narrowed to its owner (also one an earlier version left open); one
    // that is a link is replaced by a real folder, its target left alone.
    static QString privateDir(const QString &relative = QString());
    // The same below another base.
    static QString privateDirUnder(const QString &base, const QString &relative);
};
