#pragma once

#include "platform/NavigationContainer.h"

// The app's navigation container: pushed screens hide the tab bar, and
// the swipe-back gesture is off while a transition runs and on the first
// screen of the stack.
class KVTNavigationController : public NavigationContainer
{
    Q_OBJECT
public:
    explicit KVTNavigationController(Screen *root = nullptr, QObject *parent = nullptr);

    void pushViewController(Screen *screen, bool animated = true) override;
    void popToRootViewControllerAnimated(bool animated = true) override;
    void popToViewController(Screen *screen, bool animated = true) override;
    bool gestureRecognizerShouldBegin(QObject *recognizer) override;

protected:
    void didShowViewController(Screen *screen, bool animated) override;
};
