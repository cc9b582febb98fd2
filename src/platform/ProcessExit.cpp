/*
 * Ends the process through a replaceable handler; without one it leaves the event loop, or exits
 * at once when no application object exists.
 */
#include "platform/ProcessExit.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {
ProcessExit::Handler &handler()
{
    static ProcessExit::Handler h;
    return h;
}
} // namespace

void ProcessExit::exit(int status)
{
    if (handler()) {
        handler()(status);
        return;
    }
    if (QCoreApplication::instance())
        QCoreApplication::exit(status);
    else
        std::exit(status);
}

void ProcessExit::setHandler(Handler h)
{
    handler() = std::move(h);
}
