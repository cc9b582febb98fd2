/*
 * Specialises PullIndicator for the bottom edge. The no-more flag is kept as the indicator's
 * resting state, textFor() gives each state's label, and the started() hook emits
 * loadMoreRequested.
 */
#include "platform/LoadMoreFooter.h"

LoadMoreFooter::LoadMoreFooter(QAbstractScrollArea *list)
    : PullIndicator(list, OverscrollTracker::Bottom)
{
    setObjectName(QStringLiteral("loadMoreFooter"));
}

void LoadMoreFooter::beginLoading()
{
    // With no more data, beginLoading does nothing.
    if (!hasNoMoreData())
        startWorking();
}

void LoadMoreFooter::endLoading()
{
    stopWorking();
}

void LoadMoreFooter::setNoMoreData(bool noMore)
{
    // False returns the resting state to Idle.
    setRestingState(noMore ? State::NoMore : State::Idle);
}

QString LoadMoreFooter::textFor(State state) const
{
    switch (state) {
    case State::ReadyToRelease:
        return QStringLiteral("松开立即加载更多");
    case State::Working:
        return QStringLiteral("正在加载…");
    case State::NoMore:
        return QStringLiteral("没有更多数据了");
    // Covers Idle and any other state.
    default:
        return QStringLiteral("上拉加载更多");
    }
}

void LoadMoreFooter::started()
{
    Q_EMIT loadMoreRequested();
}
