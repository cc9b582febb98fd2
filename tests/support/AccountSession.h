#pragma once

#include <QString>

// The stored session the account screen tests start from.
class AccountSession
{
public:
    // No stored files; the shared user model anew with these tokens saved,
    // and uid too unless it is null.
    static void reset(const QString &token = QStringLiteral("stored-token"), const QString &device = QStringLiteral("dev"),
                      const QString &uid = QString());
    // Logged out: reset() with an empty user id.
    static void resetLoggedOut() { reset(QStringLiteral("stored-token"), QStringLiteral("dev"), QStringLiteral("")); }
};
