#include "platform/PullToRefreshHeader.h"

PullToRefreshHeader::PullToRefreshHeader(QAbstractScrollArea *list)
    : PullIndicator(list, OverscrollTracker::Top)
{
    setObjectName(QStringLiteral("pullToRefreshHeader"));
}

void PullToRefreshHeader::beginRefreshing()
{
    startWorking();
}

void PullToRefreshHeader::endRefreshing()
{
    stopWorking();
}

QString PullToRefreshHeader::textFor(State state) const
{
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
