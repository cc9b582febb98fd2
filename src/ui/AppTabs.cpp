/*
 * Forwards to the hook the app installs and does nothing while that hook is empty.
 */
#include "ui/AppTabs.h"

std::function<void(AppWindow *)> AppTabs::backToMallHook;

void AppTabs::backToMall(AppWindow *window)
{
    if (backToMallHook)
        backToMallHook(window);
}
