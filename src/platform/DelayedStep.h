#pragma once

#include <QObject>
#include <functional>

// A step run once after a delay on the main loop, tied to its owner: when
// the owner is gone first, the step never runs.
namespace DelayedStep {
void after(QObject *owner, int milliseconds, std::function<void()> step);
// Tests shorten every delay to this many milliseconds; negative restores.
void setDelayOverrideForTesting(int milliseconds);
} // namespace DelayedStep
