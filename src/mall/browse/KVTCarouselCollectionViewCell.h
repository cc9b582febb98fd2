#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class PictureCarousel;

// The carousel on top of the goods grid: each configure makes a new
// carousel over the addresses given inside carouselScrollView.
class KVTCarouselCollectionViewCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 155;

    explicit KVTCarouselCollectionViewCell(QWidget *parent = nullptr);

    // Turning every 3 s (never with one picture), dots centred, the current
    // dot white, "banner@2" while loading.
    PictureCarousel *configure(const QStringList &imageUrls);
    QWidget *carouselScrollView() const { return m_carouselScrollView; }
    PictureCarousel *carousel() const { return m_carousel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_carouselScrollView;
    QPointer<PictureCarousel> m_carousel;
};
