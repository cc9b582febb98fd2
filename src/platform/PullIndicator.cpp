/*
 * Drives a strip's states from an overscroll tracker shared by every indicator on one scroll area.
 * The tracker's pulled and released signals move it through Pulling, ReadyToRelease and Working. A
 * resting state, Idle or NoMore, is where it returns when a pull ends or work stops. Subclasses
 * give the text and the started hook; the strip sits on the viewport's top or bottom edge and
 * moves when the area or viewport resizes.
 */
#include "platform/PullIndicator.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

PullIndicator::PullIndicator(QAbstractScrollArea *area, OverscrollTracker::Edge edge)
    : QWidget(area)
    , m_area(area)
    , m_tracker(nullptr)
    , m_edge(edge)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Several indicators on one list share one tracker.
    m_tracker = area->findChild<OverscrollTracker *>(QString(), Qt::FindDirectChildrenOnly);
    if (!m_tracker)
        m_tracker = new OverscrollTracker(area);
    connect(m_tracker, &OverscrollTracker::pulled, this, &PullIndicator::pulled);
    connect(m_tracker, &OverscrollTracker::released, this, &PullIndicator::released);
    m_areaObject = area;
    m_viewport = area->viewport();
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    hide();
    place();
}

void PullIndicator::pulled(OverscrollTracker::Edge edge, qreal distance)
{
    // While work runs, pulls and releases are ignored, so a second pull cannot start it again.
    if (edge != m_edge || m_state == State::Working)
        return;
    // With nothing more to load, a pull shows the NoMore strip while the distance is positive and
    // falls back to the resting state otherwise; it never counts toward the trigger.
    if (m_state == State::NoMore || m_restingState == State::NoMore) {
        setState(distance > 0 ? State::NoMore : m_restingState);
        return;
    }
    // A distance of 0 or less goes back to Idle; for example 45 shows Pulling, and 60 or more
    // ReadyToRelease.
    if (distance <= 0)
        setState(State::Idle);
    else
        setState(distance >= kTriggerDistance ? State::ReadyToRelease : State::Pulling);
}

void PullIndicator::released(OverscrollTracker::Edge edge, qreal distance)
{
    if (edge != m_edge || m_state == State::Working)
        return;
    if (m_restingState == State::NoMore) {
        setState(State::NoMore);
        return;
    }
    // Let go at 60 or more starts the work; short of it, the strip returns to Idle.
    if (distance >= kTriggerDistance)
        startWorking();
    else
        setState(State::Idle);
}

bool PullIndicator::startWorking()
{
    if (m_state == State::Working)
        return false;
    setState(State::Working);
    started();
    return true;
}

void PullIndicator::stopWorking()
{
    if (m_state != State::Working)
        return;
    setState(m_restingState);
}

void PullIndicator::setState(State state)
{
    // Only Idle and NoMore are remembered as the resting state, which is where stopWorking
    // returns.
    if (state == State::Idle || state == State::NoMore)
        m_restingState = state;
    m_state = state;
    // At rest the strip is out of the way, also when there is no more.
    const bool shown = state != State::Idle && !(state == State::NoMore && !m_tracker->isPulling());
    setVisible(shown);
    if (shown) {
        place();
        raise();
    }
    update();
}

void PullIndicator::setRestingState(State state)
{
    m_restingState = state;
    if (m_state != State::Working && !m_tracker->isPulling())
        setState(state);
}

void PullIndicator::place()
{
    if (!m_area)
        return;
    // Where the viewport rests: it moves with the content while pulled.
    const QRect port(m_area->contentsRect().topLeft(), m_area->viewport()->size());
    // For the bottom edge, port.bottom() + 1 is one past the viewport's last row, so the 44-pixel
    // strip ends on that row.
    const int y = m_edge == OverscrollTracker::Top ? port.top() : port.bottom() + 1 - kStripHeight;
    setGeometry(port.left(), y, port.width(), kStripHeight);
}

bool PullIndicator::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport narrows when a scroll bar appears, without the list resizing.
    if (event->type() == QEvent::Resize && (watched == m_areaObject || watched == m_viewport))
        place();
    return QWidget::eventFilter(watched, event);
}

void PullIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(241, 242, 246));
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(140, 140, 140));
    p.drawText(rect(), Qt::AlignCenter, textFor(m_state));
}
