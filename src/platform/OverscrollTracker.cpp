/*
 * Watches a scroll area's viewport and turns wheel turns and kinetic-drag scroll events into a
 * pull distance past the top or bottom edge. A wheel turn beyond an edge starts a wheel pull. The
 * tracker consumes its events and restarts a rest timer, and finish fires when the wheel stops.
 * During a QScroller drag, the scroll event's overshoot gives the distance, and leaving the
 * Dragging state finishes the pull. pulled reports each change; released reports the final
 * distance, after which the distance returns to 0. Wheel events are ignored while a drag pull is
 * active.
 */
#include "platform/OverscrollTracker.h"

#include "platform/PhoneScrolling.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QWheelEvent>


OverscrollTracker::OverscrollTracker(QAbstractScrollArea *area)
    : QObject(area)
    , m_area(area)
    , m_wheelRest(new QTimer(this))
{
    m_wheelRest->setSingleShot(true);
    m_wheelRest->setInterval(kWheelRestMs);
    connect(m_wheelRest, &QTimer::timeout, this, &OverscrollTracker::finish);
    // With a null area nothing is watched and no signal is ever emitted.
    if (area) {
        m_viewport = area->viewport();
        area->viewport()->installEventFilter(this);
        // The scroller is tracked only when PhoneScrolling::enable answers true; otherwise only
        // the wheel can pull.
        if (PhoneScrolling::enable(area)) {
            m_scroller = QScroller::scroller(area->viewport());
            // Letting go ends the pull; the bounce back is no pull.
            connect(m_scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
                if (state != QScroller::Dragging && m_dragPulled) {
                    m_dragPulled = false;
                    finish();
                }
            });
        }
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

// Negative distances clamp to 0; pulled is emitted even when the value has not changed.
void OverscrollTracker::setDistance(Edge edge, qreal distance)
{
    m_edge = edge;
    m_distance = qMax<qreal>(0, distance);
    Q_EMIT pulled(edge, m_distance);
}

// Edge and distance are read before the reset so released carries the final pull; it is emitted
// even for 0, as when the wheel turns back past zero.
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
    const bool gesture = type == QEvent::Wheel || type == QEvent::Scroll;
    if (!gesture || watched != m_viewport || !m_area)
        return QObject::eventFilter(watched, event);

    switch (type) {
    case QEvent::Wheel: {
        if (m_dragPulled)
            break;
        auto *e = static_cast<QWheelEvent *>(event);
        // A pixel delta wins; otherwise each 120 units of angle is one notch of kWheelStep points,
        // so 240 gives 60.
        const qreal delta = !e->pixelDelta().isNull() ? qreal(e->pixelDelta().y())
                                                      : e->angleDelta().y() / 120.0 * kWheelStep;
        if (delta == 0)
            break;
        // During a wheel pull, turning toward the edge lengthens it. A Top pull at 40 with delta
        // −50 reaches −10, so the pull is set to 0 and finished, and the event scrolls the list.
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
            // Consuming the event keeps the list from scrolling while it is pulled.
            return true;
        }
        // A positive delta at the top starts a Top pull; a negative one at the end starts a Bottom
        // pull with its magnitude.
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
    case QEvent::Scroll: {
        // Only scroll events during a drag count, so a flick's bounce back is never reported as a
        // pull.
        if (!m_scroller || m_scroller->state() != QScroller::Dragging)
            break;
        // Dragged past an edge, the content lies beyond its range by the
        // overshoot: that is how far the list is pulled.
        const qreal overshoot = static_cast<QScrollEvent *>(event)->overshootDistance().y();
        // A drag takes over from a wheel pull, which is released first.
        if (m_wheeling)
            finish();
        if (overshoot < 0) {
            m_dragPulled = true;
            setDistance(Top, -overshoot);
        } else if (overshoot > 0) {
            m_dragPulled = true;
            setDistance(Bottom, overshoot);
        } else if (m_dragPulled) {
            setDistance(m_edge, 0);
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
