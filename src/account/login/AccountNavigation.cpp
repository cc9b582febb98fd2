/*
 * Pushes the next account screen, animated, onto the source screen's navigation stack, and
 * schedules it for deletion when there is no stack.
 */
#include "account/login/AccountNavigation.h"

#include "platform/NavigationContainer.h"

void AccountNavigation::push(Screen *from, Screen *next)
{
    if (!next)
        return;
    if (NavigationContainer *nav = from ? from->navigationController() : nullptr)
        nav->pushViewController(next, true);
    else
        next->deleteLater();
}
