/*
 * Checks JsonMapper, which fills Q_GADGET records from service JSON through their Q_PROPERTY
 * members and writes them back. A "jsonKey:<property>" class info gives the JSON key a property
 * uses in both directions. Filling changes only fields whose JSON value has a usable kind: text
 * fields take numbers and booleans in text form, lists are rebuilt element by element, and nested
 * records are filled in place. wholeNumber and serviceTime are separate number readers;
 * wholeNumber cuts and clamps, while serviceTime gives nothing for any value outside zero to
 * kLatestServiceTimeMs.
 */
#include "service/JsonMapper.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// A single text property v, used to see what each JSON kind turns into.
struct TextRecord
{
    Q_GADGET
    Q_PROPERTY(QString v MEMBER v)
public:
    QString v;
    bool operator==(const TextRecord &) const = default;
};

// itemId is read and written under the JSON key "id".
struct Item
{
    Q_GADGET
    Q_CLASSINFO("jsonKey:itemId", "id")
    Q_PROPERTY(QString itemId MEMBER itemId)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString itemId;
    QString name;
    bool operator==(const Item &) const = default;
};

// Covers a renamed key, a list of records, a text list, a nested record and plain bool and integer
// fields; count starts at -1 so a kept default can be told apart from a read 0.
struct Order
{
    Q_GADGET
    Q_CLASSINFO("jsonKey:orderNo", "order_no")
    Q_PROPERTY(QString orderNo MEMBER orderNo)
    Q_PROPERTY(QList<Item> items MEMBER items)
    Q_PROPERTY(QStringList tags MEMBER tags)
    Q_PROPERTY(Item gift MEMBER gift)
    Q_PROPERTY(bool paid MEMBER paid)
    Q_PROPERTY(qint64 createdAt MEMBER createdAt)
    Q_PROPERTY(int count MEMBER count)
public:
    QString orderNo;
    QList<Item> items;
    QStringList tags;
    Item gift;
    bool paid = false;
    qint64 createdAt = 0;
    int count = -1;
    bool operator==(const Order &) const = default;
};

// Ends the run on a malformed fixture, which would otherwise parse to an empty object and silently
// test the missing-key case.
QJsonObject parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json.constData());
    return document.object();
}

} // namespace

class TestJsonMapper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serviceValuesBecomeText_data();
    void serviceValuesBecomeText();
    void renamedKeysReadAndWriteTheServiceKey();
    void typedListsBuildRecordsOfTheirElementType();
    void listOfWrongKindLeavesListAlone();
    void nestedRecordAndPlainTypes();
    void missingKeysKeepDefaults();
    void recordSurvivesRoundTrip();
    void wholeNumbers_data();
    void wholeNumbers();
    void serviceTimes_data();
    void serviceTimes();
};

void TestJsonMapper::serviceValuesBecomeText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    // The field starts as "keep"; values without a text form leave it.
    QTest::newRow("text") << QByteArray(R"({"v":"abc"})") << "abc";
    QTest::newRow("empty text") << QByteArray(R"({"v":""})") << "";
    QTest::newRow("13-digit millisecond time") << QByteArray(R"({"v":1700000000123})") << "1700000000123";
    // Numbers are written without an exponent: 1.7e12 becomes 1700000000000.
    QTest::newRow("time written with exponent") << QByteArray(R"({"v":1.7e12})") << "1700000000000";
    QTest::newRow("negative") << QByteArray(R"({"v":-42})") << "-42";
    QTest::newRow("zero") << QByteArray(R"({"v":0})") << "0";
    // Negative zero is written as plain 0, and a whole double loses its ".0".
    QTest::newRow("negative zero") << QByteArray(R"({"v":-0.0})") << "0";
    QTest::newRow("whole double") << QByteArray(R"({"v":3.0})") << "3";
    QTest::newRow("fraction") << QByteArray(R"({"v":1.5})") << "1.5";
    // 0.1 comes out as "0.1", the shortest text that reads back to the same double.
    QTest::newRow("fraction without exact binary form") << QByteArray(R"({"v":0.1})") << "0.1";
    QTest::newRow("negative fraction") << QByteArray(R"({"v":-1234.56})") << "-1234.56";
    QTest::newRow("largest 64-bit") << QByteArray(R"({"v":9223372036854775807})") << "9223372036854775807";
    // Past the 64-bit range the full digits are still written: 1e20 gives a 1 followed by twenty
    // zeros.
    QTest::newRow("beyond 64 bits") << QByteArray(R"({"v":1e20})") << "100000000000000000000";
    // null clears the field to empty text instead of leaving "keep".
    QTest::newRow("null") << QByteArray(R"({"v":null})") << "";
    // Booleans become "1" and "0".
    QTest::newRow("true") << QByteArray(R"({"v":true})") << "1";
    QTest::newRow("false") << QByteArray(R"({"v":false})") << "0";
    // Objects, arrays and absent keys leave the field untouched.
    QTest::newRow("object") << QByteArray(R"({"v":{"a":1}})") << "keep";
    QTest::newRow("array") << QByteArray(R"({"v":["a"]})") << "keep";
    QTest::newRow("missing") << QByteArray(R"({"w":"x"})") << "keep";
}

