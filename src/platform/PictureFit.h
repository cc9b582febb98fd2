#pragma once

#include <QRect>
#include <QSizeF>

class QPainter;
class QPixmap;

// Pictures keep their proportions in whatever box they are drawn into:
// the whole picture, centred inside the box (Fit); the box covered by the
// picture's middle, its overhang cut off (Fill); or, for art with text near
// its edges, Fill while that cuts off little and otherwise Fit with the
// picture's outer rows (or columns) drawn on into the bands (Art).
class PictureFit
{
public:
    enum Mode { Fit, Fill, Art };
    // The most of a picture's width or height Art cuts off.
    static constexpr qreal kArtCut = 0.1;

    // What Art comes to for this picture and box: Fill or Fit.
    static Mode resolved(const QSizeF &picture, const QRectF &box, Mode mode);
    // Where a picture of this size lands for box: inside box for Fit,
    // covering it (and reaching past it) for Fill; centred either way.
    static QRectF placed(const QSizeF &picture, const QRectF &box, Mode mode);
    // The part of the picture (in the picture's own units) that shows in box.
    static QRectF shownPart(const QSizeF &picture, const QRectF &box, Mode mode);
    // Draws pixmap into box; nothing is drawn outside box.
    static void draw(QPainter *painter, const QRect &box, const QPixmap &pixmap, Mode mode);
    // The picture as drawn into a box of these proportions, at about the
    // picture's own resolution: for widgets that stretch what they show.
    static QPixmap shaped(const QPixmap &pixmap, const QSize &box, Mode mode);
};
