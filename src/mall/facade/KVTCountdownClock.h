#pragma once

#include <QObject>
#include <functional>
#include <memory>

class SharedTick;

// Time for the offers' countdowns: a monotonic clock in milliseconds and
// repeating tickers. The one in use is the steady clock with timers unless
// another one is installed (tests install a clock they move by hand).
class KVTCountdownClock
{
public:
    KVTCountdownClock();
    virtual ~KVTCountdownClock();

    // The clock in use.
    static KVTCountdownClock *shared();
    // Makes clock the one in use (not owned); nullptr goes back to the
    // steady clock. Countdowns started before keep their tickers.
    static void install(KVTCountdownClock *clock);

    // Milliseconds on a clock that never jumps.
    virtual qint64 nowMs() const = 0;
    // Runs tick every intervalMs from now on until the handle is dropped.
    virtual std::unique_ptr<QObject> every(int intervalMs, std::function<void()> tick) = 0;

    // The one-second tick all running countdowns on this clock share.
    SharedTick *secondTick();

private:
    std::unique_ptr<SharedTick> m_secondTick;
};
