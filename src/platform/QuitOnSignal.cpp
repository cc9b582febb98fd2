#include "platform/QuitOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The handler only writes a byte here; the event loop reads it.
int caught[2] = {-1, -1};

void onSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(caught[1], &byte, 1);
    errno = saved;
}
} // namespace

void QuitOnSignal::catchSignals()
{
    if (caught[0] >= 0 || ::pipe2(caught, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Whatever the signal cuts into carries on.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // One ignored when the app was started (nohup, a background job)
        // stays ignored, as who started it asked.
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void QuitOnSignal::quitWhenCaught()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || caught[0] < 0)
        return;
    auto *notifier = new QSocketNotifier(caught[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char bytes[16];
        while (::read(caught[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
}
