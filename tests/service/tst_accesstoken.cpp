/*
 * Tests the access-token request made by KVTBaseMethod against a FakeService that serves as the
 * service base. The signature rows check that signatureWithParameters sorts the values by code
 * unit, joins them with no separator and returns the SHA-1 digest in hex. tokenParamas is checked
 * for its key order and value formats. fetchAccessToken is then driven end to end, and both the
 * posted form and the token kept in KVTUserModel are inspected. The environment, the shared user
 * model, the documents folder, the default locale, the screen size and the application version are
 * shared state, so init and cleanup restore them around every test function and data row.
 */
#include "FakeService.h"
#include "platform/MainScreen.h"
#include "service/AppConfig.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTUserModel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

namespace {
// Exported as KVT_SIGNING_KEY in initTestCase; tokenParamas returns it as "token", and the fetch
// test adds it to the values it hashes.
const QString kSigningKey = QStringLiteral("0123456789abcdefABCDEF!#$%&()*+,");

// The keys k0, k1, ... play no part, since only the values reach the signature; for example
// {"b","A","a"} gives k0=b, k1=A, k2=a.
FormParameters valuesOf(const QStringList &values)
{
    FormParameters p;
    for (int i = 0; i < values.size(); ++i)
        p.set(QStringLiteral("k%1").arg(i), values.at(i));
    return p;
}
} // namespace

Q_DECLARE_METATYPE(std::optional<QString>)

class TestAccessToken : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void signature_data();
    void signature();
    void tokenParameters();
    void screenSizeIgnoresTheLocale();

    void fetchSignsAndPosts_data();
    void fetchSignsAndPosts();
    void answerStoresTheToken_data();
    void answerStoresTheToken();
    void failedFetchChangesNothing();

private:
    std::unique_ptr<FakeService> m_service;
};

void TestAccessToken::initTestCase()
{
    m_service = std::make_unique<FakeService>();
    // Stops the whole run early if the fake service could not listen, because every fetch test
    // waits on a request reaching it.
    QVERIFY(m_service->isListening());
    qputenv("KVT_SIGNING_KEY", kSigningKey.toUtf8());
    m_service->useAsServiceBase();
}

void TestAccessToken::init()
{
    // Runs before each test function and each data row; removing the documents folder and
    // rebuilding the shared model keeps a token saved by an earlier case from being read back.
    m_service->reset();
    QDir(AppConfig::shared().documentsDir()).removeRecursively();
    KVTUserModel::resetSharedForTesting();
}

void TestAccessToken::cleanup()
{
    // Undoes what single tests change; tokenParameters relies on width 375, height 667 and an
    // empty version when it runs.
    QLocale::setDefault(QLocale::c());
    MainScreen::setSize(QSize(375, 667));
    QCoreApplication::setApplicationVersion(QString());
}

void TestAccessToken::signature_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("joined");
    // Ordering is by code unit, so upper case comes first: A (0x41) < a (0x61) < b (0x62) gives
    // "Aab".
    QTest::newRow("b A a") << QStringList{"b", "A", "a"} << "Aab";
    QTest::newRow("one value") << QStringList{"x"} << "x";
    QTest::newRow("digits, upper, lower") << QStringList{"a", "B", "1"} << "1Ba";
    QTest::newRow("prefix first") << QStringList{"ab", "a"} << "aab";
    // é (0xE9) sorts after every ASCII letter, giving Z (0x5A), b (0x62), é.
    QTest::newRow("code units, not locale") << QStringList{"b", "Z", "é"} << QString::fromUtf8("Zbé");
}

void TestAccessToken::signature()
{
    QFETCH(QStringList, values);
    QFETCH(QString, joined);
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha1).toHex());
    QCOMPARE(KVTBaseMethod::signatureWithParameters(valuesOf(values)), expected);
    // Pins one digest as a literal, so a change that moved the method and this expectation
    // together is still caught.
    if (joined == "Aab")
        QCOMPARE(expected, QString("5a5bba8c61c303ace11e56218e0885ba18b15bb6"));
}

void TestAccessToken::tokenParameters()
{
    QCoreApplication::setApplicationVersion("2.3.4");
    // The timestamp is in seconds since the epoch, so it must fall between two reads taken around
    // the call.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    FormParameters p = KVTBaseMethod::tokenParamas();
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    QCOMPARE(p.keys(), (QStringList{"token", "system", "width", "height", "timestamp", "version", "source"}));
    QCOMPARE(p.value("token"), kSigningKey);
    // Sizes are written with six decimals, in C locale form.
    QCOMPARE(p.value("width"), QString("375.000000"));
    QCOMPARE(p.value("height"), QString("667.000000"));
    QVERIFY(QRegularExpression("^[0-9]+$").match(p.value("timestamp")).hasMatch());
    QVERIFY(p.value("timestamp").toLongLong() >= before && p.value("timestamp").toLongLong() <= after);
    QCOMPARE(p.value("version"), QString("2.3.4"));
    QCOMPARE(p.value("source"), QString("mobile"));
    QVERIFY(!p.value("system").isEmpty());

    QCoreApplication::setApplicationVersion(QString());
    // With no application version set, the compile-time KVT_APP_VERSION is sent instead.
    QCOMPARE(KVTBaseMethod::tokenParamas().value("version"), QString(KVT_APP_VERSION));

    // A stored device token is appended last as "imei"; init clears it again through the model
    // reset.
    KVTUserModel::sharedUserModel()->setDevice_token("0a1b2c");
    p = KVTBaseMethod::tokenParamas();
    QCOMPARE(p.keys().last(), QString("imei"));
    QCOMPARE(p.value("imei"), QString("0a1b2c"));
}

