/*
 * Draws a spinner or a caller's widget over a view and keeps it the view's size by filtering the
 * view's resizes; its own resize re-centres the custom widget. A timer turns the spinner only
 * while it is shown without custom content. Once content is set, painting switches to the dim and
 * box colours.
 */
#include "platform/ProgressOverlay.h"

#include "platform/InputBlocker.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

ProgressOverlay::ProgressOverlay(QWidget *view)
    : QWidget(view)
    , m_spin(new QTimer(this))
{
    setObjectName(QStringLiteral("progressOverlay"));
    setGeometry(view->rect());
    view->installEventFilter(this);
    // Nothing it covers takes a tap, a key or focus while it spins.
    InputBlocker::install(this);
    m_spin->setInterval(80);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Every 80 ms the spokes advance one step of 30 degrees; twelve steps bring them back to
        // the start, so the angle wraps at 360.
        m_angle = (m_angle + 30) % 360;
        update();
    });
    hide();
}

void ProgressOverlay::showAnimated(bool)
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
    if (!m_custom)
        m_spin->start();
}

void ProgressOverlay::hideAnimated(bool)
{
    m_spin->stop();
    hide();
}

void ProgressOverlay::setCustomView(QWidget *content)
{
    // A replaced content widget is deleted, while passing the same one again keeps it. Passing
    // null deletes the old one and brings the spinner back at the next paint, but the timer stays
    // stopped until the next showAnimated.
    if (m_custom && m_custom != content)
        delete m_custom.data();
    m_custom = content;
    if (content) {
        m_spin->stop();
        content->setParent(this);
        content->show();
        placeCustomView();
    }
    update();
}

void ProgressOverlay::setBoxColor(const QColor &color)
{
    m_boxColor = color;
    update();
}

void ProgressOverlay::setDimColor(const QColor &color)
{
    m_dimColor = color;
    update();
}

void ProgressOverlay::placeCustomView()
{
    if (!m_custom)
        return;
    const QSize s = m_custom->size();
    m_custom->move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

void ProgressOverlay::resizeEvent(QResizeEvent *)
{
    placeCustomView();
}

bool ProgressOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void ProgressOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_custom) {
        paintCustom(p);
        return;
    }
    // An 80 by 80 box centred on the overlay; spoke i is turned i * 30 degrees further, its alpha
    // rising from 40 to 238 (40 + 11 * 18).
    const QRect box(width() / 2 - 40, height() / 2 - 40, 80, 80);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 180));
    p.drawRoundedRect(box, 10, 10);
    const QPointF c = box.center();
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        p.rotate(m_angle + i * 30);
        p.setBrush(QColor(255, 255, 255, 40 + i * 18));
        p.drawRoundedRect(QRectF(-2, -22, 4, 10), 2, 2);
        p.restore();
    }
}

void ProgressOverlay::paintCustom(QPainter &p)
{
    if (m_dimColor.alpha() > 0)
        p.fillRect(rect(), m_dimColor);
    if (m_boxColor.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_boxColor);
        // The box reaches 10 pixels beyond the content on every side, so it follows wherever
        // placeCustomView put it.
        p.drawRoundedRect(m_custom->geometry().adjusted(-10, -10, 10, 10), 10, 10);
    }
}
