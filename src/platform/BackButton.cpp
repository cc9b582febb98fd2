#include "platform/BackButton.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/Screen.h"

ImageButton *BackButton::addTo(Screen *screen)
{
    NavigationContainer *nav = screen ? screen->navigationController() : nullptr;
    if (!nav || nav->viewControllers().size() < 2)
        return nullptr;
    auto *back = new ImageButton;
    back->setObjectName(QStringLiteral("backButton"));
    back->setImage(NamedImage::pixmap(QStringLiteral("login@2_11")), NamedImage::pixmap(QStringLiteral("login@2_15")));
    back->setImageInsets(QMargins(-5, 0, 5, 0));
    QObject::connect(back, &ImageButton::clicked, screen, [screen] {
        if (NavigationContainer *n = screen->navigationController())
            n->popViewControllerAnimated(true);
    });
    screen->setLeftBarItem(back);
    return back;
}
