#pragma once

#include <QString>

class PCCircleView;

// What the gesture grid reports to its owner. Every call is optional: the
// defaults do nothing. `type` is the grid's type, `gesture` the drawing as
// digits 1 to 9.
class CircleViewDelegate
{
public:
    virtual ~CircleViewDelegate() = default;

    virtual void connectCirclesLessThanNeedWithGesture(PCCircleView *view, int type, const QString &gesture)
    {
        Q_UNUSED(view); Q_UNUSED(type); Q_UNUSED(gesture);
    }
    virtual void didCompleteSetFirstGesture(PCCircleView *view, int type, const QString &gesture)
    {
        Q_UNUSED(view); Q_UNUSED(type); Q_UNUSED(gesture);
    }
    // equal: the second drawing is the first one again.
    virtual void didCompleteSetSecondGesture(PCCircleView *view, int type, const QString &gesture, bool equal)
    {
        Q_UNUSED(view); Q_UNUSED(type); Q_UNUSED(gesture); Q_UNUSED(equal);
    }
    // equal: the drawing is the stored pattern.
    virtual void didCompleteLoginGesture(PCCircleView *view, int type, const QString &gesture, bool equal)
    {
        Q_UNUSED(view); Q_UNUSED(type); Q_UNUSED(gesture); Q_UNUSED(equal);
    }
};
