#pragma once

#include <QString>
#include <QUrl>

// The customer-service hotline: one deployment value, shown as written and
// dialled by its digits only.
class Hotline
{
public:
    // The number as the settings write it, e.g. "400-000-0000".
    static QString displayText();
    // The telephone link of the number's digits; empty when it has none.
    // Written "tel:DIGITS": in the "tel://DIGITS" form the address parser
    // reads a number of up to ten digits as an IPv4 host and dials another.
    static QUrl telUrl();
    // Digits of a number text, everything else dropped.
    static QString digits(const QString &number);
};
