#include "ui/KVTBannerCell.h"

#include "platform/PictureCarousel.h"
#include "ui/CarouselSetup.h"

#include <QResizeEvent>

KVTBannerCell::KVTBannerCell(QWidget *parent)
    : QWidget(parent)
    , m_bannerView(new PictureCarousel(this))
{
    m_bannerView->setObjectName(QStringLiteral("bannerView"));
    m_bannerView->setGeometry(rect());
    connect(m_bannerView, &PictureCarousel::tapped, this, [this](int index) {
        // Only indexes of the list shown can arrive; check anyway.
        if (index < 0 || index >= m_bannerView->count())
            return;
        if (KVTBannerCellDelegate *receiver = m_delegate.get())
            receiver->KVTBannerCellDidClicked(this, index);
    });
}

void KVTBannerCell::setBannerImageWithImgArray(const QStringList &imageUrls)
{
    // Decided again at each configuration: a single picture stays still,
    // a longer list turns.
    CarouselSetup::apply(m_bannerView, imageUrls);
}

void KVTBannerCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_bannerView->setGeometry(rect());
}
