#pragma once

#include <QList>
#include <QString>

// The local checks the account forms run before anything is sent. Each
// screen keeps its own order and toasts: it passes them as a table.
class FormChecks
{
public:
    enum class Rule {
        PasswordEmpty,
        RepeatEmpty,
        PasswordUnsafe,
        RepeatUnsafe,
        Mismatch,
    };
    struct Check
    {
        Rule rule;
        QString toast;
    };

    // The toast of the first check that fails on a new password and its
    // repetition; a null string when every check passes.
    static QString passwordFailure(const QList<Check> &checks, const QString &password, const QString &repeat);
    // Before a code is asked for or a mobile looked up: "请输入手机号码" for
    // an empty mobile, "手机号码格式不正确!" for a malformed one, else null.
    static QString mobileFailure(const QString &mobile);
};
