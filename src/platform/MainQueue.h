#pragma once

#include <QObject>
#include <functional>

// Steps run later on the main thread ("after a second, go back"). A step is
// tied to its context: when the context is destroyed first, it never runs.
class MainQueue
{
public:
    static void after(int milliseconds, QObject *context, std::function<void()> step);
    // Steps scheduled and not yet run (or dropped with their context).
    static int pendingCount();
    // Runs every pending step now, in the order they were scheduled (steps
    // they schedule in turn wait for the next call). Lets tests skip waits.
    static void runPendingNow();
};
