/*
 * Applies the app's carousel settings and pictures in one call and ignores a null carousel.
 */
#include "ui/CarouselSetup.h"

#include "platform/PictureCarousel.h"

#include <QColor>

void CarouselSetup::apply(PictureCarousel *carousel, const QStringList &imageUrls, const QString &placeholder)
{
    if (!carousel)
        return;
    carousel->setAutoScrollInterval(PictureCarousel::kDefaultIntervalMs);
    // Auto-scroll is on only with two or more pictures; a single picture stays still.
    carousel->setAutoScroll(imageUrls.size() > 1);
    carousel->setCurrentDotColor(Qt::white);
    carousel->setPlaceholder(placeholder);
    carousel->setImageUrls(imageUrls);
}
