/*
 * Keeps gesture text in the user-defaults store under a caller-chosen key. A null gesture deletes
 * the key instead of storing a value.
 */
#include "account/gesture/PCCircleViewConst.h"

#include "service/UserDefaults.h"

void PCCircleViewConst::saveGesture(const QString &gesture, const QString &key)
{
    if (gesture.isNull())
        UserDefaults::remove(key);
    else
        UserDefaults::setString(key, gesture);
}

QString PCCircleViewConst::getGestureWithKey(const QString &key)
{
    return UserDefaults::stringForKey(key);
}
