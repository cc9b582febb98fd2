#pragma once

#include "platform/StyledText.h"

#include <QString>

// The points of a goods row, "%@ 积分": the number at 15 px, the unit at 12 px.
class KVTPointsText
{
public:
    KVTPointsText() = delete;
    static StyledText pointsText(const QString &score);
};
