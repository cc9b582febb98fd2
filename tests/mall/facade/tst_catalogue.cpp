/*
 * Checks the mall catalogue records and their offer countdowns. The first group feeds JSON
 * fixtures through each record's fromJson or fill and compares a text rendering of every property,
 * so renamed, ignored and wrongly typed keys show up as plain strings. The second group drives
 * KVTProductCountdown through KVTProductModel's setLabel, addTimer, pauseTime, startTimes and
 * stopTime. Time comes from a ManualCountdownClock that is rebuilt around each test function, and
 * nothing ticks until a test calls advance. Labels are read back as text, and countdown state,
 * secondsShown and the clock's ticker count confirm what happened between ticks.
 */
#include "mall/lists/KVTCanConvertModel.h"
#include "mall/product/KVTIndexPathButton.h"
#include "mall/facade/KVTModuleProductModel.h"
#include "mall/facade/KVTProCategoryModel.h"
#include "mall/product/KVTProductDetailsModel.h"
#include "mall/facade/KVTProductModel.h"
#include "mall/facade/KVTRollImageModel.h"
#include "mall/product/KVTSecondProductModel.h"
#include "platform/StyledLabel.h"
#include "ManualCountdownClock.h"
#include "service/JsonMapper.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Malformed text ends the whole run through qFatal, so a broken fixture never passes as an empty
// record. Text that parses but is not an object still yields an empty QJsonObject, as
// QJsonDocument::object() returns for arrays.
QJsonObject parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json.constData());
    return object;
}

// Every property of a gadget as text; options as "desc|value" (a null part
// as "-"), objects as compact JSON.
template <class T>
QVariantMap fields(const T &record)
{
    QVariantMap out;
    // Walks the gadget's static meta-object, so every Q_PROPERTY is rendered, including ones a
    // data row does not list.
    const QMetaObject &meta = T::staticMetaObject;
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QVariant value = property.readOnGadget(&record);
        // Options are split so that a null part ("-") stays distinct from an empty one.
        // {"bizvalue":""} renders as "-|", while JSON nulls inside an option render as "|".
        if (value.metaType() == QMetaType::fromType<KVTProductOption>()) {
            const auto option = value.value<KVTProductOption>();
            auto part = [](const QString &s) { return s.isNull() ? QStringLiteral("-") : s; };
            out.insert(property.name(), part(option.bizdesc) + QLatin1Char('|') + part(option.bizvalue));
        } else if (value.metaType() == QMetaType::fromType<QJsonObject>()) {
            // QJsonObject keeps its keys sorted, so the compact form is predictable and the
            // category row can compare the kept picture record as one string.
            out.insert(property.name(), QString::fromUtf8(QJsonDocument(value.toJsonObject()).toJson(QJsonDocument::Compact)));
        } else {
            // Everything else goes through QVariant::toString, so numbers and strings all land as
            // text, and a null QString compares equal to an empty expected value.
            out.insert(property.name(), value.toString());
        }
    }
    return out;
}

// Builds the record type named by the row and adds members that are not properties: list sizes,
// the selection flag as yes/no, and the product's currentTime. Rows use these to check that such
// members are not read from the JSON.
QVariantMap fill(const QString &type, const QJsonObject &object)
{
    if (type == "product") {
        const KVTProductModel product = KVTProductModel::fromJson(object);
        QVariantMap out = fields(product);
        out.insert("currentTime", product.currentTime);
        return out;
    }
    if (type == "variant")
        return fields(KVTSecondProductModel::fromJson(object));
    if (type == "header") {
        const KVTProductDetailsModel header = KVTProductDetailsModel::fromJson(object);
        QVariantMap out = fields(header);
        out.insert("listArray", QString::number(header.listArray.size()));
        out.insert("picsList", QString::number(header.picsList.size()));
        return out;
    }
    if (type == "category") {
        const KVTProCategoryModel category = KVTProCategoryModel::fromJson(object);
        QVariantMap out = fields(category);
        out.insert("productsArray", QString::number(category.productsArray.size()));
        out.insert("isSelected", category.isSelected ? "yes" : "no");
        return out;
    }
    if (type == "module")
        return fields(KVTModuleProductModel::fromJson(object));
    if (type == "roll")
        return fields(KVTRollImageModel::fromJson(object));
    if (type == "convertible")
        return fields(KVTCanConvertModel::fromJson(object));
    // An unknown type name is a mistake in the data table, so it ends the run instead of comparing
    // against an empty map.
    qFatal("unknown record type");
}

