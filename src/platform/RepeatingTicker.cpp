/*
 * Makes repeating tickers: create() builds them with the factory installed through setFactory when
 * there is one, and otherwise with a QTimer whose timeout re-emits tick.
 */
#include "platform/RepeatingTicker.h"

#include <QTimer>

namespace {
class TimerTicker : public RepeatingTicker
{
public:
    explicit TimerTicker(QObject *parent)
        : RepeatingTicker(parent)
        , m_timer(new QTimer(this))
    {
        connect(m_timer, &QTimer::timeout, this, &RepeatingTicker::tick);
    }
    void start(int intervalMs) override { m_timer->start(intervalMs); }
    void stop() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }

private:
    QTimer *m_timer;
};

RepeatingTicker::Factory &installed()
{
    // A function-local static, made on first use and shared by every create() and setFactory().
    static RepeatingTicker::Factory factory;
    return factory;
}
} // namespace

RepeatingTicker::RepeatingTicker(QObject *parent)
    : QObject(parent)
{
}

RepeatingTicker *RepeatingTicker::create(QObject *parent)
{
    // An empty std::function tests false, so installing an empty factory falls back to the QTimer
    // ticker.
    if (installed())
        return installed()(parent);
    return new TimerTicker(parent);
}

void RepeatingTicker::setFactory(Factory factory)
{
    installed() = std::move(factory);
}
