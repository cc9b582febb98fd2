/*
 * Reads and writes each member's remaining unlock tries as text in UserDefaults, under one key per
 * member.
 */
#include "account/gesture/GestureTryCounter.h"

#include "service/UserDefaults.h"

namespace {
// The member id as hex: any id makes a plain key.
QString keyFor(const QString &uid)
{
    return QStringLiteral("gestureTries/") + QString::fromLatin1(uid.toUtf8().toHex());
}
} // namespace

int GestureTryCounter::triesLeft(const QString &uid)
{
    const QString stored = UserDefaults::stringForKey(keyFor(uid));
    bool ok = false;
    const int tries = stored.toInt(&ok);
    // Nothing stored, or text that is not a number, gives the full kTries; a stored value is
    // clamped to -1..kTries, so "9" reads as 4.
    return ok ? qBound(-1, tries, kTries) : kTries;
}

void GestureTryCounter::setTriesLeft(const QString &uid, int tries)
{
    UserDefaults::setString(keyFor(uid), QString::number(tries));
}

void GestureTryCounter::reset(const QString &uid)
{
    UserDefaults::remove(keyFor(uid));
}