QString plain(const StyledLabel *label)
{
    return label->text();
}

// A running offer whose end is `leftMs` after the service time.
KVTProductModel offer(qint64 leftMs, qint64 now = 1700000000000)
{
    // Both times are decimal millisecond counts held as text. offer(90061000) puts endTime
    // 90061000 above currentTime, which the first tick shows as 90060 s.
    KVTProductModel product;
    product.productid = QStringLiteral("p");
    product.currentTime = QString::number(now);
    product.endTime = QString::number(now + leftMs);
    return product;
}

} // namespace

// QtTest runs every private slot in declaration order, calling init before and cleanup after each
// one and each data row.
class TestCatalogue : public QObject
{
    Q_OBJECT

    // Countdowns tick when the test moves this clock, never on their own.
    std::unique_ptr<ManualCountdownClock> m_clock;

private Q_SLOTS:
    // A fresh clock for each test function and data row keeps the ticks and ticker count of one
    // test out of the next; cleanup destroys it before the next init.
    void init() { m_clock = std::make_unique<ManualCountdownClock>(); }
    void cleanup() { m_clock.reset(); }

    void keyFilter_data();
    void keyFilter();
    void refillReplacesOptionsWhole();
    void clearDataKeepsTheFavourite();
    void headerPictureAddresses();
    void categoryProductsByKind();
    void indexPathButtonTravelsInAVariant();

    void countdownText_data();
    void countdownText();
    void firstTextComesWithTheFirstTick();
    void endsOnceAtZeroAndStops_data();
    void endsOnceAtZeroAndStops();
    void secondStartChangesNothing();
    void stopThenStartBeginsAfresh();
    void pauseAndResumeKeepTheTrueTimeLeft();
    void oneLabelShowsOneCountdown();
    void copiesShareTheCountdown();
    void droppingTheLastCopyInsideATickIsSafe();
    void hostileAnswersShowTheEnd_data();
    void hostileAnswersShowTheEnd();
    void timesThatAreNoTimesShowTheEnd_data();
    void timesThatAreNoTimesShowTheEnd();
    void allCountdownsShareOneTick();
    void aLateJoinerWaitsForItsFirstWholeSecond();
};

