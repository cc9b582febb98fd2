#include "platform/MainScreen.h"

#include <QTest>

class TestMainScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QStringLiteral("375x667") << QSize(375, 667);
        QTest::newRow("four digits") << QStringLiteral("1125x2436") << QSize(1125, 2436);
        QTest::newRow("empty") << QString() << QSize();
        QTest::newRow("two digits") << QStringLiteral("75x667") << QSize();
        QTest::newRow("five digits") << QStringLiteral("37500x667") << QSize();
        QTest::newRow("upper-case X") << QStringLiteral("375X667") << QSize();
        QTest::newRow("spaces") << QStringLiteral(" 375x667") << QSize();
        QTest::newRow("sign") << QStringLiteral("+375x667") << QSize();
        QTest::newRow("three parts") << QStringLiteral("375x667x2") << QSize();
        QTest::newRow("zero") << QStringLiteral("000x667") << QSize();
        QTest::newRow("other digits") << QStringLiteral("３７５x667") << QSize();
    }

    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QCOMPARE(MainScreen::fromText(text), size);
    }
};

QTEST_GUILESS_MAIN(TestMainScreen)
#include "tst_mainscreen.moc"
