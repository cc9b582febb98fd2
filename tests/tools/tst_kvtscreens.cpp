// The screen tool refuses what it cannot render, with a message and a
// non-zero exit, and writes no picture then.
#include "SampleService.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// Runs the kvt-screens binary as a child process against the sample service living in this
// process. Each case checks the exit code, the stderr text, that no picture was written and how
// many login requests reached the service.
class tst_KvtScreens : public QObject
{
    Q_OBJECT

    SampleService m_sample;

private Q_SLOTS:
    void initTestCase()
    {
        // Kept, so a case can tell whether a login was asked at all.
        m_sample.service().setRecordLimit(-1);
    }

    // Each row gives the tool's arguments without the output path, whether the service answers,
    // the expected exit code, text stderr must contain, text it must not contain, and how many
    // login requests the case sends.
    void refusesWithAReason_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("serviceUp");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("neverSays");
        QTest::addColumn<int>("loginsAsked");
        // Wrong usage exits 2, a login that did not happen 1.
        QTest::newRow("unknown storyboard") << QStringList{"Nowhere/grades"} << true << 2
                                            << "no screen registered as Nowhere/grades" << QString() << 0;
        QTest::newRow("unknown identifier") << QStringList{"Mine/nothing"} << true << 2
                                            << "no screen registered as Mine/nothing" << QString() << 0;
        const QString waitMs = QStringLiteral("--wait takes milliseconds");
        const QStringList member{"--member", "13800138000"};
        // Every malformed --wait value, including signs, spaces and the empty string, must fail
        // the tool's digit check before the login is tried, so loginsAsked is 0.
        for (const char *wait : {"abc", "20ms", "-5", "+10", " 10", "10 ", ""})
            QTest::addRow("wait \"%s\"", wait) << (QStringList{"Mine/grades", "--wait", wait} + member) << true << 2
                                               << waitMs << QString() << 0;
        const QString service = QStringLiteral("the service refused it");
        QTest::newRow("wrong password") << QStringList{"Mine/grades", "--member", "13800138000", "--password", "wrong123"}
                                        << true << 1 << "the service refused it: 用户名或密码错误" << QString() << 1;
        QTest::newRow("unknown member") << QStringList{"Mine/grades", "--member", "13900000009"} << true << 1
                                        << "the service refused it: 用户名或密码错误" << QString() << 1;
        // The login screen's own checks send nothing.
        const QString screen = QStringLiteral("the login screen refused it before asking the service: ");
        QTest::newRow("password format") << QStringList{"Mine/grades", "--member", "13800138000", "--password", "short"}
                                         << true << 1 << screen + "密码格式不正确！" << service << 0;
        QTest::newRow("password empty") << QStringList{"Mine/grades", "--member", "13800138000", "--password", ""}
                                        << true << 1 << screen + "请输入登录密码！" << service << 0;
        QTest::newRow("mobile format") << QStringList{"Mine/grades", "--member", "12345"} << true << 1
                                       << screen + "登录名格式不正确！" << service << 0;
        // With serviceUp false the tool is pointed at a port nobody listens on, so it reports an
        // unreachable service and no login reaches the sample.
        QTest::newRow("nothing listens") << QStringList{"Mine/grades", "--member", "13800138000"} << false << 1
                                         << "is the sample service running there?" << service << 0;
    }
    void refusesWithAReason()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, serviceUp);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QFETCH(QString, neverSays);
        QFETCH(int, loginsAsked);
        QVERIFY(m_sample.isListening());
        // Counts are compared as differences, because earlier cases leave their requests in the
        // record.
        const int loginsBefore = m_sample.service().requestCount(QStringLiteral("login"));
        QString base = m_sample.baseUrl();
        if (!serviceUp) {
            // A port that was free a moment ago: nothing answers there.
            QTcpServer probe;
            // The probe only borrows a free port: leaving the block destroys it and closes the
            // port before the tool connects.
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            base = QStringLiteral("http://127.0.0.1:%1/kvtService/mobile").arg(probe.serverPort());
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = dir.filePath(QStringLiteral("out.png"));
        // The picture path goes right after the pair, where the tool reads its output argument.
        args.insert(1, picture);

        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KVT_SERVICE_BASE"), base);
        // A data directory inside the temporary directory keeps the tool's login records out of
        // any other and is removed with it.
        env.insert(QStringLiteral("KVT_DATA_DIR"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(env);
        // The sample service answers from this event loop while the tool runs.
        QSignalSpy finished(&tool, &QProcess::finished);
        tool.start(QStringLiteral(KVT_BINARY_DIR "/kvt-screens"), args);
        QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
        // QSignalSpy::wait keeps this event loop turning for up to 120 s, so the sample service
        // can answer the child.
        QVERIFY(finished.wait(120000));
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        // stderr goes into the failure message, so the tool's own reason shows when a case fails.
        QVERIFY2(tool.exitCode() == exitCode, qPrintable(err));
        QVERIFY2(err.contains(says), qPrintable(err));
        if (!neverSays.isEmpty())
            QVERIFY2(!err.contains(neverSays), qPrintable(err));
        QVERIFY(!QFile::exists(picture));
        QCOMPARE(m_sample.service().requestCount(QStringLiteral("login")) - loginsBefore, loginsAsked);
    }
};

QTEST_MAIN(tst_KvtScreens)
#include "tst_kvtscreens.moc"
