/*
 * Keeps one request of a screen out at a time: begin marks it out, shows the overlay when asked
 * and blocks leaving the screen, and end undoes exactly what begin did.
 */
#include "ui/RequestGuard.h"

#include "platform/NavigationContainer.h"
#include "ui/KVTBaseViewController.h"

#include <QWidget>

RequestGuard::RequestGuard(KVTBaseViewController *screen)
    : m_screen(screen)
{
}

bool RequestGuard::begin(bool overlay)
{
    if (m_out)
        return false;
    m_out = true;
    // Stored so that end hides the overlay only when begin showed it.
    m_overlay = overlay;
    if (m_screen && overlay)
        m_screen->showProgressOverlay();
    holdScreen(true);
    return true;
}

void RequestGuard::end()
{
    if (!m_out)
        return;
    m_out = false;
    if (m_screen && m_overlay)
        m_screen->hideProgressOverlay();
    holdScreen(false);
}

void RequestGuard::holdScreen(bool hold)
{
    // A screen shown inside another (a segment of a container) is left
    // through the screen that holds it.
    Screen *held = nullptr;
    // Walks up from the screen through its QObject parents to the first Screen with a navigation
    // container, so a segment locks its container's back item and swipe; a screen already
    // destroyed (null pointer) locks nothing.
    for (QObject *o = m_screen; o && !held; o = o->parent()) {
        auto *screen = qobject_cast<Screen *>(o);
        if (screen && screen->navigationController())
            held = screen;
    }
    if (!held)
        return;
    if (QWidget *back = held->leftBarItem())
        back->setEnabled(!hold);
    if (NavigationContainer *nav = held->navigationController()) {
        SwipeBackGesture *swipe = nav->interactivePopGestureRecognizer();
        if (hold) {
            // The swipe's earlier state is kept so that end re-enables it only if it was on; a
            // swipe the container had switched off stays off.
            m_swipeWasEnabled = swipe->isEnabled();
            swipe->setEnabled(false);
        } else if (m_swipeWasEnabled) {
            swipe->setEnabled(true);
        }
    }
}
