// The app stopped by the system (SIGTERM, SIGINT, SIGHUP) ends as a normal
// quit does: what it wrote at launch, still waiting in memory, is on disk.
#include "service/AppConfig.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
// Whether the process catches signal, from its entry in /proc.
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}
} // namespace

class TestQuitOnSignal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signalQuitsAsANormalQuit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // Sent as soon as the app can catch it, long before its first frame:
    // the version it stores at launch is still held in memory then.
    void signalQuitsAsANormalQuit()
    {
        QFETCH(int, signal);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KVT_DATA_DIR"), data.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Nothing listens there: the launch's requests fail at once.
        environment.insert(QStringLiteral("KVT_SERVICE_BASE"), QStringLiteral("http://127.0.0.1:9"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(KVT_BINARY_DIR "/kvt-member"), {});
        QVERIFY(app.waitForStarted());
        const qint64 pid = app.processId();
        // Today's app catches it first thing; one that never does is sent it
        // all the same, and ends by it.
        QTest::qWaitFor([&] { return catches(pid, signal); }, 10000);
        QCOMPARE(::kill(pid_t(pid), signal), 0);

        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        const QSettings defaults(data.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        QCOMPARE(defaults.value(QStringLiteral("version")).toString(), AppConfig::shortVersion());
    }
};

QTEST_GUILESS_MAIN(TestQuitOnSignal)
#include "tst_quitonsignal.moc"
