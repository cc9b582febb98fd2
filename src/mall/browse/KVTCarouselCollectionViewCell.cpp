#include "mall/browse/KVTCarouselCollectionViewCell.h"

#include "platform/PictureCarousel.h"

KVTCarouselCollectionViewCell::KVTCarouselCollectionViewCell(QWidget *parent)
    : QWidget(parent)
    , m_carouselScrollView(new QWidget(this))
{
    m_carouselScrollView->setObjectName(QStringLiteral("carouselScrollView"));
}

PictureCarousel *KVTCarouselCollectionViewCell::configure(const QStringList &imageUrls)
{
    if (m_carousel)
        m_carousel->deleteLater();
    auto *carousel = new PictureCarousel(m_carouselScrollView);
    carousel->setGeometry(m_carouselScrollView->rect());
    carousel->setAutoScrollInterval(PictureCarousel::kDefaultIntervalMs);
    carousel->setAutoScroll(imageUrls.size() != 1);
    carousel->setCurrentDotColor(Qt::white);
    carousel->setPlaceholder(QStringLiteral("banner@2"));
    carousel->setImageUrls(imageUrls);
    carousel->show();
    m_carousel = carousel;
    return carousel;
}

void KVTCarouselCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_carouselScrollView->setGeometry(rect());
    if (m_carousel)
        m_carousel->setGeometry(m_carouselScrollView->rect());
}
