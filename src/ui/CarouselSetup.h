#pragma once

#include <QString>
#include <QStringList>

class PictureCarousel;

// How every carousel of the app shows its pictures.
class CarouselSetup
{
public:
    // Shows imageUrls from the first on: the pictures turn by themselves
    // every 3 s exactly when there is more than one, the page dots are
    // centred with the current one white, and placeholder shows while a
    // picture loads.
    static void apply(PictureCarousel *carousel, const QStringList &imageUrls,
                      const QString &placeholder = QStringLiteral("banner@2"));
};
