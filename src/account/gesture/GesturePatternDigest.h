#pragma once

#include <QString>

// The gesture pattern is kept only as a salted, stretched digest:
// "<salt hex>$<digest hex>". Whether a drawing matches is still a plain
// yes/no, and "a pattern is stored" still means a non-empty text.
class GesturePatternDigest
{
public:
    // A new digest of the pattern with a fresh random salt.
    static QString digest(const QString &pattern);
    // Whether the drawn pattern is the one the stored digest was made from.
    // Nothing stored (or a text of another form) never matches.
    static bool matches(const QString &pattern, const QString &stored);

private:
    static QString digestWithSalt(const QString &pattern, const QByteArray &salt);
};
