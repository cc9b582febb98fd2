/*
 * Helpers the base screens share for the navigation bar's look, the back button and a progress
 * overlay kept in a caller-owned QPointer.
 */
#include "ui/BaseScreenSupport.h"

#include "platform/BackButton.h"
#include "platform/NamedImage.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationContainer.h"
#include "platform/ProgressOverlay.h"

namespace BaseScreenSupport {

void applyBarLook(Screen *screen)
{
    NavigationContainer *nav = screen->navigationController();
    // A screen outside a navigation container keeps its default look.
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
    BackButton::addTo(screen);
}

void showProgressOverlay(QPointer<ProgressOverlay> &overlay, QWidget *view)
{
    // An existing overlay is reused; raise keeps it above siblings added after it.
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
    // Resetting the pointer makes the next show build a new overlay while the old one fades out
    // and is deleted.
    overlay = nullptr;
}

} // namespace BaseScreenSupport