// Each row pairs a record type with a service answer and the properties expected afterwards. Keys
// spelled another way must not leak in, and values of the wrong JSON kind come out empty.
void TestCatalogue::keyFilter_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariantMap>("expected");

    // The lower-case endtime, leftnum and starttime keys are the ones read, and the camel-case
    // endTime "wrong" is not. The 13-digit number keeps all its digits as text, and currentTime
    // stays empty because it is not taken from a product record.
    QTest::newRow("product: renamed keys, exact times, unknown dropped")
        << "product"
        << QByteArray(R"({"score":1200,"productid":"1001","endtime":1700000090061,"leftnum":5,
                          "pic1url":"http://p/1.png","starttime":"2016-05-03 09:30:00","name":"耳机",
                          "pic2url":null,"title":"新品","endTime":"wrong","currentTime":1,"foo":"bar"})")
        << QVariantMap{{"score", "1200"}, {"productid", "1001"}, {"endTime", "1700000090061"}, {"leftNum", "5"},
                       {"pic1url", "http://p/1.png"}, {"startTime", "2016-05-03 09:30:00"}, {"name", "耳机"},
                       {"pic2url", ""}, {"title", "新品"}, {"currentTime", ""}};
    // An object or array where text belongs yields an empty string, not a JSON dump. productid is
    // listed to show that an absent key still exists as an empty property.
    QTest::newRow("product: null name, object where text belongs")
        << "product" << QByteArray(R"({"name":null,"title":{"a":1},"score":[1]})")
        << QVariantMap{{"name", ""}, {"title", ""}, {"score", ""}, {"productid", ""}};
    // Numbers and the string "true" become text unchanged, including a numeric bizvalue. Of the
    // look-alike keys only pSize and color are read; psize and colour are ignored. An empty option
    // object renders "-|-" because neither part is set.
    QTest::newRow("variant: options, numbers as text")
        << "variant"
        << QByteArray(R"({"points":150,"productDetailId":88,"leftNum":0,"favorited":"true",
                          "color":{"bizdesc":"红色","bizvalue":3},"pSize":{"bizdesc":"M","bizvalue":"m"},
                          "standard":{"bizvalue":""},"pattern":{},"discountPoints":{"bizdesc":"9折","bizvalue":"9"},
                          "psize":{"bizdesc":"wrong"},"colour":{"bizdesc":"wrong"}})")
        << QVariantMap{{"points", "150"}, {"productDetailId", "88"}, {"leftNum", "0"}, {"favorited", "true"},
                       {"color", "红色|3"}, {"pSize", "M|m"}, {"standard", "-|"}, {"pattern", "-|-"},
                       {"discountPoints", "9折|9"}};
    // A null option leaves it unset ("-|-"), while nulls inside an option set both parts to empty
    // strings ("|").
    QTest::newRow("variant: null option and null texts")
        << "variant" << QByteArray(R"({"color":null,"pSize":{"bizdesc":null,"bizvalue":null},"points":null})")
        << QVariantMap{{"color", "-|-"}, {"pSize", "|"}, {"points", ""}};
    // A string or an array in an option slot is skipped instead of being read as an option.
    QTest::newRow("variant: option of the wrong kind is not taken")
        << "variant" << QByteArray(R"({"color":"红色","pattern":["a"]})")
        << QVariantMap{{"color", "-|-"}, {"pattern", "-|-"}};
    // ProductNormURL is read with its capital P and the lower-case spelling is ignored. picsList,
    // listArray and details in the answer do not fill the header's lists, which both stay at size
    // 0.
    QTest::newRow("header: own keys only, lists are the page's")
        << "header"
        << QByteArray(R"({"name":"杯子","productId":1003,"status":5,"ProductNormURL":"http://n","productDepictURL":"http://d",
                          "picsList":[{"picUrl":"x"}],"listArray":[{}],"details":[{}],"productNormURL":"wrong"})")
        << QVariantMap{{"name", "杯子"}, {"productId", "1003"}, {"status", "5"}, {"ProductNormURL", "http://n"},
                       {"productDepictURL", "http://d"}, {"picsList", "0"}, {"listArray", "0"}};
    // A null categorypic becomes an empty object ("{}"). Neither products list nor the isSelected
    // flag is taken from the answer.
    QTest::newRow("category: null picture and name")
        << "category"
        << QByteArray(R"({"productcategoryid":101,"name":null,"displayOrder":2,"categorypic":null,
                          "products":[{}],"productsArray":[{}],"isSelected":true})")
        << QVariantMap{{"productcategoryid", "101"}, {"name", ""}, {"displayOrder", "2"}, {"categorypic", "{}"},
                       {"productsArray", "0"}, {"isSelected", "no"}};
    // A picture object is kept whole, extra keys included.
    QTest::newRow("category: picture record kept")
        << "category" << QByteArray(R"({"categorypic":{"imageUrl":"http://c.png","n":1}})")
        << QVariantMap{{"categorypic", R"({"imageUrl":"http://c.png","n":1})"}};
    QTest::newRow("module product")
        << "module"
        << QByteArray(R"({"productid":1001,"pic1url":"a","pic2url":null,"productcategoryid":"101","name":"n","score":9})")
        << QVariantMap{{"productid", "1001"}, {"pic1url", "a"}, {"pic2url", ""}, {"productcategoryid", "101"}, {"name", "n"}};
    QTest::newRow("carousel picture")
        << "roll"
        << QByteArray(R"({"linkUrl":"http://l","isLink":1,"title":null,"imageUrl":"http://i","tProductId":1004,"x":0})")
        << QVariantMap{{"linkUrl", "http://l"}, {"isLink", "1"}, {"title", ""}, {"imageUrl", "http://i"}, {"tProductId", "1004"}};
    QTest::newRow("exchangeable goods")
        << "convertible" << QByteArray(R"({"name":"n","pic2url":"p","score":1500,"productid":7,"leftnum":1})")
        << QVariantMap{{"name", "n"}, {"pic2url", "p"}, {"score", "1500"}, {"productid", "7"}};
}

// Only the keys a row lists are compared. A missing property fails with its name as the message,
// and any other property the record has goes unchecked.
void TestCatalogue::keyFilter()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QVariantMap, expected);

    const QVariantMap actual = fill(type, parse(json));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QVERIFY2(actual.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(actual.value(it.key()).toString(), it.value().toString());
    }
}

void TestCatalogue::refillReplacesOptionsWhole()
{
    KVTSecondProductModel variant = KVTSecondProductModel::fromJson(parse(R"({
        "points":"100","productDetailId":"d1","favorited":"true",
        "color":{"bizdesc":"红色","bizvalue":"r"},"pSize":{"bizdesc":"M","bizvalue":"m"}})"));

    // The next answer's options stand on their own; keys it lacks stay.
    variant.fill(parse(R"({"points":"120","color":{"bizvalue":"b"},"pSize":null})"));

    // color now has no bizdesc although the first answer gave one, so a new option replaces the
    // old one whole instead of merging key by key. A null pSize empties it.
    QCOMPARE(variant.points, QStringLiteral("120"));
    QCOMPARE(variant.productDetailId, QStringLiteral("d1"));
    QCOMPARE(variant.favorited, QStringLiteral("true"));
    QVERIFY(!variant.color.hasBizdesc());
    QCOMPARE(variant.color.bizvalue, QStringLiteral("b"));
    QVERIFY(variant.pSize.isEmpty());
}

void TestCatalogue::clearDataKeepsTheFavourite()
{
    KVTSecondProductModel variant = KVTSecondProductModel::fromJson(parse(R"({
        "points":"100","productDetailId":"d1","leftNum":"3","favorited":"true",
        "color":{"bizdesc":"红色","bizvalue":"r"},"standard":{"bizdesc":"大","bizvalue":"l"},
        "pattern":{"bizdesc":"条纹","bizvalue":"s"},"pSize":{"bizdesc":"M","bizvalue":"m"},
        "discountPoints":{"bizdesc":"9折","bizvalue":"9"}})"));
    variant.clearData();

    // Only points, productDetailId and leftNum become empty strings; favorited survives and every
    // option returns to its default.
    KVTSecondProductModel expected;
    expected.points = expected.productDetailId = expected.leftNum = QStringLiteral("");
    expected.favorited = QStringLiteral("true");
    QCOMPARE(variant, expected);
    // QString's operator== treats null and empty as equal, so this check is what proves clearData
    // sets empty strings rather than null ones.
    QVERIFY(!variant.points.isNull());
}

void TestCatalogue::headerPictureAddresses()
{
    // Of the five list elements only three produce an entry, one of them empty. picUrls therefore
    // neither stops at odd elements nor returns one entry per element.
    KVTProductDetailsModel header;
    header.picsList = parse(R"({"l":[{"picUrl":"http://a"},{"other":1},"x",{"picUrl":null},{"picUrl":"http://b"}]})")
                          .value("l")
                          .toArray();
    QCOMPARE(header.picUrls(), (QStringList{"http://a", "", "http://b"}));
}

void TestCatalogue::categoryProductsByKind()
{
    KVTProCategoryModel block;
    block.setProducts(QList<KVTModuleProductModel>{KVTModuleProductModel::fromJson(parse(R"({"productid":"1"})")),
                                                   KVTModuleProductModel::fromJson(parse(R"({"productid":"2"})"))});
    // productsAs returns only products stored as the requested type. Asking for another kind gives
    // an empty list rather than converted records.
    QCOMPARE(block.productsAs<KVTModuleProductModel>().size(), 2);
    QCOMPARE(block.productsAs<KVTModuleProductModel>().at(1).productid, QStringLiteral("2"));
    QVERIFY(block.productsAs<KVTProductModel>().isEmpty());

    // The browser nests second-level categories with their goods.
    KVTProCategoryModel second = KVTProCategoryModel::fromJson(parse(R"({"productcategoryid":"101"})"));
    // The reference record carries id 1001, which is read back two levels down through the nested
    // categories.
    second.setProducts(QList<KVTProductModel>{KVTProductModel::reference("1001")});
    KVTProCategoryModel top;
    top.setProducts(QList<KVTProCategoryModel>{second});
    QCOMPARE(top.productsAs<KVTProCategoryModel>().at(0).productsAs<KVTProductModel>().at(0).productid,
             QStringLiteral("1001"));
}

void TestCatalogue::indexPathButtonTravelsInAVariant()
{
    KVTIndexPathButton button;
    button.category = QStringLiteral("颜色");
    button.selectDict = KVTProductOption::fromJson(parse(R"({"bizdesc":"红色","bizvalue":"r"})"));
    // The round trip through QVariant must keep the nested option. QCOMPARE relies on an
    // operator== for KVTIndexPathButton.
    const QVariant carried = QVariant::fromValue(button);
    QCOMPARE(carried.value<KVTIndexPathButton>(), button);
    QCOMPARE(carried.value<KVTIndexPathButton>().selectDict.bizvalue, QStringLiteral("r"));
}

void TestCatalogue::countdownText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    // 90060 s is 25 × 3600 + 60, so hours run past 24 instead of wrapping into days. Every text
    // ends with a space after 秒.
    QTest::newRow("25 hours after the first tick") << qint64(90060) << "25 时 1 分 0 秒 ";
    QTest::newRow("zero") << qint64(0) << "0 时 0 分 0 秒 ";
    QTest::newRow("one second") << qint64(1) << "0 时 0 分 1 秒 ";
    QTest::newRow("last second of a day") << qint64(86399) << "23 时 59 分 59 秒 ";
    // 100 × 3600 + 61 s gives 100 h 1 min 1 s; hours are neither padded nor capped.
    QTest::newRow("hours beyond a day") << qint64(100 * 3600 + 61) << "100 时 1 分 1 秒 ";
}

void TestCatalogue::countdownText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);

    // The plain and styled formatters must agree, so a change to one has to be made in the other.
    QCOMPARE(KVTProductCountdown::textForSeconds(seconds), text);
    const StyledText styled = KVTProductCountdown::styledTextForSeconds(seconds);
    QCOMPARE(styled.toPlainText(), text);
    // Numbers and units alternate between their two colours, all 14 px.
    QCOMPARE(styled.runs().size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(styled.runs().at(i).color, i % 2 ? QColor(53, 53, 53) : QColor(245, 93, 118));
        QCOMPARE(styled.runs().at(i).pixelSize, 14);
    }
}

