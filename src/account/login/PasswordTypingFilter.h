#pragma once

#include <QString>

// What password fields accept while the member types: deleting always;
// anything else only when the text stays within 16 characters and every
// inserted character is allowed in a password.
namespace PasswordTypingFilter {
constexpr int kMaxLength = 16;
bool shouldChangeCharacters(const QString &current, int start, int length, const QString &replacement);
} // namespace PasswordTypingFilter
