#pragma once

#include <QString>

// The user-defaults store of the first drawing while a gesture is being set.
class PCCircleViewConst
{
public:
    static inline const QString gestureOneSaveKey = QStringLiteral("gestureOneSaveKey");

    // Stores the text under key, or removes the key when given nothing.
    static void saveGesture(const QString &gesture, const QString &key);
    // The stored text, or a null QString when nothing is stored.
    static QString getGestureWithKey(const QString &key);
};