void TestCatalogue::firstTextComesWithTheFirstTick()
{
    StyledLabel label;
    // Text set before setLabel shows that attaching clears the label, not merely that a new label
    // starts empty.
    label.setText(QStringLiteral("before"));
    const KVTProductModel product = offer(90061000);
    product.setLabel(&label);
    QVERIFY(label.text().isEmpty());
    product.addTimer();

    // 999 ms is one short of the first whole second, so there is no text yet. The next millisecond
    // brings the first tick, showing 90061 − 1 = 90060 s.
    m_clock->advance(999);
    QVERIFY(label.text().isEmpty());
    m_clock->advance(1);
    QCOMPARE(plain(&label), QStringLiteral("25 时 1 分 0 秒 "));
    QCOMPARE(product.countdown()->state(), KVTProductCountdown::Running);
    QCOMPARE(label.styledText(), KVTProductCountdown::styledTextForSeconds(90060));
}

void TestCatalogue::endsOnceAtZeroAndStops_data()
{
    QTest::addColumn<qint64>("leftMs");

    // Each row must end by the first tick. 500 ms and 1500 ms both leave less than a whole second
    // after it, and −60000 ms is already past.
    QTest::newRow("half a second") << qint64(500);
    QTest::newRow("under two seconds") << qint64(1500);
    QTest::newRow("already over") << qint64(-60000);
}

