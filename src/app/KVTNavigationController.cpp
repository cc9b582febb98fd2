/*
 * Every programmatic push or pop turns swipe-back off until didShowViewController reports that the
 * transition finished, and screens pushed above the root hide the tab bar.
 */
#include "app/KVTNavigationController.h"

KVTNavigationController::KVTNavigationController(Screen *root, QObject *parent)
    : NavigationContainer(root, parent)
{
}

void KVTNavigationController::pushViewController(Screen *screen, bool animated)
{
    interactivePopGestureRecognizer()->setEnabled(false);
    // Only screens pushed above an existing root hide the bar; the first screen of a stack keeps
    // it visible.
    if (screen && !viewControllers().isEmpty())
        screen->setHidesBottomBarWhenPushed(true);
    NavigationContainer::pushViewController(screen, animated);
}

void KVTNavigationController::popToRootViewControllerAnimated(bool animated)
{
    interactivePopGestureRecognizer()->setEnabled(false);
    NavigationContainer::popToRootViewControllerAnimated(animated);
}

void KVTNavigationController::popToViewController(Screen *screen, bool animated)
{
    interactivePopGestureRecognizer()->setEnabled(false);
    NavigationContainer::popToViewController(screen, animated);
}

void KVTNavigationController::didShowViewController(Screen *, bool)
{
    interactivePopGestureRecognizer()->setEnabled(true);
}

bool KVTNavigationController::gestureRecognizerShouldBegin(QObject *recognizer)
{
    if (recognizer == interactivePopGestureRecognizer()) {
        const QList<Screen *> stack = viewControllers();
        // With a single screen, or with the root visible, there is nothing to swipe back to, so
        // the gesture is refused; any other recognizer is allowed.
        return stack.size() > 1 && visibleViewController() != stack.first();
    }
    return true;
}
