#include "platform/PictureFit.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

PictureFit::Mode PictureFit::resolved(const QSizeF &picture, const QRectF &box, Mode mode)
{
    if (mode != Art || picture.isEmpty() || box.isEmpty())
        return mode == Art ? Fill : mode;
    const QSizeF covering = picture.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const qreal cut = qMax(1 - box.width() / covering.width(), 1 - box.height() / covering.height());
    return cut <= kArtCut ? Fill : Fit;
}

QRectF PictureFit::placed(const QSizeF &picture, const QRectF &box, Mode mode)
{
    if (picture.isEmpty() || box.isEmpty())
        return box;
    mode = resolved(picture, box, mode);
    const QSizeF size = picture.scaled(box.size(), mode == Fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF PictureFit::shownPart(const QSizeF &picture, const QRectF &box, Mode mode)
{
    const QRectF whole(QPointF(0, 0), picture);
    if (resolved(picture, box, mode) == Fit || picture.isEmpty() || box.isEmpty())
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
    const QRectF area(box);
    const Mode how = resolved(pixels, area, mode);
    if (how == Fill) {
        // Only the part that shows is drawn, so nothing spills over the box.
        painter->drawPixmap(area, pixmap, shownPart(pixels, area, Fill));
        return;
    }
    // On whole pixels: an edge pixel shared by the picture and a band (or
    // the ground) would let the ground behind show through as a light seam.
    const QRectF exact = placed(pixels, area, Fit);
    const QRectF at(QPointF(std::round(exact.left()), std::round(exact.top())),
                    QPointF(std::round(exact.right()), std::round(exact.bottom())));
    painter->drawPixmap(at, pixmap, QRectF(QPointF(0, 0), pixels));
    if (mode != Art)
        return;
    // The bands carry the picture's own edges on, as a wider picture would.
    const qreal w = pixels.width();
    const qreal h = pixels.height();
    if (at.top() > area.top()) {
        painter->drawPixmap(QRectF(at.left(), area.top(), at.width(), at.top() - area.top()), pixmap,
                            QRectF(0, 0, w, 1));
        painter->drawPixmap(QRectF(at.left(), at.bottom(), at.width(), area.bottom() - at.bottom()), pixmap,
                            QRectF(0, h - 1, w, 1));
    } else if (at.left() > area.left()) {
        painter->drawPixmap(QRectF(area.left(), at.top(), at.left() - area.left(), at.height()), pixmap,
                            QRectF(0, 0, 1, h));
        painter->drawPixmap(QRectF(at.right(), at.top(), area.right() - at.right(), at.height()), pixmap,
                            QRectF(w - 1, 0, 1, h));
    }
}

QPixmap PictureFit::shaped(const QPixmap &pixmap, const QSize &box, Mode mode)
{
    if (pixmap.isNull() || box.isEmpty())
        return pixmap;
    // Big enough to hold the picture at its own size: one decoded at the
    // size it is drawn is then not scaled down and up again.
    const QSize size = box.scaled(pixmap.size(), Qt::KeepAspectRatioByExpanding).expandedTo(QSize(1, 1));
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(&p, QRect(QPoint(0, 0), size), pixmap, mode);
    p.end();
    out.setDevicePixelRatio(pixmap.devicePixelRatio());
    return out;
}
