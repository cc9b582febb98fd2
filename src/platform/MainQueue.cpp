/*
 * Wraps each callback in a DelayedStep that owns a single-shot timer and is parented to its
 * context, so destroying the context deletes the step unrun. A global list of guarded pointers
 * tracks steps; prune() drops those destroyed or already fired.
 */
#include "platform/MainQueue.h"

#include <QList>
#include <QPointer>
#include <QTimer>

namespace {
// One scheduled step; a child of its context, so it dies with it.
class DelayedStep : public QObject
{
public:
    DelayedStep(QObject *context, std::function<void()> step)
        : QObject(context)
        , m_step(std::move(step))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, &DelayedStep::fire);
    }
    void start(int ms) { m_timer.start(ms); }
    // Fired steps stay alive until deleteLater runs; this lets prune drop them sooner.
    bool isDue() const { return !m_fired; }
    void fire()
    {
        // Stops a second fire, e.g. from runPendingNow, before the deferred delete.
        if (m_fired)
            return;
        m_fired = true;
        m_timer.stop();
        // Taken out first: the step may destroy the context and with it this.
        std::function<void()> step = std::move(m_step);
        deleteLater();
        step();
    }

private:
    QTimer m_timer;
    std::function<void()> m_step;
    bool m_fired = false;
};

QList<QPointer<DelayedStep>> &pending()
{
    static QList<QPointer<DelayedStep>> steps;
    return steps;
}

void prune()
{
    // A null pointer means the step died, usually with its context.
    pending().removeIf([](const QPointer<DelayedStep> &s) { return s.isNull() || !s->isDue(); });
}
} // namespace

void MainQueue::after(int milliseconds, QObject *context, std::function<void()> step)
{
    // Without a context the step is dropped and never runs.
    if (!context)
        return;
    auto *delayed = new DelayedStep(context, std::move(step));
    prune();
    pending().append(delayed);
    // Negative delays clamp to 0, firing on a later event loop pass.
    delayed->start(qMax(0, milliseconds));
}

int MainQueue::pendingCount()
{
    prune();
    return int(pending().size());
}

void MainQueue::runPendingNow()
{
    prune();
    // A copy: steps scheduled while these run join pending() but not this loop.
    const QList<QPointer<DelayedStep>> due = pending();
    for (const QPointer<DelayedStep> &step : due) {
        // An earlier step may have destroyed this one's context.
        if (step)
            step->fire();
    }
    prune();
}
