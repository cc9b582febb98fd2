/*
 * Turns a horizontal QScrollArea into a pager whose pages are each one viewport wide. Presses,
 * moves and releases on the viewport, and on any widget passed to addGestureSource (through the
 * event filter), go through beginDrag, dragTo and endDrag. While the finger is down the scroll
 * value follows it and each page that comes into view is announced once per drag. On release the
 * neighbouring page is chosen when the finger moved more than kTurnDistance, and settleOn hands it
 * to slideToPage, which animates the scroll value with m_slide and then reports pageSettled; the
 * wheel and arrow keys take the same path. While the animation runs, m_slideTarget stands for the
 * current page.
 */
#include "platform/PagingScrollArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {
// How far a press must move before its direction counts.
constexpr int kDirectionSlop = 12;
// A short flick is enough to turn the page.
constexpr int kTurnDistance = 40;
} // namespace

PagingScrollArea::PagingScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Strong focus lets the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation frame writes its value into the hidden scroll bar, which clamps it to its
    // range.
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { horizontalScrollBar()->setValue(value.toInt()); });
}

int PagingScrollArea::pageCount() const
{
    const int w = viewport()->width();
    // Rounds the content width to the nearest whole viewport: with a 400 px viewport, content 1000
    // wide gives (1000 + 200) / 400 = 3 pages, and content 100 wide gives 0, raised to 1. No
    // viewport width or no widget gives 0.
    return w > 0 && widget() ? qMax(1, (widget()->width() + w / 2) / w) : 0;
}

int PagingScrollArea::currentPage() const
{
    // During a slide its target counts, so a second turn moves on from where the area is heading,
    // not from the half-way value.
    if (isSliding())
        return m_slideTarget;
    const int w = viewport()->width();
    // Rounds to the nearest page: a value of 250 with w 400 gives 450 / 400 = 1.
    return w > 0 ? (horizontalScrollBar()->value() + w / 2) / w : 0;
}

bool PagingScrollArea::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

void PagingScrollArea::stopSlide()
{
    m_slide->stop();
}

void PagingScrollArea::setCurrentPage(int page)
{
    // With no pages the upper bound stays 0, so any page becomes 0.
    page = qBound(0, page, qMax(0, pageCount() - 1));
    // Read before stopping, so a running slide's target counts as the page it was on.
    const int before = currentPage();
    stopSlide();
    horizontalScrollBar()->setValue(page * viewport()->width());
    if (page != before)
        Q_EMIT pageChanged(page);
}

void PagingScrollArea::slideToPage(int page)
{
    page = qBound(0, page, qMax(0, pageCount() - 1));
    const int target = page * viewport()->width();
    // A second request for the page already being slid to leaves the running animation alone, so
    // it does not restart its easing.
    if (isSliding() && page == m_slideTarget)
        return;
    const int before = currentPage();
    stopSlide();
    const int from = horizontalScrollBar()->value();
    // When the area already stands on the target nothing animates and isSliding stays false, so
    // currentPage reads the scroll value.
    if (from != target) {
        m_slideTarget = page;
        m_slide->setStartValue(from);
        m_slide->setEndValue(target);
        m_slide->start();
    }
    // pageChanged comes at the start of the slide, not at its end.
    if (page != before)
        Q_EMIT pageChanged(page);
}

void PagingScrollArea::settleOn(int page)
{
    slideToPage(page);
    // pageSettled is sent even when the page did not change; during a slide currentPage is the
    // slide target.
    Q_EMIT pageSettled(currentPage());
}

void PagingScrollArea::addGestureSource(QWidget *source)
{
    if (source)
        source->installEventFilter(this);
}

void PagingScrollArea::beginDrag(int globalX)
{
    // The finger catches a page still sliding.
    stopSlide();
    // m_dragStartX of -1 means no drag; any other value marks one in progress.
    m_dragStartX = globalX;
    m_dragStartValue = horizontalScrollBar()->value();
    // Each drag announces its pages afresh.
    m_revealed.clear();
}

void PagingScrollArea::dragTo(int globalX)
{
    // Moves without a drag in progress are ignored.
    if (m_dragStartX < 0)
        return;
    // The content follows the finger: moving it left raises the scroll value.
    horizontalScrollBar()->setValue(m_dragStartValue - (globalX - m_dragStartX));
    const int w = viewport()->width();
    if (w <= 0)
        return;
    const int value = horizontalScrollBar()->value();
    // Pages in view run from the one at the left edge to the one under the right edge: value 500
    // with w 400 reveals pages 1 and 899 / 400 = 2; value 400 reveals only page 1.
    const int last = qMin(pageCount() - 1, (value + w - 1) / w);
    for (int page = qMax(0, value / w); page <= last; ++page) {
        if (m_revealed.contains(page))
            continue;
        m_revealed.append(page);
        Q_EMIT pageRevealed(page);
    }
}