void TestCatalogue::endsOnceAtZeroAndStops()
{
    QFETCH(qint64, leftMs);

    StyledLabel label;
    const KVTProductModel product = offer(leftMs);
    product.setLabel(&label);
    // The spy exists before addTimer, so an emission on start would also be counted.
    QSignalSpy changes(product.countdown(), &KVTProductCountdown::changed);
    product.addTimer();

    m_clock->advance(1000);
    QCOMPARE(product.countdown()->state(), KVTProductCountdown::Ended);
    QCOMPARE(plain(&label), QStringLiteral("0 时 0 分 0 秒 "));
    m_clock->advance(3000);
    // One change in total across four seconds: the countdown emits once on ending and then falls
    // silent.
    QCOMPARE(changes.size(), 1);

    // Showing the row again must not bring an ended offer back to life.
    product.addTimer();
    m_clock->advance(3000);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(product.countdown()->state(), KVTProductCountdown::Ended);
}

void TestCatalogue::secondStartChangesNothing()
{
    KVTProductModel product = offer(3600 * 1000);
    product.addTimer();
    // Had the second addTimer restarted the countdown, it would measure from time 0 instead of
    // 3600 s before the end, and 3599 would not come out.
    product.currentTime = QStringLiteral("0");
    product.addTimer();

    m_clock->advance(1000);
    QCOMPARE(product.countdown()->secondsShown(), qint64(3599));
}

