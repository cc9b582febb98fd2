/*
 * Builds the chevron back button with a tap target stretched to the bar height. It is wired either
 * to a caller's callback or, through addTo, to popping the screen's navigation stack.
 */
#include "platform/BackButton.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationContainer.h"
#include "platform/Screen.h"

ImageButton *BackButton::make(QObject *receiver, std::function<void()> onTap)
{
    auto *back = new ImageButton;
    back->setObjectName(QStringLiteral("backButton"));
    back->setImage(NamedImage::pixmap(QStringLiteral("login@2_11")), NamedImage::pixmap(QStringLiteral("login@2_15")));
    back->setImageInsets(QMargins(-5, 0, 5, 0));
    // A finger-sized target, as high as the bar and as wide, reaching right of
    // and around the chevron; the chevron stays where it is drawn.
    const QMargins m = back->contentsMargins();
    const QSize drawn = back->sizeHint();
    // The padding fills the shortfall to the bar height. For example, with a bar height of 44 and
    // a hint of 24 by 19, extraW is 20 and goes all on the right, and extraH is 25, split 12 above
    // and 13 below.
    const int extraW = qMax(0, NavigationBar::kBarHeight - drawn.width());
    const int extraH = qMax(0, NavigationBar::kBarHeight - drawn.height());
    back->setContentsMargins(m.left(), m.top() + extraH / 2, m.right() + extraW, m.bottom() + extraH - extraH / 2);
    back->resize(back->sizeHint());
    QObject::connect(back, &ImageButton::clicked, receiver, [onTap = std::move(onTap)] { onTap(); });
    return back;
}

ImageButton *BackButton::addTo(Screen *screen)
{
    NavigationContainer *nav = screen ? screen->navigationController() : nullptr;
    if (!nav || nav->viewControllers().size() < 2)
        return nullptr;
    // The container is looked up again at tap time, and screen as the receiver ends the connection
    // when it is destroyed.
    ImageButton *back = make(screen, [screen] {
        if (NavigationContainer *n = screen->navigationController())
            n->popViewControllerAnimated(true);
    });
    screen->setLeftBarItem(back);
    return back;
}
