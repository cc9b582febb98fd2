/*
 * Draws an empty-list placeholder over a scroll area's viewport: an optional picture, one centred
 * line of text, and an optional accessory widget under the text. overlay() reparents it into the
 * viewport and watches viewport resizes so it keeps covering it. moveEvent pins it at the origin
 * while the list scrolls. Empty picture and text rects fall back to places worked out from the
 * view size. The accessory is placed again after each change that can move the text.
 */
#include "platform/EmptyView.h"

#include "platform/NamedImage.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

EmptyView::EmptyView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyView"));
    hide();
}

void EmptyView::overlay(QAbstractScrollArea *list)
{
    // Stops watching the previous list's viewport first, so its resizes no longer resize this
    // view.
    if (m_list)
        m_list->viewport()->removeEventFilter(this);
    m_list = list;
    m_viewport = list ? list->viewport() : nullptr;
    if (!list)
        return;
    // A child of the viewport: mouse and wheel events it leaves unhandled go
    // on to the viewport, where the list's pull gestures are watched.
    setParent(list->viewport());
    setGeometry(list->viewport()->rect());
    list->viewport()->installEventFilter(this);
}

void EmptyView::setPicture(const QString &imageName, const QRect &rect)
{
    m_picture = imageName.isEmpty() ? QPixmap() : NamedImage::pixmap(imageName);
    m_pictureRect = rect;
    placeAccessory();
    update();
}

void EmptyView::setText(const QString &text, const QRect &rect, const QColor &color, int pixelSize)
{
    m_text = text;
    m_textRect = rect;
    m_textColor = color;
    m_pixelSize = pixelSize;
    placeAccessory();
    update();
}

void EmptyView::setAccessory(QWidget *accessory, int gap)
{
    m_accessory = accessory;
    m_accessoryGap = gap;
    if (accessory)
        accessory->setParent(this);
    placeAccessory();
}

void EmptyView::placeAccessory()
{
    if (!m_accessory)
        return;
    const QRect text = textRect();
    const QSize size = m_accessory->size();
    m_accessory->move((width() - size.width()) / 2, text.bottom() + 1 + m_accessoryGap);
}

void EmptyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAccessory();
}

QRect EmptyView::pictureRect() const
{
    if (!m_pictureRect.isEmpty() || m_picture.isNull())
        return m_pictureRect;
    const QSize size = m_picture.deviceIndependentSize().toSize();
    // By default the picture is centred across the view with its top at a quarter of the height.
    // For example, a 100-wide picture in a 375 by 600 view lands at (137, 150).
    return QRect(QPoint((width() - size.width()) / 2, height() / 4), size);
}

QRect EmptyView::textRect() const
{
    if (!m_textRect.isEmpty())
        return m_textRect;
    const QRect picture = pictureRect();
    // The text goes 12 pixels under the picture, or at a third of the height when there is none.
    // Its box spans the full width and is the pixel size plus 8 high.
    const int top = picture.isEmpty() ? height() / 3 : picture.bottom() + 1 + 12;
    return QRect(0, top, width(), m_pixelSize + 8);
}

bool EmptyView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_viewport && m_list)
        setGeometry(m_list->viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

void EmptyView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Scrolling the list moves the viewport's children; this one stays put.
    if (m_list && parentWidget() == m_list->viewport() && pos() != QPoint(0, 0))
        move(0, 0);
}

void EmptyView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull())
        p.drawPixmap(pictureRect(), m_picture);
    if (!m_text.isEmpty()) {
        QFont font = p.font();
        font.setPixelSize(m_pixelSize);
        p.setFont(font);
        p.setPen(m_textColor);
        p.drawText(textRect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }
}
