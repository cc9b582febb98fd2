#include "platform/OverscrollTracker.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {
// Mouse movement below this is not yet a pull.
constexpr int kDragSlop = 6;
} // namespace

OverscrollTracker::OverscrollTracker(QAbstractScrollArea *area)
    : QObject(area)
    , m_area(area)
    , m_wheelRest(new QTimer(this))
{
    m_wheelRest->setSingleShot(true);
    m_wheelRest->setInterval(kWheelRestMs);
    connect(m_wheelRest, &QTimer::timeout, this, &OverscrollTracker::finish);
    if (area) {
        m_viewport = area->viewport();
        area->viewport()->installEventFilter(this);
    }
}

bool OverscrollTracker::atTop() const
{
    const QScrollBar *bar = m_area->verticalScrollBar();
    return bar->value() <= bar->minimum();
}

bool OverscrollTracker::atBottom() const
{
    const QScrollBar *bar = m_area->verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void OverscrollTracker::setDistance(Edge edge, qreal distance)
{
    m_edge = edge;
    m_distance = qMax<qreal>(0, distance);
    Q_EMIT pulled(edge, m_distance);
}

void OverscrollTracker::finish()
{
    const qreal distance = m_distance;
    const Edge edge = m_edge;
    m_distance = 0;
    m_wheeling = false;
    m_wheelRest->stop();
    Q_EMIT released(edge, distance);
}

bool OverscrollTracker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool gesture = type == QEvent::Wheel || type == QEvent::MouseButtonPress || type == QEvent::MouseMove
        || type == QEvent::MouseButtonRelease;
    if (!gesture || watched != m_viewport || m_forwarding || !m_area)
        return QObject::eventFilter(watched, event);

    switch (type) {
    case QEvent::Wheel: {
        if (m_pressed)
            break;
        auto *e = static_cast<QWheelEvent *>(event);
        const qreal delta = !e->pixelDelta().isNull() ? qreal(e->pixelDelta().y())
                                                      : e->angleDelta().y() / 120.0 * kWheelStep;
        if (delta == 0)
            break;
        if (m_wheeling) {
            // Turning back shortens the pull; past zero the list scrolls again.
            const qreal signedDelta = m_edge == Top ? delta : -delta;
            const qreal distance = m_distance + signedDelta;
            if (distance <= 0) {
                setDistance(m_edge, 0);
                finish();
                break;
            }
            setDistance(m_edge, distance);
            m_wheelRest->start();
            return true;
        }
        if (delta > 0 && atTop()) {
            m_wheeling = true;
            setDistance(Top, delta);
            m_wheelRest->start();
            return true;
        }
        if (delta < 0 && atBottom()) {
            m_wheeling = true;
            setDistance(Bottom, -delta);
            m_wheelRest->start();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            break;
        if (m_wheeling)
            finish();
        m_pressed = true;
        m_dragPulled = false;
        m_pressY = e->position().y();
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        const qreal dy = e->position().y() - m_pressY;
        if (!m_dragPulled && qAbs(dy) < kDragSlop)
            break;
        if (m_dragPulled || (dy > 0 && atTop()) || (dy < 0 && atBottom())) {
            if (!m_dragPulled) {
                m_dragPulled = true;
                m_edge = dy > 0 ? Top : Bottom;
            }
            setDistance(m_edge, m_edge == Top ? dy : -dy);
            // The list neither selects nor drags while it is being pulled.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!m_pressed || e->button() != Qt::LeftButton)
            break;
        m_pressed = false;
        if (!m_dragPulled)
            break;
        m_dragPulled = false;
        finish();
        // Released away from any row, so the press ends without a tap.
        QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1, -1), e->globalPosition(), e->button(),
                         e->buttons(), e->modifiers());
        m_forwarding = true;
        QCoreApplication::sendEvent(watched, &away);
        m_forwarding = false;
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
