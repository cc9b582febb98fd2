/*
 * Checks FormParameters, the ordered key/value list sent as a form body. A null value ends the
 * list, adding an existing key keeps its position, and set and remove still edit an ended list.
 * percentEncode must escape every UTF-8 byte outside the RFC 3986 unreserved set. The last test
 * decodes a whole body with FakeService::decodeForm to show nothing is lost or reordered.
 */
#include "FakeService.h"
#include "service/FormParameters.h"

#include <QTest>

using Items = QList<std::pair<QString, QString>>;
Q_DECLARE_METATYPE(Items)

class TestFormParameters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listEndsAtFirstMissingValue();
    void addingAnExistingKeyKeepsItsPlace();
    void setAndRemoveEditAFinishedList();
    void encodesEveryByteOutsideTheUnreservedSet_data();
    void encodesEveryByteOutsideTheUnreservedSet();
    void bodyDecodesBackExactly();
};

void TestFormParameters::listEndsAtFirstMissingValue()
{
    const QString nullText;
    // The empty userId is kept; the null productid ends the list, so pageSize after it is dropped
    // too.
    FormParameters p{{"userId", ""}, {"pageIndex", "1"}, {"productid", nullText}, {"pageSize", "10"}};
    QCOMPARE(p.items(), (Items{{"userId", ""}, {"pageIndex", "1"}}));
    QVERIFY(p.isEnded());

    FormParameters q;
    // std::nullopt ends the list the same way a null text does.
    q.add("a", QString("1")).add("b", std::nullopt).add("c", QString("3"));
    QCOMPARE(q.keys(), QStringList{"a"});
    // Once ended, later adds stay dropped.
    q.add("d", QString("4"));
    QCOMPARE(q.size(), 1);
}

void TestFormParameters::addingAnExistingKeyKeepsItsPlace()
{
    FormParameters p{{"a", QString("1")}, {"b", QString("2")}};
    // The value is replaced where it stands, not moved to the end.
    p.add("a", QString("9"));
    QCOMPARE(p.items(), (Items{{"a", "9"}, {"b", "2"}}));
}

void TestFormParameters::setAndRemoveEditAFinishedList()
{
    FormParameters p{{"token", QString("k")}, {"x", std::nullopt}};
    QVERIFY(p.isEnded());
    // set still appends and remove still drops a key on an ended list; a removed key reads back as
    // null.
    p.set("imei", "abc");
    p.remove("token");
    QCOMPARE(p.items(), (Items{{"imei", "abc"}}));
    QVERIFY(p.value("token").isNull());
}

void TestFormParameters::encodesEveryByteOutsideTheUnreservedSet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("unreserved") << "AZaz09-._~" << QByteArray("AZaz09-._~");
    QTest::newRow("plus") << "a+b" << QByteArray("a%2Bb");
    // A blank becomes %20, never +, so a + in a value (row above) stays distinct.
    QTest::newRow("blank") << "a b" << QByteArray("a%20b");
    QTest::newRow("form marks") << "&=%#?/" << QByteArray("%26%3D%25%23%3F%2F");
    QTest::newRow("line break") << "1\n2" << QByteArray("1%0A2");
    // Non-ASCII text is encoded as its UTF-8 bytes in upper-case hex.
    QTest::newRow("chinese") << QString::fromUtf8("中") << QByteArray("%E4%B8%AD");
    QTest::newRow("emoji") << QString::fromUtf8("😀") << QByteArray("%F0%9F%98%80");
    QTest::newRow("empty") << "" << QByteArray();
}

void TestFormParameters::encodesEveryByteOutsideTheUnreservedSet()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QCOMPARE(FormParameters::percentEncode(text), encoded);
}

void TestFormParameters::bodyDecodesBackExactly()
{
    const Items items{{"plain", "abc"},
                      {"marks", "a+b&c=d%e#f"},
                      {"blank and break", "x y\r\nz"},
                      {"text", QString::fromUtf8("积分商城 😀")},
                      {"empty", ""}};
    FormParameters p;
    for (const auto &item : items)
        p.add(item.first, item.second);
    // Order, reserved marks, line breaks, non-ASCII text and empty values must all survive the
    // round trip.
    QCOMPARE(FakeService::decodeForm(p.toFormBody()), items);
}

QTEST_GUILESS_MAIN(TestFormParameters)
#include "tst_formparameters.moc"
