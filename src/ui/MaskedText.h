#pragma once

#include <QString>

// How the member's personal data is shown on screen.
namespace MaskedText {
// First 3 and last 4 characters around "xxxx"; a null QString when the
// mobile is missing or has 7 characters or fewer (callers then leave their
// label as it is, or empty).
QString mobile(const QString &mobile);
// "**X" for 1 character, "*X" for 2, "**X" for 3, "AB**X" for 4 or more
// (X the last character); the empty text stays empty.
QString realName(const QString &name);
// As it is below 15 characters, else first 6, eight asterisks, last 3.
QString cardNumber(const QString &number);
} // namespace MaskedText
