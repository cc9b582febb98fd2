#pragma once

#include <QString>

// Unlock tries left for a member before the lockout. Kept on the device
// per member, so neither a restart nor reopening the lock screen gives new
// tries; a successful unlock, a login with the password and a newly set
// gesture restore them.
class GestureTryCounter
{
public:
    static constexpr int kTries = 4;

    static int triesLeft(const QString &uid);
    static void setTriesLeft(const QString &uid, int tries);
    static void reset(const QString &uid);
};
