#include "platform/PictureFit.h"

#include <QPainter>
#include <QPixmap>

QRectF PictureFit::placed(const QSizeF &picture, const QRectF &box, Mode mode)
{
    if (picture.isEmpty() || box.isEmpty())
        return box;
    const QSizeF size = picture.scaled(box.size(), mode == Fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF PictureFit::shownPart(const QSizeF &picture, const QRectF &box, Mode mode)
{
    const QRectF whole(QPointF(0, 0), picture);
    if (mode == Fit || picture.isEmpty() || box.isEmpty())
        return whole;
    // The middle of the picture with the box's proportions.
    const QSizeF part = box.size().scaled(picture, Qt::KeepAspectRatio);
    return QRectF(whole.center() - QPointF(part.width() / 2, part.height() / 2), part);
}

void PictureFit::draw(QPainter *painter, const QRect &box, const QPixmap &pixmap, Mode mode)
{
    if (!painter || pixmap.isNull() || box.isEmpty())
        return;
    const QSizeF pixels = pixmap.size();
    if (mode == Fill) {
        // Only the part that shows is drawn, so nothing spills over the box.
        painter->drawPixmap(QRectF(box), pixmap, shownPart(pixels, box, Fill));
        return;
    }
    painter->drawPixmap(placed(pixels, box, Fit), pixmap, QRectF(QPointF(0, 0), pixels));
}