void TestCatalogue::stopThenStartBeginsAfresh()
{
    KVTProductModel product = offer(3600 * 1000);
    product.addTimer();
    m_clock->advance(1000);
    QCOMPARE(product.countdown()->secondsShown(), qint64(3599));

    // After stopTime the countdown has no ticker and is Absent, so the next addTimer reads
    // currentTime afresh: 120 s before the end gives 119 after one tick.
    product.stopTime();
    QCOMPARE(m_clock->tickers(), 0);
    QCOMPARE(product.countdown()->state(), KVTProductCountdown::Absent);
    product.currentTime = QString::number(product.endTime.toLongLong() - 120 * 1000);
    product.addTimer();
    m_clock->advance(1000);
    QCOMPARE(product.countdown()->secondsShown(), qint64(119));
}

void TestCatalogue::pauseAndResumeKeepTheTrueTimeLeft()
{
    StyledLabel label;
    const KVTProductModel product = offer(10 * 1000);
    product.setLabel(&label);
    product.addTimer();
    m_clock->advance(1000);
    QCOMPARE(product.countdown()->secondsShown(), qint64(9));

    product.pauseTime();
    const QString paused = label.text();
    // 2.5 s pass while paused, and the label keeps the text it had when paused.
    m_clock->advance(2500);
    QCOMPARE(label.text(), paused);
    QCOMPARE(product.countdown()->state(), KVTProductCountdown::Paused);

    // The offer's end did not move while the list was away: 3.5 s have
    // passed, shown as the whole tick count says (4 ticks, 6 s left).
    product.startTimes();
    // The value is recomputed on resume, before any further tick arrives.
    QCOMPARE(product.countdown()->secondsShown(), qint64(6));
    QCOMPARE(plain(&label), KVTProductCountdown::textForSeconds(6));
    m_clock->advance(1000);
    QCOMPARE(product.countdown()->secondsShown(), qint64(5));

    // Resuming twice or pausing an ended countdown does nothing odd.
    product.startTimes();
    QCOMPARE(product.countdown()->state(), KVTProductCountdown::Running);
}

void TestCatalogue::oneLabelShowsOneCountdown()
{
    StyledLabel row;
    const KVTProductModel first = offer(3600 * 1000);
    const KVTProductModel second = offer(7200 * 1000);
    first.setLabel(&row);
    first.addTimer();
    m_clock->advance(1000);
    // 3600 s minus one tick.
    QCOMPARE(plain(&row), QStringLiteral("0 时 59 分 59 秒 "));

    // The row is reused for an offer that has not ticked yet: it is cleared
    // at once, never left with the first offer's time.
    second.setLabel(&row);
    QVERIFY(row.text().isEmpty());
    // A label belongs to one countdown at a time, so giving it to the second offer detaches it
    // from the first.
    QCOMPARE(first.label(), nullptr);
    QCOMPARE(second.label(), &row);

    second.addTimer();
    m_clock->advance(1000);
    // second started at the clock's first second, so its first tick comes with the clock's second
    // one: 7200 − 1 = 7199 s, shown as 1 h 59 min 59 s.
    QCOMPARE(plain(&row), QStringLiteral("1 时 59 分 59 秒 "));
    m_clock->advance(1000);
    QCOMPARE(plain(&row), QStringLiteral("1 时 59 分 58 秒 "));

    // Handing it back shows the first offer's current time straight away.
    first.setLabel(&row);
    // Reattaching paints the first offer's own count at once, without waiting for a tick.
    QCOMPARE(plain(&row), KVTProductCountdown::textForSeconds(first.countdown()->secondsShown()));
}

