#pragma once

#include "platform/Screen.h"

class NavigationBar;
class QStackedWidget;
class NavigationContainer;

// The edge-swipe that pops a screen. On a desktop it is started by the
// mouse's back button or from code (trigger()); whether it may begin is
// the container's decision.
class SwipeBackGesture : public QObject
{
    Q_OBJECT
public:
    explicit SwipeBackGesture(NavigationContainer *container);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Pops the top screen when enabled and allowed; answers whether it did.
    bool trigger();

private:
    NavigationContainer *m_container;
    bool m_enabled = true;
};

// A stack of screens under a navigation bar.
class NavigationContainer : public Screen
{
    Q_OBJECT
public:
    explicit NavigationContainer(Screen *root = nullptr, QObject *parent = nullptr);

    virtual void pushViewController(Screen *screen, bool animated = true);
    // The popped screens are deleted once control returns to the event loop.
    virtual Screen *popViewControllerAnimated(bool animated = true);
    virtual void popToRootViewControllerAnimated(bool animated = true);
    virtual void popToViewController(Screen *screen, bool animated = true);

    QList<Screen *> viewControllers() const;
    Screen *topViewController() const;
    Screen *visibleViewController() const;

    NavigationBar *navigationBar();
    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isNavigationBarHidden() const { return m_barHidden; }

    SwipeBackGesture *interactivePopGestureRecognizer() const { return m_swipe; }
    // Whether a gesture of this container may start.
    virtual bool gestureRecognizerShouldBegin(QObject *recognizer);

    QList<Screen *> visibleChildScreens() const override;

Q_SIGNALS:
    void stackChanged();

protected:
    QWidget *loadView() override;
    void viewWillAppear(bool animated) override;
    // Called once a push or pop has finished and the new top is shown.
    virtual void didShowViewController(Screen *screen, bool animated);

private:
    void popTo(int keep, bool animated);
    void installTopView();
    void updateBar();

    QList<QPointer<Screen>> m_stack;
    NavigationBar *m_bar = nullptr;
    QStackedWidget *m_content = nullptr;
    bool m_barHidden = false;
    SwipeBackGesture *m_swipe;
    QMetaObject::Connection m_topConnection;
};
