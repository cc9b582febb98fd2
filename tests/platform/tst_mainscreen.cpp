/*
 * Checks how a screen size is read from a KVT_SCREEN_SIZE text. MainScreen::fromText gives the
 * size, or an invalid QSize when it refuses the text. MainScreen::fromSetting replaces a refused
 * or unset value with 375x667 and warns only when a non-empty text was refused. Each data row is
 * run through both calls, with warnings expected or forbidden.
 */
#include "platform/MainScreen.h"

#include <QRegularExpression>
#include <QTest>

class TestMainScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // KVT_SCREEN_SIZE values: taken as given, or refused for 375x667 with a
    // line on standard error naming the value (none when it is unset).
    void fromSetting_data()
    {
        QTest::addColumn<QString>("text");
        // An invalid size here also makes the test expect the 375x667 fallback from fromSetting.
        QTest::addColumn<QSize>("taken"); // invalid: refused
        QTest::addColumn<bool>("warns");
        QTest::newRow("phone") << QStringLiteral("375x667") << QSize(375, 667) << false;
        QTest::newRow("four digits") << QStringLiteral("1125x2436") << QSize(1125, 2436) << false;
        QTest::newRow("smallest") << QStringLiteral("320x320") << QSize(320, 320) << false;
        QTest::newRow("largest") << QStringLiteral("4096x4096") << QSize(4096, 4096) << false;
        QTest::newRow("landscape") << QStringLiteral("736x414") << QSize(736, 414) << false;
        // Leading zeros are allowed as long as the value stays within range: 0375 counts as 375.
        QTest::newRow("leading zero") << QStringLiteral("0375x0667") << QSize(375, 667) << false;
        QTest::newRow("unset") << QString() << QSize() << false;
        QTest::newRow("letters") << QStringLiteral("abc") << QSize() << true;
        QTest::newRow("upper-case X") << QStringLiteral("375X667") << QSize() << true;
        QTest::newRow("zero") << QStringLiteral("0x0") << QSize() << true;
        // Padding alone does not help: 000 is 0, which is below the 320 the "smallest" row
        // accepts.
        QTest::newRow("zero padded") << QStringLiteral("000x667") << QSize() << true;
        // A side of 99999 is refused, as are the one-past-the-edge rows below, 319 and 4097, which
        // mark the accepted range of 320 to 4096 on each side.
        QTest::newRow("five digits") << QStringLiteral("99999x99999") << QSize() << true;
        QTest::newRow("too narrow") << QStringLiteral("319x667") << QSize() << true;
        QTest::newRow("too short") << QStringLiteral("375x100") << QSize() << true;
        QTest::newRow("too wide") << QStringLiteral("4097x667") << QSize() << true;
        QTest::newRow("too tall") << QStringLiteral("375x9999") << QSize() << true;
        QTest::newRow("two digits") << QStringLiteral("75x667") << QSize() << true;
        QTest::newRow("one side") << QStringLiteral("375x") << QSize() << true;
        QTest::newRow("spaces") << QStringLiteral(" 375x667") << QSize() << true;
        QTest::newRow("sign") << QStringLiteral("+375x667") << QSize() << true;
        QTest::newRow("three parts") << QStringLiteral("375x667x2") << QSize() << true;
        // Full-width digits are refused, so only ASCII digits count.
        QTest::newRow("other digits") << QStringLiteral("３７５x667") << QSize() << true;
    }

    void fromSetting()
    {
        QFETCH(QString, text);
        QFETCH(QSize, taken);
        QFETCH(bool, warns);
        // fromText is checked first and must not warn in a way the test sees, because no
        // expectation is set up yet.
        QCOMPARE(MainScreen::fromText(text), taken);
        // ignoreMessage must be registered before the call that warns; the escaped text stops
        // characters such as '+' from acting as regex syntax.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^KVT_SCREEN_SIZE \"%1\" .*using 375x667$")
                                                                      .arg(QRegularExpression::escape(text))));
        else
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(MainScreen::fromSetting(text), taken.isValid() ? taken : QSize(375, 667));
    }
};

QTEST_GUILESS_MAIN(TestMainScreen)
#include "tst_mainscreen.moc"
