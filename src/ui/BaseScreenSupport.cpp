#include "ui/BaseScreenSupport.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationContainer.h"
#include "platform/ProgressOverlay.h"

namespace BaseScreenSupport {

void applyBarLook(Screen *screen)
{
    NavigationContainer *nav = screen->navigationController();
    if (!nav)
        return;
    NavigationBar *bar = nav->navigationBar();
    QFont f = bar->font();
    f.setPixelSize(18);
    bar->setTitleFont(f);
    bar->setTitleColor(QColor(35, 35, 35));
    bar->setBackgroundImage(NamedImage::pixmap(QStringLiteral("navBack")));
    bar->setShadowImage(QPixmap());
}

void addNavLeftItem(Screen *screen)
{
    NavigationContainer *nav = screen->navigationController();
    if (!nav || nav->viewControllers().size() < 2)
        return;
    auto *back = new ImageButton;
    back->setObjectName(QStringLiteral("backButton"));
    back->setImage(NamedImage::pixmap(QStringLiteral("login@2_11")), NamedImage::pixmap(QStringLiteral("login@2_15")));
    back->setImageInsets(QMargins(-5, 0, 5, 0));
    back->resize(back->sizeHint().expandedTo(QSize(24, 30)));
    QObject::connect(back, &ImageButton::clicked, screen, [screen] {
        if (NavigationContainer *n = screen->navigationController())
            n->popViewControllerAnimated(true);
    });
    screen->setLeftBarItem(back);
}

void showProgressOverlay(QPointer<ProgressOverlay> &overlay, QWidget *view)
{
    if (!overlay)
        overlay = new ProgressOverlay(view);
    overlay->showAnimated(true);
    overlay->raise();
}

void hideProgressOverlay(QPointer<ProgressOverlay> &overlay)
{
    if (!overlay)
        return;
    overlay->hideAnimated(true);
    overlay->deleteLater();
    overlay = nullptr;
}

} // namespace BaseScreenSupport
