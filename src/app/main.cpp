#include "app/AppDelegate.h"
#include "platform/AppFont.h"
#include "platform/AppWindow.h"

#include <QApplication>
#include <QTimer>

namespace {
// Quits once the window has painted its first frame (start-up benchmark).
class FirstFrameQuit : public QObject
{
public:
    // Watches the whole app: the window itself is covered by its screens
    // and gets no paint of its own. The quit is queued, so the rest of the
    // first frame is painted before it runs.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_done = false;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvt-member"));
    QApplication::setOrganizationName(QStringLiteral("kvt"));
    QApplication::setApplicationVersion(QStringLiteral(KVT_APP_VERSION));
    // Before anything takes a copy of the default font.
    AppFont::install();

    FirstFrameQuit firstFrame;
    if (qEnvironmentVariable("KVT_QUIT_AFTER_FIRST_FRAME") == QLatin1String("1"))
        app.installEventFilter(&firstFrame);

    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();
    delegate.window()->setWindowTitle(QStringLiteral("会员"));
    return app.exec();
}
