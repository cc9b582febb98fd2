// The app stopped by the system (SIGTERM, SIGINT, SIGHUP) ends as a normal
// quit does: what it wrote at launch, still waiting in memory, is on disk.
// One it was started ignoring (nohup) leaves it running.
#include "service/AppConfig.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
// Whether signal is in the process's set named field (SigCgt: caught,
// SigIgn: ignored), from its entry in /proc.
bool inSet(qint64 pid, const QByteArray &field, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return (line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

bool catches(qint64 pid, int signal)
{
    return inSet(pid, "SigCgt", signal);
}

// Starts the app with its records in data and a service that refuses at once.
void start(QProcess &app, const QTemporaryDir &data)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KVT_DATA_DIR"), data.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Nothing listens there: the launch's requests fail at once.
    environment.insert(QStringLiteral("KVT_SERVICE_BASE"), QStringLiteral("http://127.0.0.1:9"));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(KVT_BINARY_DIR "/kvt-member"), {});
}

// Ended by itself, as a normal quit, having stored the version it runs.
void checkEndedAsANormalQuit(QProcess &app, const QTemporaryDir &data)
{
    QVERIFY(app.waitForFinished(60000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    const QSettings defaults(data.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    QCOMPARE(defaults.value(QStringLiteral("version")).toString(), AppConfig::shortVersion());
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
        start(app, data);
        QVERIFY(app.waitForStarted());
        const qint64 pid = app.processId();
        // Today's app catches it first thing; one that never does is sent it
        // all the same, and ends by it.
        QTest::qWaitFor([&] { return catches(pid, signal); }, 10000);
        QCOMPARE(::kill(pid_t(pid), signal), 0);
        checkEndedAsANormalQuit(app, data);
    }

    // Started with SIGHUP ignored, as nohup starts it: a HUP leaves it
    // running, and a TERM still ends it as a normal quit.
    void anIgnoredSignalStaysIgnored()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QProcess app;
        app.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
        start(app, data);
        QVERIFY(app.waitForStarted());
        const qint64 pid = app.processId();
        // The app sets its signals up together: once it catches these, it
        // has set SIGHUP up too, or left it alone.
        QVERIFY(QTest::qWaitFor([&] { return catches(pid, SIGTERM) && catches(pid, SIGINT); }, 10000));
        QVERIFY(inSet(pid, "SigIgn", SIGHUP));
        QVERIFY(!catches(pid, SIGHUP));
        QCOMPARE(::kill(pid_t(pid), SIGHUP), 0);
        // A HUP it caught would have ended it well within this.
        QVERIFY2(!app.waitForFinished(3000), "a HUP ended the app");

        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        checkEndedAsANormalQuit(app, data);
    }
};

QTEST_GUILESS_MAIN(TestQuitOnSignal)
#include "tst_quitonsignal.moc"