void PagingScrollArea::endDrag(int globalX)
{
    if (m_dragStartX < 0)
        return;
    const int moved = globalX - m_dragStartX;
    // The start page comes from the value at press by truncation, so a drag caught mid-slide
    // counts from the page left of it.
    const int startPage = m_dragStartValue / qMax(1, viewport()->width());
    // Cleared before settling so later moves are ignored until the next press.
    m_dragStartX = -1;
    // More than 40 px to the left turns forward, to the right turns back, else the area returns:
    // starting on page 1, a move of -60 settles on page 2. slideToPage clamps at either end.
    if (moved < -kTurnDistance)
        settleOn(startPage + 1);
    else if (moved > kTurnDistance)
        settleOn(startPage - 1);
    else
        settleOn(startPage);
}

bool PagingScrollArea::turnByWheel(QEvent *event, bool sidewaysOnly)
{
    auto *e = static_cast<QWheelEvent *>(event);
    const QPoint d = e->angleDelta();
    // The larger component decides the direction.
    const bool sideways = qAbs(d.x()) > qAbs(d.y());
    if (sidewaysOnly && !sideways)
        return false;
    const int delta = sideways ? d.x() : d.y();
    // A negative delta turns forward; a zero delta still consumes the event.
    if (delta != 0)
        settleOn(currentPage() + (delta < 0 ? 1 : -1));
    return true;
}

bool PagingScrollArea::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        beginDrag(int(static_cast<QMouseEvent *>(event)->globalPosition().x()));
        break;
    case QEvent::MouseMove:
        dragTo(int(static_cast<QMouseEvent *>(event)->globalPosition().x()));
        break;
    case QEvent::MouseButtonRelease:
        endDrag(int(static_cast<QMouseEvent *>(event)->globalPosition().x()));
        break;
    case QEvent::Wheel:
        // The wheel is consumed here, so the scroll area never scrolls by it.
        return turnByWheel(event, false);
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

bool PagingScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    auto *source = qobject_cast<QWidget *>(watched);
    if (!source)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        // The press is only remembered and passed on, so the source keeps its own press handling.
        m_sourcePressed = source;
        m_sourcePressPos = e->globalPosition().toPoint();
        m_sourceSideways = false;
        return false;
    }
    case QEvent::MouseMove: {
        if (m_sourcePressed != source)
            return false;
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint pos = e->globalPosition().toPoint();
        if (!m_sourceSideways) {
            const QPoint d = pos - m_sourcePressPos;
            // Once the vertical movement reaches the slop and is at least the horizontal one, the
            // press is given up for good.
            if (qAbs(d.y()) >= kDirectionSlop && qAbs(d.y()) >= qAbs(d.x())) {
                // Up and down: the list's own from here on.
                m_sourcePressed = nullptr;
                return false;
            }
            // Still within the slop or not clearly sideways: undecided, the event goes on to the
            // source.
            if (qAbs(d.x()) < kDirectionSlop || qAbs(d.x()) <= qAbs(d.y()))
                return false;
            m_sourceSideways = true;
            // The drag starts from the press point, so the content catches up with the distance
            // already moved.
            beginDrag(m_sourcePressPos.x());
        }
        dragTo(pos.x());
        // Consumed, so the source neither scrolls nor sees the move.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_sourcePressed != source)
            return false;
        m_sourcePressed = nullptr;
        if (m_sourceSideways) {
            m_sourceSideways = false;
            endDrag(int(static_cast<QMouseEvent *>(event)->globalPosition().x()));
        }
        // The list still sees the release, so its own press ends (moved
        // away, it is no tap).
        return false;
    }
    case QEvent::Wheel:
        // Over a source only sideways wheel turns are taken; others return false and stay the
        // source's.
        return turnByWheel(event, true);
    default:
        return false;
    }
}

void PagingScrollArea::keyPressEvent(QKeyEvent *event)
{
    // Counts from currentPage, which during a slide is its target, so repeated presses keep
    // stepping on.
    if (event->key() == Qt::Key_Right)
        settleOn(currentPage() + 1);
    else if (event->key() == Qt::Key_Left)
        settleOn(currentPage() - 1);
    else
        QScrollArea::keyPressEvent(event);
}
