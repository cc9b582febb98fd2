#pragma once

#include <QPointer>

class KVTBaseViewController;

// One request of a screen at a time: while it is out a second submit is
// ignored, the progress overlay (when asked for) covers the screen and the
// screen cannot be left by its back item or the swipe, so the member sees
// the outcome.
class RequestGuard
{
public:
    explicit RequestGuard(KVTBaseViewController *screen);

    // False (and nothing changes) while a request is out; otherwise marks
    // one out.
    bool begin(bool overlay = true);
    // The request is answered: overlay gone, leaving possible again.
    void end();
    bool isOut() const { return m_out; }

private:
    void holdScreen(bool hold);

    QPointer<KVTBaseViewController> m_screen;
    bool m_out = false;
    bool m_overlay = false;
    bool m_swipeWasEnabled = false;
};
