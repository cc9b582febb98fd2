#pragma once

#include "GuiFixture.h"
#include "platform/NavigationContainer.h"
#include "platform/Screen.h"
#include "platform/Storyboard.h"

#include <QString>

// Opening a page in a test as the app pushes its pages: on the fixture's
// top stack, with the bottom bar hidden.
class PagePush
{
public:
    // The page storyboard/identifier as a T (null when it is another class).
    template<class T = Screen>
    static T *push(GuiFixture &f, const QString &storyboard, const QString &identifier, bool animated = true)
    {
        auto *screen = qobject_cast<T *>(Storyboard::instantiate(storyboard, identifier));
        screen->setHidesBottomBarWhenPushed(true);
        f.topScreen()->navigationController()->pushViewController(screen, animated);
        return screen;
    }
};
