#pragma once

#include "platform/PullIndicator.h"

// Load-more at the end of a list: pulling it up past its end, by mouse or
// wheel, asks for more, as does beginLoading(). The strip stays until
// endLoading(). With no more data, pulls only say so.
class LoadMoreFooter : public PullIndicator
{
    Q_OBJECT
public:
    // Lives as a child of the list.
    explicit LoadMoreFooter(QAbstractScrollArea *list);

    // Shows the strip and asks for more, unless already loading or there is no more.
    void beginLoading();
    void endLoading();
    bool isLoading() const { return state() == State::Working; }

    void setNoMoreData(bool noMore);
    bool hasNoMoreData() const { return restingState() == State::NoMore; }

Q_SIGNALS:
    void loadMoreRequested();

protected:
    QString textFor(State state) const override;
    void started() override;
};
