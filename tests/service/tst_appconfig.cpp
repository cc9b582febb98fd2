/*
 * Checks two deployment values AppConfig reads from the environment, each after AppConfig::reload:
 * the host reported when the service base uses plain http to a non-loopback host, and the request
 * deadline in milliseconds. Environment changes only take effect through reload, so cleanup unsets
 * both variables and reloads again before the next row.
 */
#include "service/AppConfig.h"

#include <QTest>

// The deployment values the request road reads besides the base itself.
class TestAppConfig : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        qunsetenv("KVT_SERVICE_BASE");
        qunsetenv("KVT_REQUEST_DEADLINE_MS");
        AppConfig::reload();
    }

    // Plain http to another machine is named at start; loopback and https are not.
    void cleartextServiceHost_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("host");
        QTest::newRow("loopback address") << "http://127.0.0.1:8888/kvtService/mobile" << "";
        // Any 127.x.x.x address counts as loopback, not only 127.0.0.1.
        QTest::newRow("other loopback address") << "http://127.8.0.1:8888/kvtService/mobile" << "";
        // Host names and the scheme (see the HTTP row) match without regard to case.
        QTest::newRow("localhost") << "http://LocalHost:8888/kvtService/mobile" << "";
        QTest::newRow("IPv6 loopback") << "http://[::1]:8888/kvtService/mobile" << "";
        QTest::newRow("https elsewhere") << "https://svc.example.com/kvtService/mobile" << "";
        QTest::newRow("http by name") << "http://svc.example.com:8888/kvtService/mobile" << "svc.example.com";
        QTest::newRow("http by address") << "HTTP://10.0.0.5:8888/kvtService/mobile" << "10.0.0.5";
        // The whole host is judged, so a name that only begins with a loopback address is
        // reported.
        QTest::newRow("name starting like loopback") << "http://127.0.0.1.example.com/x" << "127.0.0.1.example.com";
    }

    void cleartextServiceHost()
    {
        QFETCH(QString, base);
        QFETCH(QString, host);
        qputenv("KVT_SERVICE_BASE", base.toUtf8());
        AppConfig::reload();
        QCOMPARE(AppConfig::shared().cleartextServiceHost(), host);
    }

    void requestDeadline_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<int>("deadline");
        // With the variable unset, the settings file supplies 120000 ms.
        QTest::newRow("settings file") << QByteArray() << 120000;
        QTest::newRow("environment") << QByteArray("2500") << 2500;
        QTest::newRow("none") << QByteArray("0") << 0;
        // Text that is not a number is ignored rather than read as zero; only an explicit "0"
        // gives 0.
        QTest::newRow("not a number keeps the default") << QByteArray("soon") << 120000;
    }

    void requestDeadline()
    {
        QFETCH(QByteArray, env);
        QFETCH(int, deadline);
        if (!env.isEmpty())
            qputenv("KVT_REQUEST_DEADLINE_MS", env);
        AppConfig::reload();
        QCOMPARE(AppConfig::shared().requestDeadlineMs(), deadline);
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
