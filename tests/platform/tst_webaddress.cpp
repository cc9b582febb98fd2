/*
 * Checks WebAddress::isWeb against a table of addresses. In the table, only http and https, in
 * either case and with a host, count as web addresses. Other schemes, addresses without a scheme
 * or with an empty or missing host, and the empty string do not.
 */
#include "platform/WebAddress.h"

#include <QTest>

class TestWebAddress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void webAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://127.0.0.1:8888/a" << true;
        QTest::newRow("https") << "https://example.com/" << true;
        QTest::newRow("upper-case scheme") << "HTTP://example.com/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,x" << false;
        QTest::newRow("tel") << "tel://4000000000" << false;
        QTest::newRow("no scheme") << "example.com/page" << false;
        QTest::newRow("no host") << "http:/page" << false;
        QTest::newRow("empty host") << "https:///page" << false;
        QTest::newRow("empty") << "" << false;
    }

    void webAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        // Each string goes through QUrl first, so isWeb judges the parsed scheme and host.
        QCOMPARE(WebAddress::isWeb(QUrl(address)), web);
    }
};

QTEST_MAIN(TestWebAddress)
#include "tst_webaddress.moc"