void TestCatalogue::copiesShareTheCountdown()
{
    StyledLabel label;
    const KVTProductModel listed = offer(60 * 1000);
    // The copy shares one countdown with the original. The label set through one copy and the
    // timer started through the other act on the same countdown.
    const KVTProductModel shown = listed;
    shown.setLabel(&label);
    listed.addTimer();
    m_clock->advance(1000);
    QCOMPARE(plain(&label), QStringLiteral("0 时 0 分 59 秒 "));

    listed.pauseTime();
    QCOMPARE(shown.countdown()->state(), KVTProductCountdown::Paused);
    // The label set through shown is visible from listed as well.
    QCOMPARE(listed.label(), &label);
}

void TestCatalogue::droppingTheLastCopyInsideATickIsSafe()
{
    StyledLabel label;
    // The list is held by pointer so the changed handler can destroy it, and with it the only
    // record holding the countdown, while the countdown is still emitting.
    auto list = std::make_unique<QList<KVTProductModel>>();
    list->append(offer(60 * 1000));
    // QPointer clears itself when the countdown object is destroyed, which is how the test sees it
    // go.
    QPointer<KVTProductCountdown> countdown = list->first().countdown();
    list->first().setLabel(&label);
    // A list refreshed from a tick handler drops the record that ticks.
    QObject::connect(countdown, &KVTProductCountdown::changed, this, [&list] { list.reset(); });
    list->first().addTimer();

    m_clock->advance(1000);
    // The countdown is gone within the QTRY timeout, after its signal has returned. The label
    // keeps the text painted in that tick: 60 − 1 = 59 s.
    QTRY_VERIFY(!countdown);
    QVERIFY(!list);
    QCOMPARE(plain(&label), QStringLiteral("0 时 0 分 59 秒 "));
}

void TestCatalogue::hostileAnswersShowTheEnd_data()
{
    // The fuzzer's regression answers: each once broke the countdown's
    // arithmetic, also where the offer had long ended.
    QTest::addColumn<QByteArray>("body");
    // Every .json file in the source tree's regressions folder becomes a row, sorted by name. An
    // empty folder fails the data function.
    const QDir folder(QStringLiteral(KVT_SOURCE_DIR "/tests/fuzz/regressions"));
    const QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file name becomes the row name, so a failing answer can be found by it.
        QTest::newRow(qPrintable(name)) << file.readAll();
    }
}

void TestCatalogue::hostileAnswersShowTheEnd()
{
    QFETCH(QByteArray, body);

    // As the offer lists take an answer: "data" or "data"."hotList", with
    // the answer's "currentTime".
    const QJsonObject answer = parse(body);
    QString currentTime;
    // currentTime is read once from the answer's top level with JsonMapper and copied into every
    // product below.
    JsonMapper::textFromJson(answer.value(QStringLiteral("currentTime")), &currentTime);
    const QJsonValue data = answer.value(QStringLiteral("data"));
    // data may be the list itself or an object holding it under hotList. Anything else gives an
    // empty array, and the QVERIFY below fails the row.
    const QJsonArray items = data.isArray() ? data.toArray() : data.toObject().value(QStringLiteral("hotList")).toArray();
    QVERIFY(!items.isEmpty());

    // The labels live on the heap, so the addresses handed to setLabel stay fixed while the vector
    // grows.
    std::vector<std::unique_ptr<StyledLabel>> labels;
    QList<KVTProductModel> offers;
    for (const QJsonValue &item : items) {
        KVTProductModel product = KVTProductModel::fromJson(item.toObject());
        product.currentTime = currentTime;
        labels.push_back(std::make_unique<StyledLabel>());
        product.setLabel(labels.back().get());
        product.addTimer();
        offers.append(product);
    }
    m_clock->advance(1000);
    for (int i = 0; i < offers.size(); ++i) {
        // Every regression answer must have ended by the first tick, whatever times it carries.
        QCOMPARE(offers.at(i).countdown()->state(), KVTProductCountdown::Ended);
        QCOMPARE(plain(labels.at(i).get()), QStringLiteral("0 时 0 分 0 秒 "));
    }
    // Let go inside its own tick, the ticker goes with the event loop.
    QTRY_COMPARE(m_clock->tickers(), 0);
}

