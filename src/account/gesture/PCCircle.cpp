/*
 * Draws one circle of the gesture grid or the preview. Every state gets an outline, and only Info
 * circles are filled by state. Two scaled image labels cover the circle and are shown in the
 * selected or error states, carrying pictures only when the grid supplies trace images. The state
 * setter keeps those labels in step and repaints.
 */
#include "account/gesture/PCCircle.h"

#include "platform/NamedImage.h"

#include <QPainter>

PCCircle::PCCircle(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The grid tracks the finger; circles never take it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rightBackgroundImage = new QLabel(this);
    m_errorBackgroundImage = new QLabel(this);
    for (QLabel *image : {m_rightBackgroundImage.data(), m_errorBackgroundImage.data()}) {
        image->setScaledContents(true);
        image->hide();
    }
}

void PCCircle::setType(int type)
{
    m_type = type;
    update();
}

void PCCircle::setState(int state)
{
    m_state = state;
    // The images follow the state whenever the circle is drawn.
    const bool selected = state == Selected || state == LastSelected;
    const bool error = state == Error || state == LastError;
    m_rightBackgroundImage->setVisible(selected);
    m_errorBackgroundImage->setVisible(error);
    update();
}

void PCCircle::setTraceImages(bool shown)
{
    // An empty pixmap when the trace is hidden means the labels show nothing, even after setState
    // makes them visible.
    m_rightBackgroundImage->setPixmap(shown ? NamedImage::pixmap(QStringLiteral("login@2_74")) : QPixmap());
    m_errorBackgroundImage->setPixmap(shown ? NamedImage::pixmap(QStringLiteral("login@2_72")) : QPixmap());
    m_rightBackgroundImage->hide();
    m_errorBackgroundImage->hide();
    // Calls the resize handler directly, which ignores its argument, so the labels take the
    // circle's current size.
    resizeEvent(nullptr);
}

void PCCircle::resizeEvent(QResizeEvent *)
{
    m_rightBackgroundImage->setGeometry(rect());
    m_errorBackgroundImage->setGeometry(rect());
}

void PCCircle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Shrinks the rectangle by one pixel on each side, so the 1-pixel outline stays inside the
    // widget and is not clipped.
    const QRectF ellipse = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Gesture circles get no fill; their state shows only through the image labels.
    if (m_type == Info) {
        QColor fill = Qt::transparent;
        if (m_state == Selected || m_state == LastSelected)
            fill = outlineColor();
        else if (m_state == Error || m_state == LastError)
            fill = errorColor();
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(ellipse);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outlineColor(), 1));
    p.drawEllipse(ellipse);
}
