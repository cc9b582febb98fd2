/*
 * A clock that moves only when advance is called. Tickers fire in order of their due times, each
 * with the clock set to that time. The caller owns each ticker, and the clock tracks them through
 * QPointer.
 */
#include "ManualCountdownClock.h"

ManualCountdownClock::ManualCountdownClock()
{
    install(this);
}

ManualCountdownClock::~ManualCountdownClock()
{
    // Uninstalls only if no other clock has replaced it since.
    if (shared() == this)
        install(nullptr);
}

std::unique_ptr<QObject> ManualCountdownClock::every(int intervalMs, std::function<void()> tick)
{
    auto ticker = std::make_unique<Ticker>();
    // At least 1 ms, so a ticker always moves forward.
    ticker->interval = qMax(1, intervalMs);
    ticker->next = m_now + ticker->interval;
    ticker->tick = std::move(tick);
    m_tickers.append(ticker.get());
    return ticker;
}

void ManualCountdownClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    for (;;) {
        m_tickers.removeAll(nullptr);
        Ticker *due = nullptr;
        for (const QPointer<Ticker> &ticker : std::as_const(m_tickers)) {
            if (ticker && ticker->next <= target && (!due || ticker->next < due->next))
                due = ticker;
        }
        if (!due)
            break;
        // From 0 with a 100 ms ticker, advance(250) ticks at 100 and 200, then leaves the clock at
        // 250.
        m_now = due->next;
        due->next += due->interval;
        // The tick may drop its own ticker.
        const std::function<void()> tick = due->tick;
        tick();
    }
    m_now = target;
}

int ManualCountdownClock::tickers() const
{
    int running = 0;
    for (const QPointer<Ticker> &ticker : m_tickers)
        running += ticker ? 1 : 0;
    return running;
}
