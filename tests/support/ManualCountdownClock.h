#pragma once

#include "mall/facade/KVTCountdownClock.h"

#include <QList>
#include <QPointer>

// A countdown clock that moves only when the test says so: installed for
// its lifetime, it fires the tickers that fall due as advance() moves it on,
// so countdown tests never wait on the wall clock.
class ManualCountdownClock : public KVTCountdownClock
{
public:
    ManualCountdownClock();
    ~ManualCountdownClock() override;

    qint64 nowMs() const override { return m_now; }
    std::unique_ptr<QObject> every(int intervalMs, std::function<void()> tick) override;

    // Moves the clock on by ms, running every tick that falls due on the
    // way, in time order.
    void advance(qint64 ms);
    // Tickers now running.
    int tickers() const;

private:
    struct Ticker : QObject
    {
        qint64 next = 0;
        int interval = 0;
        std::function<void()> tick;
    };

    qint64 m_now = 1000000;
    QList<QPointer<Ticker>> m_tickers;
};
