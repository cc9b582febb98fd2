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
    if (!m_screen)
        return;
    if (QWidget *back = m_screen->leftBarItem())
        back->setEnabled(!hold);
    if (NavigationContainer *nav = m_screen->navigationController()) {
        SwipeBackGesture *swipe = nav->interactivePopGestureRecognizer();
        if (hold) {
            m_swipeWasEnabled = swipe->isEnabled();
            swipe->setEnabled(false);
        } else if (m_swipeWasEnabled) {
            swipe->setEnabled(true);
        }
    }
}
