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
    m_spin->start();
}

void ProgressOverlay::hideAnimated(bool)
{
    m_spin->stop();
    hide();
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
