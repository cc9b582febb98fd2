#pragma once

#include "platform/PictureCarousel.h"
#include "platform/WeakDelegate.h"
#include "ui/KVTBannerCellDelegate.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>


// The carousel row of picture links: a self-turning picture carousel that
// fills the cell and passes a tapped picture's index to its delegate.
//
// Usage (a screen that shows picture links):
//   - keep two lists built together from one answer list, in answer order:
//     the "imageUrl" texts and the KVTBanner records;
//   - every time the row is (re)shown, call setDelegate(this) and
//     setBannerImageWithImgArray(imageUrls);
//   - in KVTBannerCellDidClicked(cell, i) take record i and open it with
//     LinkOpener::openPictureLink().
// The cell keeps no list of its own: the carousel holds the addresses.
class KVTBannerCell : public QWidget
{
    Q_OBJECT
public:
    explicit KVTBannerCell(QWidget *parent = nullptr);

    // Not owned; a delegate that is not a QObject is never called.
    void setDelegate(KVTBannerCellDelegate *delegate) { m_delegate.set(delegate); }
    KVTBannerCellDelegate *delegate() const { return m_delegate.get(); }

    // Shows these pictures from the first on. The pictures turn by
    // themselves exactly when there is more than one, decided again at
    // each call; turning is every 3 s, dots centred, the current dot white,
    // "banner@2" while a picture loads.
    void setBannerImageWithImgArray(const QStringList &imageUrls);

    // The carousel (the cell's only child).
    PictureCarousel *bannerView() const { return m_bannerView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<PictureCarousel> m_bannerView;
    WeakDelegate<KVTBannerCellDelegate> m_delegate;
};
