// The screen tool refuses what it cannot render, with a message and a
// non-zero exit, and writes no picture then.
#include "SampleService.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class tst_KvtScreens : public QObject
{
    Q_OBJECT

    SampleService m_sample;

private Q_SLOTS:
    void refusesWithAReason_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("serviceUp");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown storyboard") << QStringList{"Nowhere/grades"} << true << "no screen registered as Nowhere/grades";
        QTest::newRow("unknown identifier") << QStringList{"Mine/nothing"} << true << "no screen registered as Mine/nothing";
        QTest::newRow("wait not a number") << QStringList{"Mine/grades", "--wait", "abc"} << true << "--wait takes milliseconds";
        QTest::newRow("wait with a unit") << QStringList{"Mine/grades", "--wait", "20ms"} << true << "--wait takes milliseconds";
        QTest::newRow("wait below 0") << QStringList{"Mine/grades", "--wait", "-5"} << true << "--wait takes milliseconds";
        QTest::newRow("wrong password") << QStringList{"Mine/grades", "--member", "13800138000", "--password", "wrong123"}
                                        << true << "the service refused it: 用户名或密码错误";
        QTest::newRow("unknown member") << QStringList{"Mine/grades", "--member", "13900000009"} << true
                                        << "the service refused it: 用户名或密码错误";
        QTest::newRow("nothing listens") << QStringList{"Mine/grades", "--member", "13800138000"} << false
                                         << "is the sample service running there?";
    }
    void refusesWithAReason()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, serviceUp);
        QFETCH(QString, says);
        QVERIFY(m_sample.isListening());
        QString base = m_sample.baseUrl();
        if (!serviceUp) {
            // A port that was free a moment ago: nothing answers there.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            base = QStringLiteral("http://127.0.0.1:%1/kvtService/mobile").arg(probe.serverPort());
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = dir.filePath(QStringLiteral("out.png"));
        args.insert(1, picture);

        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KVT_SERVICE_BASE"), base);
        env.insert(QStringLiteral("KVT_DATA_DIR"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(env);
        // The sample service answers from this event loop while the tool runs.
        QSignalSpy finished(&tool, &QProcess::finished);
        tool.start(QStringLiteral(KVT_BINARY_DIR "/kvt-screens"), args);
        QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
        QVERIFY(finished.wait(120000));
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QVERIFY2(tool.exitCode() != 0, qPrintable(err));
        QVERIFY2(err.contains(says), qPrintable(err));
        QVERIFY(!QFile::exists(picture));
    }
};

QTEST_MAIN(tst_KvtScreens)
#include "tst_kvtscreens.moc"
