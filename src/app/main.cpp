#include "app/AppDelegate.h"
#include "platform/AppFont.h"
#include "platform/AppWindow.h"
#include "platform/FileWriteQueue.h"
#include "platform/QuitOnSignal.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {
// Launch writes wait in memory until the first frame is painted, then go to
// disk off the main thread; within a second at the latest, should no frame
// come.
constexpr int kLongestHoldMs = 1000;

// Watches the whole app for its first painted frame: the window itself is
// covered by its screens and gets no paint of its own. What follows is
// queued, so the rest of the first frame is painted before it runs.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(bool quit)
        : m_quit(quit)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_done) {
            m_done = true;
            // For the start-up benchmark: the moment the frame is painted,
            // before the launch writes go out, on the wall clock the script
            // started its own timing on.
            if (m_quit)
                QTimer::singleShot(0, qApp, [] {
                    using namespace std::chrono;
                    const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch());
                    std::printf("first frame at %lld us\n", static_cast<long long>(now.count()));
                    std::fflush(stdout);
                });
            QTimer::singleShot(0, qApp, [] { FileWriteQueue::release(); });
            if (m_quit)
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    bool m_quit;
    bool m_done = false;
};
} // namespace
int main(int argc, char *argv[])
{
    // A stop asked for by the system quits as the user would: the writes
    // still waiting land before the process ends.
    QuitOnSignal::catchSignals();
    QApplication app(argc, argv);
    QuitOnSignal::quitWhenCaught();
    QApplication::setApplicationName(QStringLiteral("kvt-member"));
    QApplication::setOrganizationName(QStringLiteral("kvt"));
    QApplication::setApplicationVersion(QStringLiteral(KVT_APP_VERSION));
    // Before anything takes a copy of the default font.
    AppFont::install();

    FirstFrame firstFrame(qEnvironmentVariable("KVT_QUIT_AFTER_FIRST_FRAME") == QLatin1String("1"));
    app.installEventFilter(&firstFrame);
    FileWriteQueue::hold();
    QTimer::singleShot(kLongestHoldMs, qApp, [] { FileWriteQueue::release(); });

    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();
    delegate.window()->setWindowTitle(QStringLiteral("会员"));
    const int status = app.exec();
    // Nothing asked for is left unwritten.
    FileWriteQueue::waitForAll();
    return status;
}
