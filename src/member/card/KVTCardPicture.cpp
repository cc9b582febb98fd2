/*
 * Paints the label's pixmap stretched over the whole rectangle inside a rounded clip of radius 8,
 * or fills that clip with a fixed colour while there is no pixmap.
 */
#include "member/card/KVTCardPicture.h"

#include <QPainter>
#include <QPainterPath>

KVTCardPicture::KVTCardPicture(QWidget *parent)
    : QLabel(parent)
{
    setScaledContents(true);
}

void KVTCardPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    p.setClipPath(corners);
    const QPixmap picture = pixmap();
    if (picture.isNull())
        p.fillRect(rect(), m_empty);
    else
        p.drawPixmap(rect(), picture);
}
