/*
 * Makes the top-edge pull indicator a refresh control: work started by a pull or by
 * beginRefreshing emits refreshRequested, and endRefreshing returns the strip to its resting
 * state.
 */
#include "platform/PullToRefreshHeader.h"

#include <QPainter>

PullToRefreshHeader::PullToRefreshHeader(QAbstractScrollArea *list)
    : PullIndicator(list, OverscrollTracker::Top)
{
    setObjectName(QStringLiteral("pullToRefreshHeader"));
}

void PullToRefreshHeader::beginRefreshing()
{
    // Does nothing while a refresh is running, since startWorking returns early then.
    startWorking();
}

void PullToRefreshHeader::endRefreshing()
{
    stopWorking();
}

void PullToRefreshHeader::setTextHidden(bool hidden)
{
    m_textHidden = hidden;
    update();
}

void PullToRefreshHeader::paintEvent(QPaintEvent *event)
{
    if (!m_textHidden) {
        PullIndicator::paintEvent(event);
        return;
    }
    // With the text hidden, painting keeps the strip's background and drops the base class text;
    // Idle shows the background alone.
    QPainter p(this);
    p.fillRect(rect(), QColor(241, 242, 246));
    if (state() == State::Idle)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 160, 160), 2, Qt::SolidLine, Qt::RoundCap));
    const QRectF mark(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
    // A full ring once let go or working, a part of it while pulling.
    const int span = state() == State::Pulling ? 180 * 16 : 300 * 16;
    // QPainter takes angles in sixteenths of a degree: 90 * 16 starts the arc at the top, and 300
    // * 16 leaves a 60-degree gap.
    p.drawArc(mark, 90 * 16, span);
}

QString PullToRefreshHeader::textFor(State state) const
{
    if (m_textHidden)
        return QString();
    switch (state) {
    case State::ReadyToRelease:
        return QStringLiteral("松开立即刷新");
    case State::Working:
        return QStringLiteral("正在刷新…");
    default:
        return QStringLiteral("下拉可以刷新");
    }
}

void PullToRefreshHeader::started()
{
    Q_EMIT refreshRequested();
}
