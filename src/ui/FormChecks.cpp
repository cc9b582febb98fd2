/*
 * Runs the account forms' local checks: password rules taken in the caller's table order, and a
 * fixed two-step mobile check.
 */
#include "ui/FormChecks.h"

#include "service/KVTBaseMethod.h"

namespace {
bool fails(FormChecks::Rule rule, const QString &password, const QString &repeat)
{
    switch (rule) {
    case FormChecks::Rule::PasswordEmpty:
        return password.isEmpty();
    case FormChecks::Rule::RepeatEmpty:
        return repeat.isEmpty();
    case FormChecks::Rule::PasswordUnsafe:
        return !KVTBaseMethod::isSafePassword(password);
    case FormChecks::Rule::RepeatUnsafe:
        return !KVTBaseMethod::isSafePassword(repeat);
    case FormChecks::Rule::Mismatch:
        return password != repeat;
    }
    // Reached only for a value outside the listed rules, which then never fails.
    return false;
}
} // namespace

QString FormChecks::passwordFailure(const QList<Check> &checks, const QString &password, const QString &repeat)
{
    // The table order decides which toast appears; for example, PasswordEmpty listed before
    // Mismatch reports an empty password first.
    for (const Check &check : checks) {
        if (fails(check.rule, password, repeat))
            return check.toast;
    }
    return QString();
}

QString FormChecks::mobileFailure(const QString &mobile)
{
    if (mobile.isEmpty())
        return QStringLiteral("请输入手机号码");
    if (!KVTBaseMethod::isValidateMobile(mobile))
        return QStringLiteral("手机号码格式不正确!");
    return QString();
}
