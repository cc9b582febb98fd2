/*
 * Supplies the countdown clock in use. The default is a steady clock built on QElapsedTimer and
 * QTimer, and install() can replace it. Each clock instance builds its one-second SharedTick
 * lazily, and that tick draws its ticker from the same clock's every().
 */
#include "mall/facade/KVTCountdownClock.h"

#include "platform/SharedTick.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
class SteadyClock : public KVTCountdownClock
{
public:
    SteadyClock() { m_clock.start(); }
    qint64 nowMs() const override { return m_clock.elapsed(); }
    std::unique_ptr<QObject> every(int intervalMs, std::function<void()> tick) override
    {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(intervalMs);
        // The timer is its own connection context, so destroying the returned handle stops it and
        // drops tick with it.
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(tick));
        timer->start();
        return timer;
    }

private:
    QElapsedTimer m_clock;
};

KVTCountdownClock *&installed()
{
    // A function-local static is zero-initialised before any caller, so install and shared work
    // even during static initialisation.
    static KVTCountdownClock *clock = nullptr;
    return clock;
}
} // namespace

KVTCountdownClock *KVTCountdownClock::shared()
{
    static SteadyClock steady;
    return installed() ? installed() : &steady;
}

void KVTCountdownClock::install(KVTCountdownClock *clock)
{
    installed() = clock;
}

KVTCountdownClock::KVTCountdownClock() = default;

KVTCountdownClock::~KVTCountdownClock() = default;

SharedTick *KVTCountdownClock::secondTick()
{
    if (!m_secondTick) {
        // The ticker comes from this clock's virtual every(), so an installed test clock also
        // drives the shared second.
        m_secondTick = std::make_unique<SharedTick>(
            [this](std::function<void()> tick) { return every(1000, std::move(tick)); });
    }
    return m_secondTick.get();
}
