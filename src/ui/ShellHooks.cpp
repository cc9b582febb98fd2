/*
 * Static hook slots the app fills at start, with wrappers that call a hook only when it is set; an
 * unset hook makes the wrapper do nothing, except navigationAround, which falls back to a plain
 * container.
 */
#include "ui/ShellHooks.h"

#include "platform/NavigationContainer.h"

// Each slot is empty until assigned; every wrapper below tests its function before calling it.
std::function<void(AppWindow *)> ShellHooks::showNewTabShell;
std::function<NavigationContainer *(Screen *)> ShellHooks::makeNavigation;
std::function<void()> ShellHooks::lockScreenGone;
std::function<void(QWidget *)> ShellHooks::closeOnBackground;
std::function<void(AppWindow *)> ShellHooks::showMallTabShell;

void ShellHooks::showNewShell(AppWindow *window)
{
    if (showNewTabShell)
        showNewTabShell(window);
}

void ShellHooks::backToMall(AppWindow *window)
{
    if (showMallTabShell)
        showMallTabShell(window);
}

NavigationContainer *ShellHooks::navigationAround(Screen *root)
{
    // Without a hook the result is a bare NavigationContainer around root.
    return makeNavigation ? makeNavigation(root) : new NavigationContainer(root);
}

void ShellHooks::markNoLockScreen()
{
    if (lockScreenGone)
        lockScreenGone();
}

void ShellHooks::holdUntilBackground(QWidget *sheet)
{
    if (closeOnBackground)
        closeOnBackground(sheet);
}
