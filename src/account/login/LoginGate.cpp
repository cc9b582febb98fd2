/*
 * Decides the login state from whether the shared session's uid is empty. When no one is logged
 * in, it presents the login screen, flagged fromMall and wrapped in a navigation container, over
 * the calling screen.
 */
#include "account/login/LoginGate.h"

#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "service/KVTUserModel.h"
#include "ui/ShellHooks.h"

bool LoginGate::isLoggedIn()
{
    return !KVTUserModel::sharedUserModel()->uid().isEmpty();
}

bool LoginGate::passes(Screen *from)
{
    if (isLoggedIn())
        return true;
    presentLogin(from);
    return false;
}

void LoginGate::presentLogin(Screen *from)
{
    // With a null from nothing is shown, yet passes still answers false.
    if (!from)
        return;
    Screen *login = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("Login"));
    login->setProperty("fromMall", true);
    login->setHidesBottomBarWhenPushed(true);
    from->presentViewController(ShellHooks::navigationAround(login), true);
}
