/*
 * Checks how KVTExtension reads a service envelope: errorCode as a 64-bit integer and errorMessage
 * as text with a fixed fallback. A missing or null code reads as 0, a whole number in any JSON
 * form keeps its value, and any other value reads as -1. The message keeps empty text and writes
 * numbers out in full.
 */
#include "service/KVTExtension.h"

#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject parse(const QByteArray &json)
{
    // Text that is not valid JSON gives an empty object here.
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestExtension : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void errorCode_data();
    void errorCode();
    void errorMessage_data();
    void errorMessage();
};

void TestExtension::errorCode_data()
{
    QTest::addColumn<QByteArray>("envelope");
    QTest::addColumn<qint64>("code");
    // Absent and null both read as 0, the success code.
    QTest::newRow("missing") << QByteArray(R"({"data":{}})") << qint64(0);
    QTest::newRow("null") << QByteArray(R"({"errorCode":null})") << qint64(0);
    QTest::newRow("zero") << QByteArray(R"({"errorCode":0})") << qint64(0);
    QTest::newRow("refusal") << QByteArray(R"({"errorCode":3})") << qint64(3);
    QTest::newRow("negative") << QByteArray(R"({"errorCode":-2})") << qint64(-2);
    // 2^53 + 1 cannot be held by a double, so the code must come from the integer form the parser
    // keeps.
    QTest::newRow("beyond 32 bits") << QByteArray(R"({"errorCode":9007199254740993})") << qint64(9007199254740993LL);
    QTest::newRow("numeric text") << QByteArray(R"({"errorCode":"2"})") << qint64(2);
    // Text codes are trimmed, then read as whole numbers.
    QTest::newRow("numeric text with blanks") << QByteArray(R"({"errorCode":" 4 "})") << qint64(4);
    QTest::newRow("whole number written with a point") << QByteArray(R"({"errorCode":2.0})") << qint64(2);
    // A fraction, whether a number or text, reads as -1 and is not cut to 2 or 0.
    QTest::newRow("fraction") << QByteArray(R"({"errorCode":2.7})") << qint64(-1);
    QTest::newRow("fraction below one") << QByteArray(R"({"errorCode":0.5})") << qint64(-1);
    QTest::newRow("fraction as text") << QByteArray(R"({"errorCode":"0.5"})") << qint64(-1);
    // Booleans are not taken as 1 or 0.
    QTest::newRow("false") << QByteArray(R"({"errorCode":false})") << qint64(-1);
    QTest::newRow("true") << QByteArray(R"({"errorCode":true})") << qint64(-1);
    // Unreadable codes must never read as success.
    QTest::newRow("word") << QByteArray(R"({"errorCode":"fail"})") << qint64(-1);
    QTest::newRow("object") << QByteArray(R"({"errorCode":{}})") << qint64(-1);
}

void TestExtension::errorCode()
{
    QFETCH(QByteArray, envelope);
    QFETCH(qint64, code);
    QCOMPARE(KVTExtension::errorCode(parse(envelope)), code);
}

void TestExtension::errorMessage_data()
{
    // Expected when the message is missing or null; an empty text is returned as it is.
    const QString fallback = QStringLiteral("呀！网络开小差了~");
    QTest::addColumn<QByteArray>("envelope");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray(R"({"errorCode":3})") << fallback;
    QTest::newRow("null") << QByteArray(R"({"errorCode":3,"errorMessage":null})") << fallback;
    QTest::newRow("text") << QByteArray(R"({"errorMessage":"验证码错误"})") << QStringLiteral("验证码错误");
    QTest::newRow("empty text stays empty") << QByteArray(R"({"errorMessage":""})") << QString("");
    // A number comes back as its full digits; 12345678901234567 is above 2^53, so it must not pass
    // through a double.
    QTest::newRow("long number keeps its digits") << QByteArray(R"({"errorMessage":12345678901234567})")
                                                  << QString("12345678901234567");
}

void TestExtension::errorMessage()
{
    QFETCH(QByteArray, envelope);
    QFETCH(QString, message);
    QCOMPARE(KVTExtension::errorMessage(parse(envelope)), message);
}

QTEST_GUILESS_MAIN(TestExtension)
#include "tst_extension.moc"
