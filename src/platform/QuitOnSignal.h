#pragma once

// SIGTERM, SIGINT and SIGHUP end the app as a normal quit does: its event
// loop returns, so what the app does after it (writes still waiting among
// them) is done before the process ends. A signal the app was started
// ignoring (nohup, a background job) stays ignored.
class QuitOnSignal
{
public:
    // Catches the signals from now on; first thing in main, so one that
    // comes while the app starts up is not lost.
    static void catchSignals();
    // Once the application object exists: a signal caught, before or after,
    // quits its event loop (at once when it runs, else as soon as it does).
    static void quitWhenCaught();
};
