/*
 * Paints a button from pixmaps: a stretched background, an image, and a title beside it, each
 * picked by state (disabled background, pressed forms). Images given by name stay names until
 * resolveImage or resolveHighlighted loads them on first use; this is why the const geometry
 * queries resolve first and why those pixmap members are mutable. imageRect and titleRect share
 * one layout, with image then title centred together in the contents rect; paintEvent draws into
 * that layout and sizeHint measures it.
 */
#include "platform/ImageButton.h"

#include "platform/NamedImage.h"

#include <QPainter>

ImageButton::ImageButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::setImage(const QPixmap &normal, const QPixmap &highlighted)
{
    // Clearing the names keeps a later resolve from overwriting these pixmaps.
    m_imageName.clear();
    m_highlightedName.clear();
    m_image = normal;
    m_imageHighlighted = highlighted;
    updateGeometry();
    update();
}

void ImageButton::setImageNames(const QString &normal, const QString &highlighted)
{
    // Dropping the old pixmaps lets the resolves load the new names.
    m_image = QPixmap();
    m_imageHighlighted = QPixmap();
    m_imageName = normal;
    m_highlightedName = highlighted;
    updateGeometry();
    update();
}

void ImageButton::resolveImage() const
{
    if (m_imageName.isEmpty())
        return;
    m_image = NamedImage::pixmap(m_imageName);
    // Clearing the name makes the load happen once; a name that yields a null pixmap is not tried
    // again.
    m_imageName.clear();
}

void ImageButton::resolveHighlighted() const
{
    if (m_highlightedName.isEmpty())
        return;
    m_imageHighlighted = NamedImage::pixmap(m_highlightedName);
    m_highlightedName.clear();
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
    // Half the left/right difference is how far the image moves, and the margin on the side it
    // moves towards grows by that much. Example: left 10, right 0 gives dx 5, so margins become 0,
    // 0, 5, 0.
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
    resolveImage();
    QSize s(0, 0);
    if (!m_image.isNull())
        s = s.expandedTo(m_image.deviceIndependentSize().toSize());
    if (!m_background.isNull())
        s = s.expandedTo(m_background.deviceIndependentSize().toSize());
    if (!text().isEmpty()) {
        const QSize t = fontMetrics().size(Qt::TextSingleLine, text());
        // With image and title side by side, the widths add plus 12 of padding, and the height is
        // the taller of the image and the padded text.
        if (isTitleShown() && !m_image.isNull()) {
            const QSize i = m_image.deviceIndependentSize().toSize();
            s = s.expandedTo(QSize(i.width() + t.width() + 12, qMax(i.height(), t.height() + 8)));
        } else {
            s = s.expandedTo(QSize(t.width() + 12, t.height() + 8));
        }
    }
    const QMargins m = contentsMargins();
    // The hint is never smaller than 1x1, and the contents margins are added on top, so insets
    // widen it.
    return s.expandedTo(QSize(1, 1)) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void ImageButton::paintEvent(QPaintEvent *)
{
    const bool down = isDown();
    resolveImage();
    // The pressed image is loaded only once the button is first pressed.
    if (down)
        resolveHighlighted();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The disabled background wins over the pressed one; each falls back to the normal background
    // when unset.
    const QPixmap &bg = !isEnabled() && !m_backgroundDisabled.isNull()    ? m_backgroundDisabled
                        : down && !m_backgroundHighlighted.isNull() ? m_backgroundHighlighted
                                                                    : m_background;
    if (!bg.isNull())
        p.drawPixmap(rect(), bg);
    const QPixmap &img = down && !m_imageHighlighted.isNull() ? m_imageHighlighted : m_image;
    if (!img.isNull()) {
        QRect r = imageRect();
        if (r.isNull()) {
            // Only a highlighted image: centred on its own.
            r = QRect(QPoint(), img.deviceIndependentSize().toSize());
            r.moveCenter(contentsRect().center());
        }
        p.drawPixmap(r.topLeft(), img);
    }
    if (isTitleShown()) {
        // The pressed title is drawn lighter instead of in a separate colour.
        p.setPen(down ? m_titleColor.lighter(160) : m_titleColor);
        p.drawText(titleRect(), Qt::AlignCenter, text());
    }
}

// With both, image and title sit side by side, image first, centred
// together (the phone's button); insets shrink the image's box and the
// image stays centred in it.
QRect ImageButton::imageRect() const
{
    resolveImage();
    if (m_image.isNull())
        return {};
    const QSize s = m_image.deviceIndependentSize().toSize();
    const QRect box = contentsRect();
    const int titleWidth = isTitleShown() ? fontMetrics().size(Qt::TextSingleLine, text()).width() : 0;
    // The image's left edge is where the centred image-plus-title block starts; with no title
    // shown, titleWidth is 0 and the image alone is centred. Example: box width 100, image 20,
    // title 40 gives left 20.
    QRect r(QPoint(box.left() + (box.width() - s.width() - titleWidth) / 2, box.top() + (box.height() - s.height()) / 2), s);
    return r.translated((m_imageInsets.left() - m_imageInsets.right()) / 2,
                        (m_imageInsets.top() - m_imageInsets.bottom()) / 2);
}

QRect ImageButton::titleRect() const
{
    resolveImage();
    if (!isTitleShown())
        return {};
    const QSize t = fontMetrics().size(Qt::TextSingleLine, text());
    // Without an image the title is centred on the whole widget, not on the contents rect.
    if (m_image.isNull())
        return QRect(QPoint((width() - t.width()) / 2, (height() - t.height()) / 2), t);
    const QSize s = m_image.deviceIndependentSize().toSize();
    const QRect box = contentsRect();
    // The title starts right after the image in the same centred block, without the insets' shift.
    // Example: box 100, image 20, title 40 gives left 40.
    const int left = box.left() + (box.width() - s.width() - t.width()) / 2 + s.width();
    return QRect(QPoint(left, (height() - t.height()) / 2), t);
}
