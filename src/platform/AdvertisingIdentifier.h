#pragma once

#include <QString>

// The installation's advertising identifier: a random UUID made on first use
// and kept in the data directory, so it stays the same across launches.
class AdvertisingIdentifier
{
public:
    // Upper-case UUID text with dashes, no braces.
    static QString uuidString();
};
