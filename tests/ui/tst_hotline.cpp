/*
 * Tests Hotline against a config file named by the KVT_CONFIG environment variable. displayText
 * returns the configured number as written. telUrl keeps only its digits after "tel:", and is
 * empty when there are none. Afterwards the variable is cleared and the config reloaded.
 */
#include "service/AppConfig.h"
#include "ui/Hotline.h"

#include <QTemporaryDir>
#include <QTest>

class TestHotline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void link_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("link");
        // Ten digits would turn into an IPv4 host in the "tel://" form.
        QTest::newRow("dashed ten digits") << "400-000-0000" << "tel:4000000000";
        // Blanks and the plus sign are dropped, leaving the digits only.
        QTest::newRow("blanks and plus") << "+86 10 1234 5678" << "tel:861012345678";
        QTest::newRow("no digits") << "热线" << "";
        QTest::newRow("empty") << "" << "";
    }

    void link()
    {
        QFETCH(QString, number);
        QFETCH(QString, link);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kvt.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Quoting the value keeps its blanks and plus sign intact in the ini file.
        file.write("[contact]\nhotline=\"" + number.toUtf8() + "\"\n");
        file.close();
        qputenv("KVT_CONFIG", path.toLocal8Bit());
        // The variable must be set before reload so the new file is read.
        AppConfig::reload();
        QCOMPARE(Hotline::displayText(), number);
        QCOMPARE(Hotline::telUrl().toString(), link);
        // Clearing and reloading again keeps this row's number from reaching later rows.
        qunsetenv("KVT_CONFIG");
        AppConfig::reload();
    }
};

QTEST_GUILESS_MAIN(TestHotline)
#include "tst_hotline.moc"
