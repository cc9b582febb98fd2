#include "platform/AppWindow.h"
#include "platform/Storyboard.h"

#include <QApplication>
#include <QTimer>

namespace {
// Quits once the window has painted its first frame (start-up benchmark).
class FirstFrameQuit : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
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

    AppWindow window;
    window.setWindowTitle(QStringLiteral("会员"));
    FirstFrameQuit firstFrame;
    if (qEnvironmentVariable("KVT_QUIT_AFTER_FIRST_FRAME") == QLatin1String("1"))
        window.installEventFilter(&firstFrame);
    window.setRootViewController(Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("Main")));
    window.makeKeyAndVisible();
    return app.exec();
}
