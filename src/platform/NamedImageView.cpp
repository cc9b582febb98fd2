/*
 * Stores a name and, on each paint, asks NamedImage for its pixmap, stretching it smoothly over
 * the whole widget; an empty name or missing image paints nothing.
 */
#include "platform/NamedImageView.h"

#include "platform/NamedImage.h"

#include <QPainter>

NamedImageView::NamedImageView(QWidget *parent)
    : QWidget(parent)
{
}

void NamedImageView::setImageName(const QString &name)
{
    m_name = name;
    update();
}

void NamedImageView::paintEvent(QPaintEvent *)
{
    if (m_name.isEmpty())
        return;
    const QPixmap pm = NamedImage::pixmap(m_name);
    if (pm.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), pm);
}