void TestAccessToken::screenSizeIgnoresTheLocale()
{
    // A German locale would write a decimal comma; the expected dot shows the default locale is
    // not used.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MainScreen::setSize(QSize(320, 568));
    const FormParameters p = KVTBaseMethod::tokenParamas();
    QCOMPARE(p.value("width"), QString("320.000000"));
    QCOMPARE(p.value("height"), QString("568.000000"));
}

void TestAccessToken::fetchSignsAndPosts_data()
{
    QTest::addColumn<QString>("storedDeviceToken");
    QTest::addColumn<std::optional<QString>>("imei");
    QTest::addColumn<QString>("sentImei"); // null: no "imei" key
    QTest::newRow("nothing stored, none given") << QString("") << std::optional<QString>() << QString();
    // An empty given value posts no "imei", the same as passing none.
    QTest::newRow("nothing stored, empty given") << QString("") << std::optional<QString>(QString("")) << QString();
    QTest::newRow("advertising id given") << QString("") << std::optional<QString>(QString("ADV-1")) << QString("ADV-1");
    // Even with a device token stored, which tokenParamas would add as "imei", no given value
    // means no "imei" is posted.
    QTest::newRow("stored, none given") << QString("dev") << std::optional<QString>() << QString();
    QTest::newRow("given replaces stored") << QString("dev") << std::optional<QString>(QString("push")) << QString("push");
}

void TestAccessToken::fetchSignsAndPosts()
{
    QFETCH(QString, storedDeviceToken);
    QFETCH(std::optional<QString>, imei);
    QFETCH(QString, sentImei);
    KVTUserModel::sharedUserModel()->setDevice_token(storedDeviceToken);

    m_service->enqueueEnvelope("accesstoken", QJsonObject{{"access_token", "t"}});
    KVTBaseMethod::fetchAccessToken(imei);
    const auto request = m_service->waitForRequest("accesstoken");
    QVERIFY(request);

    // The signing key goes into the hash but is not posted as "token".
    QVERIFY(!request->has("token"));
    QVERIFY(request->has("signature"));
    QVERIFY(request->has("access_token"));
    QCOMPARE(request->has("imei"), !sentImei.isNull());
    if (!sentImei.isNull())
        QCOMPARE(request->value("imei"), sentImei);

    // The signature covers every sent value except itself and the access
    // token, plus the signing key.
    QStringList signedValues{kSigningKey};
    // Rebuilds the signed list from what was actually posted, so every value sent is checked to be
    // covered.
    for (const auto &[key, value] : request->form) {
        if (key != "signature" && key != "access_token")
            signedValues << value;
    }
    std::sort(signedValues.begin(), signedValues.end());
    const QByteArray expected =
        QCryptographicHash::hash(signedValues.join(QString()).toUtf8(), QCryptographicHash::Sha1).toHex();
    QCOMPARE(request->value("signature"), QString::fromLatin1(expected));
}

void TestAccessToken::answerStoresTheToken_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("token") << QByteArray(R"({"errorCode":0,"data":{"access_token":"T-1"}})") << "T-1";
    // A non-zero errorCode does not stop a token in data from being stored.
    QTest::newRow("refusal with token") << QByteArray(R"({"errorCode":5,"data":{"access_token":"T-2"}})") << "T-2";
    // A refusal without data leaves no token; the guest token is used next.
    QTest::newRow("refusal without data") << QByteArray(R"({"errorCode":5,"errorMessage":"no"})") << QString();
    // A token that is a number is not stored, and the old token is still cleared.
    QTest::newRow("token of another kind") << QByteArray(R"({"errorCode":0,"data":{"access_token":7}})") << QString();
}

void TestAccessToken::answerStoresTheToken()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, stored);
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    model->setUid("member");
    model->setAccess_token("old");

    // The text/html content type shows that the body is read as JSON whatever type is declared.
    m_service->enqueue("accesstoken", FakeService::Answer::raw(answer, "text/html"));
    int answers = 0;
    int failures = 0;
    // Every row, refusals included, must end in the answer callback and never in the failure one.
    KVTBaseMethod::fetchAccessToken(std::nullopt, [&] { ++answers; }, [&] { ++failures; });
    QTRY_COMPARE(answers, 1);
    QCOMPARE(failures, 0);
    QCOMPARE(model->access_token().isEmpty(), stored.isEmpty());
    if (!stored.isEmpty())
        QCOMPARE(model->access_token(), stored);

    // Saved, and only the token changed.
    KVTUserModel::resetSharedForTesting();
    // Rebuilding the shared model reads back the saved state, which shows the fetch saved the new
    // token and kept the uid.
    model = KVTUserModel::sharedUserModel();
    QCOMPARE(model->access_token().isEmpty(), stored.isEmpty());
    if (!stored.isEmpty())
        QCOMPARE(model->access_token(), stored);
    QCOMPARE(model->uid(), QString("member"));
}

void TestAccessToken::failedFetchChangesNothing()
{
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    model->setAccess_token("old");
    KVTUserModel::saveModel(model);

    // A status 500 answer must end in the failure callback and leave the saved token alone.
    m_service->enqueue("accesstoken", FakeService::Answer::raw("{}", "application/json", 500));
    int answers = 0;
    int failures = 0;
    KVTBaseMethod::fetchAccessToken(QString("ADV"), [&] { ++answers; }, [&] { ++failures; });
    QTRY_COMPARE(failures, 1);
    // Waits a little longer so that a late answer callback or a retry would be seen.
    QTest::qWait(50);
    QCOMPARE(answers, 0);
    QCOMPARE(model->access_token(), QString("old"));
    QCOMPARE(m_service->requestCount("accesstoken"), 1);
}

QTEST_GUILESS_MAIN(TestAccessToken)
#include "tst_accesstoken.moc"
