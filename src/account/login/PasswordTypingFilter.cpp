/*
 * Judges one edit of a password field. A pure deletion passes. Otherwise the text must stay at
 * most 16 characters and the inserted text must pass the login-password check; for example, 15
 * characters plus 2 inserted gives 17 and is refused.
 */
#include "account/login/PasswordTypingFilter.h"

#include "service/KVTBaseMethod.h"

namespace PasswordTypingFilter {

bool shouldChangeCharacters(const QString &current, int, int length, const QString &replacement)
{
    if (length > 0 && replacement.isEmpty())
        return true;
    const qsizetype resulting = current.size() - length + replacement.size();
    return resulting <= kMaxLength && KVTBaseMethod::isValidateLoginPassword(replacement);
}

} // namespace PasswordTypingFilter
