#pragma once

#include "platform/OverscrollTracker.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>

// The strip a list shows at its top or end while it is pulled there and
// while the work the pull started is running. Pulled far enough and let
// go, it starts the work; further pulls wait until the work has ended.
class PullIndicator : public QWidget
{
    Q_OBJECT
public:
    enum class State { Idle, Pulling, ReadyToRelease, Working, NoMore };
    Q_ENUM(State)

    // How far a list must be pulled for the work to start.
    static constexpr int kTriggerDistance = 60;
    static constexpr int kStripHeight = 44;

    State state() const { return m_state; }
    OverscrollTracker *tracker() const { return m_tracker; }

protected:
    PullIndicator(QAbstractScrollArea *area, OverscrollTracker::Edge edge);

    // The strip's text in each state.
    virtual QString textFor(State state) const = 0;
    // Runs when the work starts (pulled, or from code).
    virtual void started() = 0;

    bool startWorking();
    void stopWorking();
    void setState(State state);
    // Idle or NoMore: what the strip returns to when nothing is going on.
    void setRestingState(State state);
    State restingState() const { return m_restingState; }

    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pulled(OverscrollTracker::Edge edge, qreal distance);
    void released(OverscrollTracker::Edge edge, qreal distance);
    void place();

    QPointer<QAbstractScrollArea> m_area;
    // For comparing in the event filter only.
    const QObject *m_areaObject = nullptr;
    const QObject *m_viewport = nullptr;
    OverscrollTracker *m_tracker;
    OverscrollTracker::Edge m_edge;
    State m_state = State::Idle;
    State m_restingState = State::Idle;
};
