#pragma once

#include <functional>

// Ends the process. Tests replace the handler so that they keep running.
class ProcessExit
{
public:
    using Handler = std::function<void(int status)>;

    static void exit(int status);
    // nullptr restores the default: leave the event loop with the status,
    // so main returns it and the app winds down normally.
    static void setHandler(Handler handler);
};
