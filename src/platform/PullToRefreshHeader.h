#pragma once

#include "platform/PullIndicator.h"

// Pull-to-refresh at the top of a list (any scroll area or item view):
// pulling it down past the top, by mouse or wheel, asks for a refresh,
// as does beginRefreshing(). The strip stays until endRefreshing().
class PullToRefreshHeader : public PullIndicator
{
    Q_OBJECT
public:
    // Lives as a child of the list.
    explicit PullToRefreshHeader(QAbstractScrollArea *list);

    // Shows the strip and asks for a refresh, unless one is running.
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return state() == State::Working; }

    // The plain look for narrow lists: no state text, only a turning mark
    // while refreshing.
    void setTextHidden(bool hidden);
    bool isTextHidden() const { return m_textHidden; }

Q_SIGNALS:
    void refreshRequested();

protected:
    QString textFor(State state) const override;
    void started() override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_textHidden = false;
};
