#pragma once

#include <QString>

// Where the app keeps what it stores on the device: KVT_DATA_DIR when set,
// else the platform's application data location. Read at each call, so a
// changed environment counts from the next call on.
class DataDirectory
{
public:
    static QString path();
};
