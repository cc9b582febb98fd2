/*
 * Builds the tab screens' two bar buttons and the pushes they share. Each open here instantiates a
 * screen from a storyboard and goes through push. push hides the bottom bar and pushes the screen,
 * animated, onto the caller's navigation stack.
 */
#include "member/home/TabNavigation.h"

#include "platform/NavigationContainer.h"
#include "platform/Screen.h"
#include "platform/Storyboard.h"
#include "ui/SCBarButtonItem.h"

#include <QPointer>

namespace TabNavigation {

void setBarItems(Screen *screen)
{
    // The bar items' actions hold a guarded pointer, so a tap after the screen is gone does
    // nothing.
    QPointer<Screen> self(screen);
    screen->setLeftBarItem(SCBarButtonItem::barButtonItemWithBackgroundImage(
        QStringLiteral("home@2_06"), QStringLiteral("home@2_19"), QString(), [self] {
            if (self)
                openMine(self);
        }));
    screen->setRightBarItem(SCBarButtonItem::barButtonItemWithBackgroundImage(
        QStringLiteral("home@2_08"), QStringLiteral("home@2_20"), QString(), [self] {
            if (self)
                openMore(self);
        }));
}

void openMine(Screen *from)
{
    pushPair(from, QStringLiteral("Mine"), QStringLiteral("mine"));
}

void openMore(Screen *from)
{
    Screen *more = Storyboard::instantiate(QStringLiteral("More"), QStringLiteral("more"));
    more->setTitle(QStringLiteral("更多"));
    push(from, more);
}

void push(Screen *from, Screen *screen)
{
    NavigationContainer *nav = from->navigationController();
    if (!nav) {
        // Without a stack nothing would take the new screen, so it is deleted here.
        delete screen;
        return;
    }
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

void pushPair(Screen *from, const QString &storyboard, const QString &identifier)
{
    push(from, Storyboard::instantiate(storyboard, identifier));
}

void openNewsCentre(Screen *from, const QList<KVTNewsTypeModel> &types)
{
    Screen *screen = Storyboard::instantiate(QStringLiteral("NewsCenter"), QStringLiteral("NewSCenter"));
    // The news types reach the centre as its typeArray property, set before the push.
    screen->setProperty("typeArray", QVariant::fromValue(types));
    push(from, screen);
}

} // namespace TabNavigation