void TestJsonMapper::serviceValuesBecomeText()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);

    TextRecord record;
    record.v = QStringLiteral("keep");
    JsonMapper::fill(record, parse(json));
    QCOMPARE(record.v, expected);

    // A fresh record (null text) gets the same; the empty text stays a
    // value, never null, since parameter lists end at a null one.
    TextRecord fresh;
    JsonMapper::fill(fresh, parse(json));
    // Only the untouched cases leave a fresh field null; every other row, null and "" included,
    // sets non-null text.
    if (expected == QLatin1String("keep"))
        QVERIFY(fresh.v.isNull());
    else
        QCOMPARE(fresh.v.isNull(), false);
}

void TestJsonMapper::renamedKeysReadAndWriteTheServiceKey()
{
    // Only the renamed key "id" is read and the JSON key itemId is ignored; the number 7 becomes
    // "7".
    const Item item = JsonMapper::fromJson<Item>(parse(R"({"id":7,"itemId":"wrong","name":"tea"})"));
    QCOMPARE(item.itemId, QStringLiteral("7"));
    QCOMPARE(item.name, QStringLiteral("tea"));

    const QJsonObject back = JsonMapper::toJson(item);
    QCOMPARE(back.value("id").toString(), QStringLiteral("7"));
    QVERIFY(!back.contains("itemId"));
}

void TestJsonMapper::typedListsBuildRecordsOfTheirElementType()
{
    Order order;
    // Old elements are put in first to show that the lists are rebuilt rather than appended to.
    order.items = {Item{"old", "old"}};
    order.tags = {"old"};
    JsonMapper::fill(order, parse(R"({
        "items": [ {"id": 1, "name": "a"}, "not an object", null, {"id": "2", "name": {"x": 1}} ],
        "tags": ["a", 5, null, {"x": 1}, [1]]
    })"));

    // Lists are replaced, not appended to; unusable elements are skipped.
    QCOMPARE(order.items.size(), 2);
    QCOMPARE(order.items[0], (Item{"1", "a"}));
    QCOMPARE(order.items[1].itemId, QStringLiteral("2"));
    // The object given for name cannot become text, so name keeps its fresh null value.
    QVERIFY(order.items[1].name.isNull());
    // In a text list, 5 becomes "5" and null becomes ""; the object and the nested array are
    // skipped.
    QCOMPARE(order.tags, (QStringList{"a", "5", ""}));

    const QList<Item> list = JsonMapper::listFromJson<Item>(parse(R"({"l":[{"id":"x"},3,{"name":"y"}]})")["l"].toArray());
    // listFromJson skips the bare number 3; keys missing from an element stay null.
    QCOMPARE(list, (QList<Item>{Item{"x", {}}, Item{{}, "y"}}));
}

void TestJsonMapper::listOfWrongKindLeavesListAlone()
{
    Order order;
    order.items = {Item{"keep", "keep"}};
    order.tags = {"keep"};
    // A list field given an object or a text keeps its old contents.
    JsonMapper::fill(order, parse(R"({"items":{"id":"1"},"tags":"a"})"));
    QCOMPARE(order.items, (QList<Item>{Item{"keep", "keep"}}));
    QCOMPARE(order.tags, QStringList{"keep"});

    // null and a number are not lists either and change nothing.
    JsonMapper::fill(order, parse(R"({"items":null,"tags":7})"));
    QCOMPARE(order.items.size(), 1);
    QCOMPARE(order.tags, QStringList{"keep"});
}

void TestJsonMapper::nestedRecordAndPlainTypes()
{
    Order order;
    order.gift = Item{"g0", "kept"};
    // paid takes 1 as true, and count reads the text "12".
    JsonMapper::fill(order, parse(R"({"gift":{"id":"g1"},"paid":1,"createdAt":1700000000123,"count":"12"})"));
    // A nested record is filled on top of what it held.
    QCOMPARE(order.gift, (Item{"g1", "kept"}));
    QCOMPARE(order.paid, true);
    QCOMPARE(order.createdAt, Q_INT64_C(1700000000123));
    QCOMPARE(order.count, 12);

    // Values of the wrong kind leave every field as it was: "no" does not clear paid, and "many"
    // does not zero count.
    JsonMapper::fill(order, parse(R"({"gift":"text","paid":"no","createdAt":{},"count":"many"})"));
    QCOMPARE(order.gift, (Item{"g1", "kept"}));
    QCOMPARE(order.paid, true);
    QCOMPARE(order.createdAt, Q_INT64_C(1700000000123));
    QCOMPARE(order.count, 12);
}

void TestJsonMapper::missingKeysKeepDefaults()
{
    const Order order = JsonMapper::fromJson<Order>(QJsonObject{});
    // An empty object changes nothing, so every default, count -1 included, remains.
    QCOMPARE(order, Order{});
    QCOMPARE(order.count, -1);
}