void TestCatalogue::timesThatAreNoTimesShowTheEnd_data()
{
    QTest::addColumn<QString>("currentTime");
    QTest::addColumn<QString>("endTime");

    // Each row holds a time that cannot be read as a plain millisecond count or that lies outside
    // a usable range. None of them may yield a running countdown.
    QTest::newRow("no service time") << "" << "1700000090061";
    QTest::newRow("no end time") << "1700000000000" << "";
    QTest::newRow("end with a fraction") << "1700000000000" << "1700000090061.5";
    QTest::newRow("end as an exponent") << "1700000000000" << "1.8e12";
    QTest::newRow("negative service time") << "-1700000000000" << "1700000090061";
    QTest::newRow("end centuries away") << "1700000000000" << "99999999999999999";
    QTest::newRow("end before the epoch") << "0" << "-1";
}

void TestCatalogue::timesThatAreNoTimesShowTheEnd()
{
    QFETCH(QString, currentTime);
    QFETCH(QString, endTime);

    StyledLabel label;
    KVTProductModel product;
    product.currentTime = currentTime;
    product.endTime = endTime;
    product.setLabel(&label);
    // Apart from the two times the product is default-built, yet its countdown must still start
    // and then end at the first tick.
    product.addTimer();
    m_clock->advance(1000);
    QCOMPARE(product.countdown()->state(), KVTProductCountdown::Ended);
    QCOMPARE(plain(&label), QStringLiteral("0 时 0 分 0 秒 "));
}

void TestCatalogue::allCountdownsShareOneTick()
{
    QList<KVTProductModel> offers;
    for (int i = 0; i < 50; ++i) {
        // Offer i has i + 10 s left, so after one tick it shows i + 9.
        offers.append(offer((i + 10) * 1000));
        offers.last().addTimer();
    }
    // Fifty running countdowns use a single shared ticker on the clock.
    QCOMPARE(m_clock->tickers(), 1);
    m_clock->advance(1000);
    // Each still shows its own time.
    for (int i = 0; i < offers.size(); ++i)
        QCOMPARE(offers.at(i).countdown()->secondsShown(), qint64(i + 9));

    // Paused ones stand still while the others count on.
    offers.at(0).pauseTime();
    m_clock->advance(1000);
    // Offer 0 stays at 9 while paused, while offer 1 (11 s) reaches 9 after its second tick.
    QCOMPARE(offers.at(0).countdown()->secondsShown(), qint64(9));
    QCOMPARE(offers.at(1).countdown()->secondsShown(), qint64(9));

    for (const KVTProductModel &product : std::as_const(offers))
        product.stopTime();
    // Stopping every countdown releases the shared ticker, and one new start brings it back.
    QCOMPARE(m_clock->tickers(), 0);
    offers.at(1).addTimer();
    QCOMPARE(m_clock->tickers(), 1);
}

void TestCatalogue::aLateJoinerWaitsForItsFirstWholeSecond()
{
    StyledLabel early;
    StyledLabel late;
    const KVTProductModel first = offer(60 * 1000);
    const KVTProductModel second = offer(60 * 1000);
    first.setLabel(&early);
    second.setLabel(&late);
    first.addTimer();
    m_clock->advance(700);
    second.addTimer();

    // The shared tick comes 300 ms after the second started: too soon to
    // count a second for it.
    m_clock->advance(300);
    QCOMPARE(plain(&early), QStringLiteral("0 时 0 分 59 秒 "));
    QVERIFY(late.text().isEmpty());
    // The next shared tick comes 1300 ms after second started, its first whole second, so second
    // shows 59 while first shows 58.
    m_clock->advance(1000);
    QCOMPARE(plain(&early), QStringLiteral("0 时 0 分 58 秒 "));
    QCOMPARE(plain(&late), QStringLiteral("0 时 0 分 59 秒 "));
}

// QTEST_MAIN builds the application object and runs every private slot of TestCatalogue.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
