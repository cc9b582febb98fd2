#pragma once

#include "platform/RepeatingTicker.h"

#include <QList>
#include <QPointer>

// A ticker the test moves by hand: install() makes every new ticker a
// manual one, and tickAll() plays one second on each that runs.
class ManualTicker : public RepeatingTicker
{
    Q_OBJECT
public:
    using RepeatingTicker::RepeatingTicker;

    void start(int intervalMs) override
    {
        m_interval = intervalMs;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int interval() const { return m_interval; }
    void fire()
    {
        if (m_active)
            Q_EMIT tick();
    }

    static QList<QPointer<ManualTicker>> &all()
    {
        static QList<QPointer<ManualTicker>> tickers;
        return tickers;
    }
    static void install()
    {
        RepeatingTicker::setFactory([](QObject *parent) {
            auto *ticker = new ManualTicker(parent);
            all().append(ticker);
            return ticker;
        });
    }
    // Running tickers that still exist.
    static int runningCount()
    {
        int n = 0;
        for (const auto &t : all())
            n += t && t->isActive();
        return n;
    }
    static void tickAll()
    {
        const auto tickers = all();
        for (const auto &t : tickers)
            if (t)
                t->fire();
    }

private:
    int m_interval = 0;
    bool m_active = false;
};
