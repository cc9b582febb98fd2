/*
 * Places two widgets in a container as a vertical strip moved by one offset. The first page sits
 * at −offset and the second at height − offset, so offset 0 shows page 0 and offset = height shows
 * page 1. flipTo animates the offset and calls place for each value. OverscrollTracker pulls drive
 * the page: a bottom pull on the first page's list turns forward once past its end. On the second
 * page, a top pull updates the back hint, and letting go beyond the threshold turns back.
 */
#include "platform/PageFlip.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

bool PageFlip::isPastEnd(qreal offset, qreal contentHeight, qreal listHeight)
{
    // With content 1000 and list 600, the end offset is 400, so only offsets above 460 are past
    // the end.
    return offset > contentHeight - listHeight + kThreshold;
}

qreal PageFlip::backHintOpacity(qreal distance)
{
    // Opacity grows linearly: a distance of 30 gives 0.5, 60 or more gives 1, and negatives give
    // 0.
    return qBound<qreal>(0, distance / kThreshold, 1);
}

QString PageFlip::backHintText(qreal distance)
{
    // The text switches exactly when the opacity reaches 1, that is, at 60 points of pull.
    return backHintOpacity(distance) >= 1 ? QStringLiteral("释放回到“商品详情”")
                                          : QStringLiteral("下拉回到“商品详情”");
}

bool PageFlip::releaseTurnsBack(qreal distance)
{
    return distance > kThreshold;
}

PageFlip::PageFlip(QWidget *container, QWidget *first, QWidget *second)
    : QObject(container)
    , m_container(container)
    , m_first(first)
    , m_second(second)
    , m_animation(new QVariantAnimation(this))
{
    first->setParent(container);
    second->setParent(container);
    first->show();
    second->show();
    container->installEventFilter(this);
    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { place(value.toReal()); });
    // The end position is recomputed from the current height because resizes during the animation
    // are not applied by eventFilter.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        place(m_page * (m_container ? m_container->height() : 0));
        Q_EMIT flipped(m_page);
    });
    place(0);
}

bool PageFlip::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void PageFlip::flipTo(int page, bool animated)
{
    // Any positive page means 1. m_page changes before the animation, so currentPage already
    // reports the target while turning.
    page = page > 0 ? 1 : 0;
    if (page == m_page)
        return;
    m_page = page;
    const qreal target = page * (m_container ? m_container->height() : 0);
    // Stopping first keeps a running animation from overwriting an immediate placement.
    m_animation->stop();
    if (!animated) {
        place(target);
        Q_EMIT flipped(page);
        return;
    }
    // Starting from the current offset lets a turn that reverses mid-way continue smoothly from
    // where it is.
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->start();
}

void PageFlip::place(qreal offset)
{
    m_offset = offset;
    if (!m_container)
        return;
    const QSize size = m_container->size();
    // With height 800 and offset 200, the first page's top is at −200 and the second's at 600.
    const int y = int(std::lround(offset));
    if (m_first)
        m_first->setGeometry(0, -y, size.width(), size.height());
    if (m_second)
        m_second->setGeometry(0, size.height() - y, size.width(), size.height());
}

bool PageFlip::eventFilter(QObject *watched, QEvent *event)
{
    // During an animation the resize is left to the finished handler.
    if (event->type() == QEvent::Resize && watched == m_container && !isAnimating())
        place(m_page * m_container->height());
    return QObject::eventFilter(watched, event);
}

void PageFlip::watchFirstPageList(QAbstractScrollArea *list)
{
    m_list = list;
    // An existing tracker that is a direct child is reused, so one area never gets two trackers.
    auto *tracker = list->findChild<OverscrollTracker *>(QString(), Qt::FindDirectChildrenOnly);
    if (!tracker)
        tracker = new OverscrollTracker(list);
    connect(tracker, &OverscrollTracker::pulled, this, &PageFlip::listPulled);
}

void PageFlip::watchSecondPage(QAbstractScrollArea *area)
{
    auto *tracker = area->findChild<OverscrollTracker *>(QString(), Qt::FindDirectChildrenOnly);
    if (!tracker)
        tracker = new OverscrollTracker(area);
    connect(tracker, &OverscrollTracker::pulled, this, &PageFlip::secondPagePulled);
    connect(tracker, &OverscrollTracker::released, this, &PageFlip::secondPageReleased);
}

void PageFlip::listPulled(OverscrollTracker::Edge edge, qreal distance)
{
    // Only bottom pulls on page 0 count.
    if (edge != OverscrollTracker::Bottom || m_page != 0 || !m_list)
        return;
    const QScrollBar *bar = m_list->verticalScrollBar();
    const qreal listHeight = m_list->viewport()->height();
    // For a list scrolling per pixel, content height is the scroll range plus the viewport. With
    // maximum 400 and viewport 600, at value 400 a pull of 70 gives 470 > 460 and turns the page.
    const qreal contentHeight = bar->maximum() + listHeight;
    if (isPastEnd(bar->value() + distance, contentHeight, listHeight))
        flipTo(1);
}

void PageFlip::secondPagePulled(OverscrollTracker::Edge edge, qreal distance)
{
    if (edge != OverscrollTracker::Top || m_page != 1)
        return;
    Q_EMIT backHintChanged(backHintOpacity(distance), backHintText(distance));
}

void PageFlip::secondPageReleased(OverscrollTracker::Edge edge, qreal distance)
{
    if (edge != OverscrollTracker::Top || m_page != 1)
        return;
    // The hint is cleared on every top release; the page turns back only when the pull exceeded
    // the threshold.
    Q_EMIT backHintChanged(0, backHintText(0));
    if (releaseTurnsBack(distance))
        flipTo(0);
}
