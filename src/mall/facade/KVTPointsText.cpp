/*
 * Styles a score and its two-character unit: the whole text at 15 px, then the unit at 12 px.
 */
#include "mall/facade/KVTPointsText.h"

StyledText KVTPointsText::pointsText(const QString &score)
{
    const QString text = score + QStringLiteral(" 积分");
    StyledText styled(text);
    styled.setPixelSize(0, int(text.size()), 15);
    styled.setPixelSize(int(text.size()) - 2, 2, 12);
    return styled;
}
