/*
 * Keeps one picture carousel filling an inner holder widget, which in turn fills the cell.
 * configure replaces the carousel, and resizeEvent stretches first the holder and then the
 * carousel to the new size.
 */
#include "mall/browse/KVTCarouselCollectionViewCell.h"

#include "platform/PictureCarousel.h"
#include "ui/CarouselSetup.h"

KVTCarouselCollectionViewCell::KVTCarouselCollectionViewCell(QWidget *parent)
    : QWidget(parent)
    , m_carouselScrollView(new QWidget(this))
{
    m_carouselScrollView->setObjectName(QStringLiteral("carouselScrollView"));
}

PictureCarousel *KVTCarouselCollectionViewCell::configure(const QStringList &imageUrls)
{
    // The old carousel goes through deleteLater, and the QPointer clears itself once that happens.
    if (m_carousel)
        m_carousel->deleteLater();
    auto *carousel = new PictureCarousel(m_carouselScrollView);
    carousel->setGeometry(m_carouselScrollView->rect());
    CarouselSetup::apply(carousel, imageUrls);
    carousel->show();
    m_carousel = carousel;
    return carousel;
}

void KVTCarouselCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The holder is sized first, because the carousel takes the holder's rect.
    m_carouselScrollView->setGeometry(rect());
    if (m_carousel)
        m_carousel->setGeometry(m_carouselScrollView->rect());
}
