#include "platform/ImageButton.h"

#include <QPainter>

ImageButton::ImageButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::setImage(const QPixmap &normal, const QPixmap &highlighted)
{
    m_image = normal;
    m_imageHighlighted = highlighted;
    updateGeometry();
    update();
}

void ImageButton::setBackgroundImage(const QPixmap &normal, const QPixmap &highlighted)
{
    m_background = normal;
    m_backgroundHighlighted = highlighted;
    updateGeometry();
    update();
}

void ImageButton::setImageInsets(const QMargins &insets)
{
    m_imageInsets = insets;
    const int dx = (insets.left() - insets.right()) / 2;
    const int dy = (insets.top() - insets.bottom()) / 2;
    setContentsMargins(qMax(0, -dx), qMax(0, -dy), qMax(0, dx), qMax(0, dy));
    updateGeometry();
    update();
}

void ImageButton::setDisabledBackgroundImage(const QPixmap &disabled)
{
    m_backgroundDisabled = disabled;
    update();
}

QSize ImageButton::sizeHint() const
{
    QSize s(0, 0);
    if (!m_image.isNull())
        s = s.expandedTo(m_image.deviceIndependentSize().toSize());
    if (!m_background.isNull())
        s = s.expandedTo(m_background.deviceIndependentSize().toSize());
    if (!text().isEmpty()) {
        const QSize t = fontMetrics().size(Qt::TextSingleLine, text());
        s = s.expandedTo(QSize(t.width() + 12, t.height() + 8));
    }
    const QMargins m = contentsMargins();
    return s.expandedTo(QSize(1, 1)) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool down = isDown();
    const QPixmap &bg = !isEnabled() && !m_backgroundDisabled.isNull()    ? m_backgroundDisabled
                        : down && !m_backgroundHighlighted.isNull() ? m_backgroundHighlighted
                                                                    : m_background;
    if (!bg.isNull())
        p.drawPixmap(rect(), bg);
    const QPixmap &img = down && !m_imageHighlighted.isNull() ? m_imageHighlighted : m_image;
    if (!img.isNull()) {
        const QSize s = img.deviceIndependentSize().toSize();
        const QRect box = contentsRect();
        QRect r(box.topLeft() + QPoint((box.width() - s.width()) / 2, (box.height() - s.height()) / 2), s);
        // Insets shrink the image's box; the image stays centred in it.
        r.translate((m_imageInsets.left() - m_imageInsets.right()) / 2,
                    (m_imageInsets.top() - m_imageInsets.bottom()) / 2);
        p.drawPixmap(r.topLeft(), img);
    }
    if (isTitleShown()) {
        p.setPen(down ? m_titleColor.lighter(160) : m_titleColor);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
}