void TestJsonMapper::recordSurvivesRoundTrip()
{
    Order order;
    // Non-ASCII text and the renamed key order_no must come back unchanged.
    order.orderNo = QStringLiteral("N-1 用户");
    order.items = {Item{"1", "a"}, Item{"2", ""}};
    order.tags = {"x", "y"};
    order.gift = Item{"g", "gift"};
    order.paid = true;
    order.createdAt = Q_INT64_C(1700000000123);
    order.count = 3;

    const QJsonObject json = JsonMapper::toJson(order);
    QVERIFY(json.contains("order_no"));
    QCOMPARE(JsonMapper::fromJson<Order>(json), order);
}

void TestJsonMapper::wholeNumbers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("number");
    // 17 digits exceed 2^53, so the value must not be read through a double.
    QTest::newRow("17 digits") << QByteArray(R"({"v":12345678901234567})") << qint64(12345678901234567LL);
    QTest::newRow("17 digits as text") << QByteArray(R"({"v":"12345678901234567"})") << qint64(12345678901234567LL);
    // Fractions are cut toward zero.
    QTest::newRow("fraction cut") << QByteArray(R"({"v":2.7})") << qint64(2);
    // Values past the 64-bit range clamp to its ends.
    QTest::newRow("huge saturates") << QByteArray(R"({"v":1e300})") << std::numeric_limits<qint64>::max();
    QTest::newRow("huge negative saturates") << QByteArray(R"({"v":-1e300})") << std::numeric_limits<qint64>::min();
    // Text is read after leading blanks up to the first non-digit; a value with no number form,
    // like true, reads 0.
    QTest::newRow("leading digits of a text") << QByteArray(R"({"v":" 42abc"})") << qint64(42);
    QTest::newRow("not a number") << QByteArray(R"({"v":true})") << qint64(0);
}

void TestJsonMapper::wholeNumbers()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, number);
    QCOMPARE(JsonMapper::wholeNumber(QJsonDocument::fromJson(json).object().value("v")), number);
}

void TestJsonMapper::serviceTimes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("time"); // -1: no time

    QTest::newRow("13 digits") << QByteArray(R"({"v":1700000000123})") << qint64(1700000000123LL);
    QTest::newRow("13 digits as text") << QByteArray(R"({"v":" 1700000000123 "})") << qint64(1700000000123LL);
    QTest::newRow("zero") << QByteArray(R"({"v":0})") << qint64(0);
    // kLatestServiceTimeMs is the inclusive upper bound; one millisecond more gives no time.
    QTest::newRow("latest") << QByteArray(R"({"v":16725225600000})") << JsonMapper::kLatestServiceTimeMs;
    QTest::newRow("one past the latest") << QByteArray(R"({"v":16725225600001})") << qint64(-1);
    // Whole numbers outside zero to kLatestServiceTimeMs give no time, whatever their form.
    QTest::newRow("whole double past 64 bits") << QByteArray(R"({"v":1e19})") << qint64(-1);
    QTest::newRow("exponent as text") << QByteArray(R"({"v":"1e19"})") << qint64(-1);
    QTest::newRow("20 digits") << QByteArray(R"({"v":17155370368547758017})") << qint64(-1);
    QTest::newRow("largest 64-bit") << QByteArray(R"({"v":9223372036854775807})") << qint64(-1);
    QTest::newRow("smallest 64-bit") << QByteArray(R"({"v":-9223372036854775808})") << qint64(-1);
    QTest::newRow("negative") << QByteArray(R"({"v":-1})") << qint64(-1);
    // A fraction gives no time; it is neither rounded nor cut.
    QTest::newRow("fraction") << QByteArray(R"({"v":1700000000123.5})") << qint64(-1);
    // Text is held to a stricter form than in wholeNumber: surrounding blanks are trimmed, but a
    // sign, trailing letters or empty text give no time.
    QTest::newRow("plus sign") << QByteArray(R"({"v":"+1"})") << qint64(-1);
    QTest::newRow("trailing letters") << QByteArray(R"({"v":"12abc"})") << qint64(-1);
    QTest::newRow("empty text") << QByteArray(R"({"v":""})") << qint64(-1);
    QTest::newRow("null") << QByteArray(R"({"v":null})") << qint64(-1);
    QTest::newRow("boolean") << QByteArray(R"({"v":true})") << qint64(-1);
    QTest::newRow("object") << QByteArray(R"({"v":{}})") << qint64(-1);
    QTest::newRow("missing") << QByteArray(R"({})") << qint64(-1);
}

void TestJsonMapper::serviceTimes()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, time);
    const std::optional<qint64> read = JsonMapper::serviceTime(QJsonDocument::fromJson(json).object().value("v"));
    // A missing result is compared as -1, which no accepted time can equal.
    QCOMPARE(read.value_or(-1), time);
}

QTEST_GUILESS_MAIN(TestJsonMapper)
#include "tst_jsonmapper.moc"
