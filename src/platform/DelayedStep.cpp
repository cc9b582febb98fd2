/*
 * Runs a step once on a timer owned by owner. A test override of zero or more replaces every
 * delay, and a null owner schedules nothing.
 */
#include "platform/DelayedStep.h"

#include <QTimer>

namespace {
int &delayOverride()
{
    static int value = -1;
    return value;
}
} // namespace

namespace DelayedStep {

void after(QObject *owner, int milliseconds, std::function<void()> step)
{
    if (!owner)
        return;
    const int delay = delayOverride() >= 0 ? delayOverride() : milliseconds;
    QTimer::singleShot(delay, owner, std::move(step));
}

void setDelayOverrideForTesting(int milliseconds)
{
    delayOverride() = milliseconds;
}

} // namespace DelayedStep
