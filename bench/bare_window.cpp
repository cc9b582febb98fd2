// Baseline for the start-up benchmark: the least a Qt Widgets app with the
// same window and five tabs costs, so the member app can be compared to it.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTabWidget>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class QuitOnFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Queued, so the paint that triggered this finishes first; the
            // mark is the one the app prints, at the same moment.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    using namespace std::chrono;
                    const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch());
                    std::printf("first frame at %lld us\n", static_cast<long long>(now.count()));
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QTabWidget window;
    window.setTabPosition(QTabWidget::South);
    for (const char* title : {"首  页", "投  资", "借  款", "积分商城", "服  务"})
        window.addTab(new QWidget, QString::fromUtf8(title));
    window.resize(375, 667);

    QuitOnFirstPaint quitter;
    if (qEnvironmentVariable("KVT_QUIT_AFTER_FIRST_FRAME") == QLatin1String("1"))
        window.installEventFilter(&quitter);

    window.show();
    return app.exec();
}
