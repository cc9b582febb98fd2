/*
 * Exercises the app's on-disk records: the shared session model file, per-member settings files
 * named after the member id, user defaults and the advertising identifier. Each case starts from
 * an empty data directory, because init resets the shared model, removes the directory and reloads
 * the config. Each case then checks results twice: through the app's own read calls, and by
 * reading files directly or comparing snapshot() of the whole data tree. FileWriteQueue::hold
 * keeps writes in memory until FileWriteQueue::waitForAll, and cleanup drains them so no held
 * write reaches the next case. The later cases plant links, impose a file-size limit and leave
 * partial files, then check that writes replace links instead of following them, that refused
 * writes keep the old bytes, and that leftovers are removed.
 */
#include "platform/AdvertisingIdentifier.h"
#include "platform/FileWriteQueue.h"
#include "service/AppConfig.h"
#include "service/KVTSetting.h"
#include "service/KVTUser.h"
#include "service/KVTUserModel.h"
#include "service/UserDefaults.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// Owner may read and write; group and others get nothing.
bool ownerOnly(const QString &path)
{
    // Every group and other bit is gathered into one mask, and any of them being set fails the
    // check even when the owner bits are right. For example, mode 0644 carries ReadGroup and
    // ReadOther and gives false, while 0600 gives true.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions p = QFile::permissions(path);
    return (p & others) == 0 && (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner);
}

// Settings files sit directly under this folder as docs()/<uid>, and the session file sits beside
// them.
QString docs()
{
    return AppConfig::shared().documentsDir();
}

QString sessionPath()
{
    return docs() + QStringLiteral("/KVTUserModelFile");
}

// Gives an empty object when the file cannot be opened or its content is not a JSON object. A
// missing record therefore compares equal to {}, and value() lookups on it give undefined instead
// of stopping the test.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Parent folders are created first because init removes the whole data directory. QVERIFY in a
// void helper only returns from the helper, so a failed open here does not stop the calling test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every file under the data directory with its content.
QMap<QString, QByteArray> snapshot()
{
    QMap<QString, QByteArray> files;
    // Keyed by full path. Hidden files are included so that dot-named files count too, and a file
    // that cannot be opened is recorded with a marker so it still takes part in the comparison.
    QDirIterator it(AppConfig::shared().dataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// Every field is filled with non-empty text, so a round trip that dropped or mixed up any field
// shows in a QCOMPARE of the whole user.
KVTUser fullMember(const QString &uid)
{
    KVTUser user;
    user.uid = uid;
    user.userName = QStringLiteral("name");
    user.realName = QStringLiteral("张三");
    user.mobile = QStringLiteral("13800000000");
    user.cardNumber = QStringLiteral("6222000011112222");
    user.sex = QStringLiteral("1");
    user.isVerify = QStringLiteral("1");
    user.userPic = QStringLiteral("http://127.0.0.1/p.png?a=1&b=2");
    user.creditLevel = QStringLiteral("A");
    user.totalIntegral = QStringLiteral("1700000000123");
    user.memberLevel = QStringLiteral("3");
    return user;
}

// A settings archive with the lock on and a pattern set, planted where a refused id would point.
// If the app read it, verifyDefaults would fail on the pattern and the lock switch.
const QByteArray kLockedSettings = R"({"KVTSettingKey":{"user":{"uid":"planted"},"password":"",
    "gesturePassword":"0125","isOpenGesture":true,"isHiddenLocus":false}})";

// Collects log lines so tests can prove secrets and ids stay out of them.
QStringList *capturedLog = nullptr;
// Qt's message handler is a plain function pointer and cannot carry state, so the list is reached
// through the file-level pointer. The previous handler is not called, so captured lines do not
// reach the test log.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLog)
        capturedLog->append(message);
}

// Installs the capture on construction and puts the previous handler back on destruction. Because
// capturedLog holds a single list, instances are used one at a time within a scope.
struct LogCapture
{
    QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        capturedLog = &lines;
        previous = qInstallMessageHandler(captureMessage);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        capturedLog = nullptr;
    }
    bool mentions(const QString &text) const
    {
        // Substring match, so a secret embedded anywhere inside a longer line still counts.
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(text); });
    }
};

// Null and empty are told apart on purpose. The id and password must be empty but not null, while
// the pattern must be null, which is how "no pattern" reads. The lock must be off and the trace
// switch on.
void verifyDefaults(const KVTSetting &setting)
{
    QVERIFY(!setting.user().uid.isNull());
    QVERIFY(setting.user().uid.isEmpty());
    QVERIFY(!setting.password().isNull());
    QVERIFY(setting.password().isEmpty());
    QVERIFY(setting.gesturePassword().isNull());
    QVERIFY(!setting.isOpenGesture());
    QVERIFY(setting.isHiddenLocus());
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstLaunchCreatesSessionFileWithEmptyFields();
    void sessionRecordRoundTrip();
    void unreadableSessionFileGivesEmptyFields_data();
    void unreadableSessionFileGivesEmptyFields();
    void saveModelRecreatesRemovedFile();

    void idWithoutFileGivesDefaults();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void unreadableSettingsFileGivesDefaults_data();
    void unreadableSettingsFileGivesDefaults();
    void unsafeIdsNeitherReadNorWrite_data();
    void unsafeIdsNeitherReadNorWrite();
    void saveFollowsTheMemberId();
    void cleanDataForgetsIdentityAndPattern();
    void initDataKeepsLockSwitchAndMemberDetails();
    void undefinedKeyIsLoggedAndIgnored();

    void userDefaultsKeepTextAcrossInstances();
    void heldWritesReadBackThenLandOwnerOnly_data();
    void heldWritesReadBackThenLandOwnerOnly();

    void plantedLinksAreReplacedNeverFollowed_data();
    void plantedLinksAreReplacedNeverFollowed();
    void refusedWritesKeepTheOldRecord_data();
    void refusedWritesKeepTheOldRecord();
    void cutShortWritesAreRemoved();
};

void TestRecords::init()
{
    // The shared model is dropped first so that it cannot carry the previous case's fields into
    // the new directory. The config is reloaded last so it starts from the now-empty tree;
    // userDefaultsKeepTextAcrossInstances relies on this to see no stored version.
    KVTUserModel::resetSharedForTesting();
    QDir(AppConfig::shared().dataDir()).removeRecursively();
    AppConfig::reload();
}

void TestRecords::cleanup()
{
    // A test that failed while writes were held leaves none waiting.
    FileWriteQueue::waitForAll();
}

void TestRecords::cleanupTestCase()
{
    // Drops the shared model so no instance outlives the test run.
    KVTUserModel::resetSharedForTesting();
}

void TestRecords::firstLaunchCreatesSessionFileWithEmptyFields()
{
    // The first access to the shared model is what creates the file, and a second access returns
    // the same instance.
    QVERIFY(!QFile::exists(sessionPath()));
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    QVERIFY(model);
    QCOMPARE(KVTUserModel::sharedUserModel(), model);

    for (const QString &field : {model->uid(), model->access_token(), model->device_token()}) {
        QVERIFY(!field.isNull());
        QVERIFY(field.isEmpty());
    }

    QVERIFY(QFile::exists(sessionPath()));
    QVERIFY(ownerOnly(sessionPath()));
    const QJsonObject record = readJson(sessionPath()).value("KVTUserModelKey").toObject();
    // All three keys are stored as empty strings, not left out.
    QCOMPARE(record, (QJsonObject{{"uid", ""}, {"access_token", ""}, {"device_token", ""}}));
}

void TestRecords::sessionRecordRoundTrip()
{
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    model->setUid(QStringLiteral("m-42"));
    model->setAccess_token(QStringLiteral("tok+/=en"));
    // A null device token has to come back null after the reload below, so the stored record keeps
    // null apart from empty.
    model->setDevice_token(QString()); // no device token yet
    KVTUserModel::saveModel(model);

    KVTUserModel::resetSharedForTesting();
    model = KVTUserModel::sharedUserModel();
    QCOMPARE(model->uid(), QStringLiteral("m-42"));
    QCOMPARE(model->access_token(), QStringLiteral("tok+/=en"));
    QVERIFY(model->device_token().isNull());

    // clearData empties only the id and keeps the token. dataWithInit then empties the token and
    // makes the device token non-null.
    model->clearData();
    QVERIFY(model->uid().isEmpty());
    QCOMPARE(model->access_token(), QStringLiteral("tok+/=en"));
    model->dataWithInit();
    QVERIFY(model->access_token().isEmpty());
    QVERIFY(!model->device_token().isNull());
}

void TestRecords::unreadableSessionFileGivesEmptyFields_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("directory");

    // The rows are files that hold no usable session record, plus one row with a folder at the
    // record's path so that opening it fails.
    QTest::newRow("garbage") << QByteArray("\x01\x02not json") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("array root") << QByteArray(R"([{"uid":"x"}])") << false;
    QTest::newRow("no root key") << QByteArray(R"({"uid":"x"})") << false;
    QTest::newRow("root key not an object") << QByteArray(R"({"KVTUserModelKey":"x"})") << false;
    QTest::newRow("fields of wrong kinds") << QByteArray(R"({"KVTUserModelKey":{"uid":5,"access_token":{},"device_token":[1]}})") << false;
    QTest::newRow("directory in its place") << QByteArray() << true;
}

void TestRecords::unreadableSessionFileGivesEmptyFields()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, directory);
    if (directory)
        QVERIFY(QDir().mkpath(sessionPath()));
    else
        writeBytes(sessionPath(), content);

    // Whatever is at the path, the model is still created, with every field empty.
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    QVERIFY(model);
    QVERIFY(model->uid().isEmpty());
    QVERIFY(model->access_token().isEmpty());
    QVERIFY(model->device_token().isEmpty());

    // The replace check below runs only for the rows that wrote a file.
    if (directory)
        return;
    // The next save replaces the bad file.
    model->setUid(QStringLiteral("u1"));
    KVTUserModel::saveModel(model);
    QCOMPARE(readJson(sessionPath()).value("KVTUserModelKey").toObject().value("uid").toString(), QStringLiteral("u1"));
}

void TestRecords::saveModelRecreatesRemovedFile()
{
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    // The file created on first access is removed behind the model's back, and the save must bring
    // it back owner-only.
    QVERIFY(QFile::remove(sessionPath()));

    const QString token = QStringLiteral("secret-token-1234");
    // Capture starts before the token is set, so any log line that carries it during set or save
    // is caught.
    LogCapture log;
    model->setUid(QStringLiteral("u7"));
    model->setAccess_token(token);
    KVTUserModel::saveModel(model);

    QVERIFY(ownerOnly(sessionPath()));
    const QJsonObject record = readJson(sessionPath()).value("KVTUserModelKey").toObject();
    QCOMPARE(record.value("uid").toString(), QStringLiteral("u7"));
    QCOMPARE(record.value("access_token").toString(), token);
    QVERIFY(!log.mentions(token));
}

void TestRecords::idWithoutFileGivesDefaults()
{
    const auto setting = KVTSetting::userSettingWithUid(QStringLiteral("m1"));
    QVERIFY(setting);
    verifyDefaults(*setting);
    // Only reading an unknown id creates no file.
    QVERIFY(!QFile::exists(docs() + "/m1"));
}

void TestRecords::settingsRoundTrip_data()
{
    QTest::addColumn<bool>("openGesture");
    QTest::addColumn<bool>("hiddenLocus");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("password");

    // A literal "" becomes an empty, non-null QString and QString() a null one, so these rows
    // cover null and empty for both the pattern and the password.
    QTest::newRow("lock on, trace off, pattern") << true << false << "01258" << "";
    QTest::newRow("lock off, trace on, no pattern") << false << true << QString() << "";
    QTest::newRow("both on, empty pattern text") << true << true << "" << "";
    QTest::newRow("both off, no password") << false << false << "876" << QString();
}

void TestRecords::settingsRoundTrip()
{
    QFETCH(bool, openGesture);
    QFETCH(bool, hiddenLocus);
    QFETCH(QString, gesture);
    QFETCH(QString, password);

    // The underscore in this id is accepted, since the file is written under docs()/m_1.
    auto setting = KVTSetting::userSettingWithUid(QStringLiteral("m_1"));
    setting->setUser(fullMember(QStringLiteral("m_1")));
    setting->setIsOpenGesture(openGesture);
    setting->setIsHiddenLocus(hiddenLocus);
    setting->setGesturePassword(gesture);
    setting->setPassword(password);
    setting->save();

    const QString path = docs() + "/m_1";
    QVERIFY(ownerOnly(path));
    const QJsonObject record = readJson(path).value("KVTSettingKey").toObject();
    QCOMPARE(record.value("user").toObject().value("realName").toString(), QStringLiteral("张三"));
    // The key is present exactly when the pattern is non-null, so a null pattern is stored by
    // leaving the key out.
    QCOMPARE(record.contains("gesturePassword"), !gesture.isNull());

    const auto loaded = KVTSetting::userSettingWithUid(QStringLiteral("m_1"));
    QCOMPARE(loaded->user(), fullMember(QStringLiteral("m_1")));
    QCOMPARE(loaded->isOpenGesture(), openGesture);
    QCOMPARE(loaded->isHiddenLocus(), hiddenLocus);
    QCOMPARE(loaded->gesturePassword(), gesture);
    // QString's == treats null and empty as equal, so the null-ness is compared separately.
    QCOMPARE(loaded->gesturePassword().isNull(), gesture.isNull());
    QCOMPARE(loaded->password().isNull(), password.isNull());
}

void TestRecords::unreadableSettingsFileGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("directory");

    // Rows: bytes that are not JSON, an empty file, roots of the wrong kind, missing or wrong-kind
    // records and values, and a folder at the path.
    QTest::newRow("garbage") << QByteArray("\xff\xfe{{") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("array root") << QByteArray("[1,2]") << false;
    QTest::newRow("no root key") << QByteArray(R"({"gesturePassword":"0125","isOpenGesture":true})") << false;
    QTest::newRow("no member record") << QByteArray(R"({"KVTSettingKey":{"gesturePassword":"0125","isOpenGesture":true}})") << false;
    QTest::newRow("member record not an object") << QByteArray(R"({"KVTSettingKey":{"user":"x","isOpenGesture":true}})") << false;
    QTest::newRow("switches and pattern of wrong kinds")
        << QByteArray(R"({"KVTSettingKey":{"user":{},"gesturePassword":125,"isOpenGesture":"yes","isHiddenLocus":null}})") << false;
    QTest::newRow("directory in its place") << QByteArray() << true;
}

void TestRecords::unreadableSettingsFileGivesDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, directory);
    const QString path = docs() + "/m2";
    if (directory)
        QVERIFY(QDir().mkpath(path));
    else
        writeBytes(path, content);

    const auto setting = KVTSetting::userSettingWithUid(QStringLiteral("m2"));
    QVERIFY(setting);
    // What the lock screens read: no pattern, lock off, trace on.
    QVERIFY(setting->gesturePassword().isNull());
    QVERIFY(!setting->isOpenGesture());
    QVERIFY(setting->isHiddenLocus());
}

void TestRecords::unsafeIdsNeitherReadNorWrite_data()
{
    QTest::addColumn<QString>("uid");

    // Ids the store must refuse: empty, ids with path parts, dot names, the session file's own
    // name, 65 characters, non-ASCII text, a blank and a trailing line break.
    QTest::newRow("empty") << QString("");
    QTest::newRow("parent path") << QString("../x");
    QTest::newRow("sub path") << QString("a/b");
    QTest::newRow("dot") << QString(".");
    QTest::newRow("dot dot") << QString("..");
    QTest::newRow("session file name") << QString("KVTUserModelFile");
    QTest::newRow("65 characters") << QString(65, QChar('a'));
    QTest::newRow("Chinese") << QString("会员一号");
    QTest::newRow("blank") << QString("a b");
    QTest::newRow("trailing line break") << QString("abc\n");
}

void TestRecords::unsafeIdsNeitherReadNorWrite()
{
    QFETCH(QString, uid);

    // Plant a locked settings archive wherever the id would point, so a
    // read through it would show.
    const QString path = docs() + "/" + uid;
    // For ids whose path is already a folder, such as empty or ".", nothing is planted. For "a/b",
    // writeBytes creates the "a" folder first.
    if (!QFileInfo(path).isDir())
        writeBytes(path, kLockedSettings);
    // Taken after planting, so any later write, or any new file in the data tree, shows as a
    // difference.
    const auto before = snapshot();

    LogCapture log;
    auto setting = KVTSetting::userSettingWithUid(uid);
    // Defaults mean the planted archive was not read through the id.
    verifyDefaults(*setting);

    // user() hands back a writable member here, so this sets the id that save() names its file by.
    setting->user().uid = uid;
    setting->setGesturePassword(QStringLiteral("999"));
    setting->setIsOpenGesture(true);
    setting->save();

    // The save must be refused outright, with nothing on disk changed.
    QCOMPARE(snapshot(), before);
    // One-character ids are skipped because they would match unrelated log text. trimmed() drops
    // the line break, so "abc\n" is searched as "abc".
    if (uid.size() > 1)
        QVERIFY(!log.mentions(uid.trimmed()));
}

// save() follows the current user().uid, not the id the setting was loaded under. A's file keeps
// its bytes, and B receives the loaded content together with the change.
void TestRecords::saveFollowsTheMemberId()
{
    auto a = KVTSetting::userSettingWithUid(QStringLiteral("A"));
    a->setUser(fullMember(QStringLiteral("A")));
    a->setGesturePassword(QStringLiteral("0125"));
    a->save();
    QFile fileA(docs() + "/A");
    QVERIFY(fileA.open(QIODevice::ReadOnly));
    const QByteArray bytesA = fileA.readAll();
    fileA.close();

    auto loaded = KVTSetting::userSettingWithUid(QStringLiteral("A"));
    loaded->user().uid = QStringLiteral("B");
    loaded->setIsOpenGesture(true);
    loaded->save();

    QVERIFY(fileA.open(QIODevice::ReadOnly));
    QCOMPARE(fileA.readAll(), bytesA);
    const auto b = KVTSetting::userSettingWithUid(QStringLiteral("B"));
    QCOMPARE(b->user().uid, QStringLiteral("B"));
    QCOMPARE(b->user().mobile, QStringLiteral("13800000000"));
    QCOMPARE(b->gesturePassword(), QStringLiteral("0125"));
    QVERIFY(b->isOpenGesture());
}

void TestRecords::cleanDataForgetsIdentityAndPattern()
{
    // A default-constructed setting saves under the id of the user it was given, here m3.
    KVTSetting setting;
    setting.setUser(fullMember(QStringLiteral("m3")));
    setting.setGesturePassword(QStringLiteral("0125"));
    setting.setIsOpenGesture(true);
    setting.setIsHiddenLocus(false);
    setting.save();
    const auto before = snapshot();

    // On the in-memory object only, the id, both names, the password and the pattern are cleared,
    // while the switches and the other member fields stay.
    setting.cleanData();

    // The expected user is fullMember with the id and both names set to empty, and every other
    // field as filled.
    KVTUser expected = fullMember(QStringLiteral(""));
    expected.userName = QStringLiteral("");
    expected.realName = QStringLiteral("");
    QCOMPARE(setting.user(), expected);
    QCOMPARE(setting.user().mobile, QStringLiteral("13800000000"));
    QCOMPARE(setting.user().isVerify, QStringLiteral("1"));
    QVERIFY(setting.password().isNull());
    QVERIFY(setting.gesturePassword().isNull());
    QVERIFY(setting.isOpenGesture());
    QVERIFY(!setting.isHiddenLocus());
    QCOMPARE(snapshot(), before); // only the object in memory changes
}

void TestRecords::initDataKeepsLockSwitchAndMemberDetails()
{
    KVTSetting setting;
    setting.setUser(fullMember(QStringLiteral("m4")));
    setting.setGesturePassword(QStringLiteral("0125"));
    setting.setPassword(QString());
    setting.setIsOpenGesture(true);
    setting.setIsHiddenLocus(false);

    // The id is emptied but the other member details stay, the password becomes empty rather than
    // null, the pattern becomes null, the lock switch is kept and the trace switch is set back on.
    setting.initData();

    QVERIFY(setting.user().uid.isEmpty());
    QCOMPARE(setting.user().mobile, QStringLiteral("13800000000"));
    QVERIFY(!setting.password().isNull());
    QVERIFY(setting.gesturePassword().isNull());
    QVERIFY(setting.isOpenGesture());
    QVERIFY(setting.isHiddenLocus());
}

void TestRecords::undefinedKeyIsLoggedAndIgnored()
{
    KVTSetting setting;
    setting.setUser(fullMember(QStringLiteral("m5")));
    setting.setGesturePassword(QStringLiteral("0125"));

    // ignoreMessage also fails the test if this exact warning never arrives.
    QTest::ignoreMessage(QtWarningMsg, "GTSetting undefined key gesture");
    // An unknown key leaves every field as it was.
    setting.setValueForKey(QStringLiteral("gesture"), QStringLiteral("999"));
    QCOMPARE(setting.gesturePassword(), QStringLiteral("0125"));
    QCOMPARE(setting.user(), fullMember(QStringLiteral("m5")));
    QVERIFY(!setting.isOpenGesture());
    QVERIFY(setting.isHiddenLocus());

    // Known keys do take effect: an invalid QVariant sets the pattern to null, and true turns the
    // lock on.
    setting.setValueForKey(QStringLiteral("gesturePassword"), QVariant());
    QVERIFY(setting.gesturePassword().isNull());
    setting.setValueForKey(QStringLiteral("isOpenGesture"), true);
    QVERIFY(setting.isOpenGesture());
}

// The stored text has to survive a config reload, and remove() must bring back null, not empty.
void TestRecords::userDefaultsKeepTextAcrossInstances()
{
    QVERIFY(UserDefaults::stringForKey(QStringLiteral("version")).isNull());
    UserDefaults::setString(QStringLiteral("version"), QStringLiteral("1.0.0"));
    AppConfig::reload();
    QCOMPARE(UserDefaults::stringForKey(QStringLiteral("version")), QStringLiteral("1.0.0"));
    UserDefaults::remove(QStringLiteral("version"));
    QVERIFY(UserDefaults::stringForKey(QStringLiteral("version")).isNull());
}

void TestRecords::heldWritesReadBackThenLandOwnerOnly_data()
{
    QTest::addColumn<QString>("record");
    // One row for each record kind written through the write queue.
    QTest::newRow("member record") << QStringLiteral("session");
    QTest::newRow("user defaults") << QStringLiteral("defaults");
    QTest::newRow("advertising identifier") << QStringLiteral("advertising");
    QTest::newRow("member settings") << QStringLiteral("settings");
}

// A launch's writes wait in memory until its first frame: meanwhile they
// read back as written and nothing is on disk; once released they land
// whole and owner-only, and read back the same from disk.
void TestRecords::heldWritesReadBackThenLandOwnerOnly()
{
    QFETCH(QString, record);
    // Taken before hold(), so the comparisons see only this case's writes.
    const QMap<QString, QByteArray> before = snapshot();
    FileWriteQueue::hold();
    QString written;
    std::function<QString()> readBack;
    // Each branch writes a record and builds readBack, which reads it in a fresh way: session
    // resets the shared model, defaults reloads the config, and settings makes a new lookup. The
    // advertising identifier is created by its first call and must come back the same on the
    // second.
    if (record == QLatin1String("session")) {
        KVTUserModel *model = KVTUserModel::sharedUserModel();
        model->setUid(QStringLiteral("m-7"));
        KVTUserModel::saveModel(model);
        written = QStringLiteral("m-7");
        readBack = [] {
            KVTUserModel::resetSharedForTesting();
            return KVTUserModel::sharedUserModel()->uid();
        };
    } else if (record == QLatin1String("defaults")) {
        UserDefaults::setString(QStringLiteral("version"), QStringLiteral("2.1.0"));
        written = QStringLiteral("2.1.0");
        readBack = [] {
            AppConfig::reload();
            return UserDefaults::stringForKey(QStringLiteral("version"));
        };
    } else if (record == QLatin1String("advertising")) {
        written = AdvertisingIdentifier::uuidString();
        readBack = [] { return AdvertisingIdentifier::uuidString(); };
    } else {
        KVTSetting setting;
        setting.setUser(fullMember(QStringLiteral("m8")));
        setting.setGesturePassword(QStringLiteral("0125"));
        setting.save();
        written = QStringLiteral("0125");
        readBack = [] { return KVTSetting::userSettingWithUid(QStringLiteral("m8"))->gesturePassword(); };
    }
    // While the write is held, this read can only come from the queue in memory.
    QCOMPARE(readBack(), written);
    // Nothing new or changed on disk while held.
    QCOMPARE(snapshot(), before);

    // Releases the held writes. The reads must then agree with what is on disk, the tree must have
    // changed, and every file in it must be owner-only.
    FileWriteQueue::waitForAll();
    QCOMPARE(readBack(), written);
    const QMap<QString, QByteArray> after = snapshot();
    QVERIFY(after != before);
    for (auto [path, bytes] : after.asKeyValueRange())
        QVERIFY2(ownerOnly(path), qPrintable(path));
}

namespace {
// One kind of record: where it lives, text that reads as one of it holding
// marker, how the app writes one holding marker, and what it reads back.
struct RecordKind
{
    // For the session and settings kinds, the marker is put into the JSON text unescaped, so
    // markers are plain words, UUIDs or repeats of such words.
    QString path;
    std::function<QByteArray(const QString &marker)> stored;
    std::function<void(const QString &marker)> write;
    std::function<QString()> read;
};

RecordKind recordKind(const QString &record)
{
    // Each call builds fresh lambdas. Any name other than the three checked here falls through to
    // the user-defaults kind.
    const QString data = AppConfig::shared().dataDir();
    if (record == QLatin1String("session")) {
        return {sessionPath(),
                [](const QString &marker) {
                    // The stored session text also carries a token, so a planted record looks like
                    // a full session.
                    return QStringLiteral(R"({"KVTUserModelKey":{"uid":"%1","access_token":"t"}})").arg(marker).toUtf8();
                },
                [](const QString &marker) {
                    KVTUserModel *model = KVTUserModel::sharedUserModel();
                    model->setUid(marker);
                    KVTUserModel::saveModel(model);
                },
                [] {
                    KVTUserModel::resetSharedForTesting();
                    return KVTUserModel::sharedUserModel()->uid();
                }};
    }
    if (record == QLatin1String("settings")) {
        return {docs() + QStringLiteral("/m9"),
                [](const QString &marker) {
                    return QStringLiteral(R"({"KVTSettingKey":{"user":{"uid":"m9"},"gesturePassword":"%1"}})")
                        .arg(marker)
                        .toUtf8();
                },
                [](const QString &marker) {
                    KVTSetting setting;
                    setting.setUser(fullMember(QStringLiteral("m9")));
                    setting.setGesturePassword(marker);
                    setting.save();
                },
                [] { return KVTSetting::userSettingWithUid(QStringLiteral("m9"))->gesturePassword(); }};
    }
    if (record == QLatin1String("advertising")) {
        // The advertising kind is written by calling FileWriteQueue::replaceFile directly at the
        // record's own path, and read through AdvertisingIdentifier::uuidString.
        return {data + QStringLiteral("/advertising-identifier"),
                [](const QString &marker) { return marker.toLatin1(); },
                [](const QString &marker) { FileWriteQueue::replaceFile(recordKind("advertising").path, marker.toLatin1()); },
                [] { return AdvertisingIdentifier::uuidString(); }};
    }
    // The defaults record is INI text with the version under [General].
    return {data + QStringLiteral("/defaults.ini"),
            [](const QString &marker) { return QStringLiteral("[General]\nversion=%1\n").arg(marker).toUtf8(); },
            [](const QString &marker) { UserDefaults::setString(QStringLiteral("version"), marker); },
            [] { return UserDefaults::stringForKey(QStringLiteral("version")); }};
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // The same marker as snapshot(), so a file that cannot be read still compares.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString upperUuid()
{
    // Uppercase and without braces: this is the form the advertising record reads back, since
    // read() is compared directly against it.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
} // namespace

void TestRecords::plantedLinksAreReplacedNeverFollowed_data()
{
    QTest::addColumn<QString>("record");
    // "name" puts the link at the record's own path. "folder" puts it at the documents folder,
    // which applies only to the session and settings kinds.
    QTest::addColumn<QString>("place"); // "name": the record's own name; "folder": its folder
    QTest::newRow("member record") << QStringLiteral("session") << QStringLiteral("name");
    QTest::newRow("member settings") << QStringLiteral("settings") << QStringLiteral("name");
    QTest::newRow("advertising identifier") << QStringLiteral("advertising") << QStringLiteral("name");
    QTest::newRow("user defaults") << QStringLiteral("defaults") << QStringLiteral("name");
    QTest::newRow("member record, documents folder") << QStringLiteral("session") << QStringLiteral("folder");
    QTest::newRow("member settings, documents folder") << QStringLiteral("settings") << QStringLiteral("folder");
}

// A link planted where a record or its folder belongs, leading to a file
// that reads as a record: it is not read through, the app's write replaces
// the link itself, and the file it led to keeps its content and mode.
void TestRecords::plantedLinksAreReplacedNeverFollowed()
{
    QFETCH(QString, record);
    QFETCH(QString, place);
    // The advertising record has to hold a UUID, so its markers are fresh UUIDs, while the other
    // kinds use plain words.
    const bool uuid = record == QLatin1String("advertising");
    const QString planted = uuid ? upperUuid() : QStringLiteral("planted");
    const QString written = uuid ? upperUuid() : QStringLiteral("written");
    QTemporaryDir outside;
    QVERIFY(outside.isValid());

    RecordKind kind = recordKind(record);
    const QString linkPath = place == QLatin1String("name") ? kind.path : QFileInfo(kind.path).absolutePath();
    const QString target = outside.filePath(QStringLiteral("target"));
    // For "name", the link leads straight to the target file. For "folder", the target is a folder
    // holding a file with the record's name, so a read through the link would find it.
    const QString targetFile = place == QLatin1String("name") ? target : target + QLatin1Char('/') + QFileInfo(kind.path).fileName();
    QVERIFY(QDir().mkpath(place == QLatin1String("name") ? outside.path() : target));
    QFile file(targetFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kind.stored(planted));
    file.close();
    // Group and others may read this file, so a write through the link that changed its mode would
    // show here, and the final ownerOnly check shows the app's record did not take this mode.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(file.setPermissions(mode));
    QVERIFY(QDir().mkpath(QFileInfo(linkPath).absolutePath()));
    // Removes any folder already at the link's place, so that QFile::link can create the link
    // there.
    QDir(linkPath).removeRecursively();
    QVERIFY(QFile::link(target, linkPath));
    const QByteArray before = contentOf(targetFile);

    // The app must not read the planted marker through the link.
    QVERIFY(kind.read() != planted);
    kind = recordKind(record);
    kind.write(written);
    QCOMPARE(kind.read(), written);

    // The file behind the link keeps both its bytes and its mode.
    QCOMPARE(contentOf(targetFile), before);
    QCOMPARE(QFile::permissions(targetFile), mode);
    // The link itself has been replaced by a real, owner-only file.
    QVERIFY(!QFileInfo(linkPath).isSymLink());
    QVERIFY(!QFileInfo(kind.path).isSymLink() && QFileInfo(kind.path).isFile());
    QVERIFY(ownerOnly(kind.path));
}

void TestRecords::refusedWritesKeepTheOldRecord_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("named"); // how the log names the record
    QTest::addColumn<QString>("kept"); // what the old record holds
    QTest::addColumn<bool>("held"); // the write waits in memory first
    const QString small = QStringLiteral("kept");
    // Past the limit itself: a second write of the old record would be cut
    // short too.
    const QString large = QStringLiteral("kept").repeated(100);
    // Each kind is run twice, once written directly and once held in memory first.
    for (const bool held : {false, true}) {
        const char *when = held ? ", held" : "";
        QTest::addRow("member record%s", when) << QStringLiteral("session") << QStringLiteral("KVTUserModelFile")
                                               << small << held;
        QTest::addRow("member settings%s", when) << QStringLiteral("settings") << QStringLiteral("member settings")
                                                 << small << held;
        QTest::addRow("user defaults%s", when) << QStringLiteral("defaults") << QStringLiteral("defaults.ini") << small
                                               << held;
        QTest::addRow("member record past the limit%s", when)
            << QStringLiteral("session") << QStringLiteral("KVTUserModelFile") << large << held;
        QTest::addRow("user defaults past the limit%s", when)
            << QStringLiteral("defaults") << QStringLiteral("defaults.ini") << large << held;
    }
}

// The disk refuses the rewrite part way (a full disk): the record reads
// back as it was, and the log says which record failed and why (never the
// member id a settings file is named by, nor what was written). A write
// that waited in memory reads back as written while it waits; once refused,
// what the app reads is the old record again.
void TestRecords::refusedWritesKeepTheOldRecord()
{
    QFETCH(QString, record);
    QFETCH(QString, named);
    QFETCH(QString, kept);
    QFETCH(bool, held);
    RecordKind kind = recordKind(record);
    // The old record is written with no limit in force, and its bytes are kept for the final
    // comparison.
    kind.write(kept);
    QCOMPARE(kind.read(), kept);
    const QByteArray onDisk = contentOf(kind.path);
    // Longer than the limit, shorter than a write buffer.
    const QString longer = QStringLiteral("refused").repeated(400);
    LogCapture log;
    {
        // Room for neither the new record nor, past it, the old one again.
        const FileSizeLimit limit(256);
        // The limit object lives only inside this block, so it is lifted before the reads below.
        if (held)
            FileWriteQueue::hold();
        kind.write(longer);
        // A held write reads back as written until waitForAll performs it, and the disk then
        // refuses it.
        if (held) {
            QCOMPARE(recordKind(record).read(), longer);
            FileWriteQueue::waitForAll();
        }
    }
    // A fresh recordKind reads through a new lookup, so the result reflects the refusal and not a
    // cached value.
    QCOMPARE(recordKind(record).read(), kept);
    // The file itself, not only what this process remembers of it.
    QCOMPARE(contentOf(kind.path), onDisk);
    const QString logged = log.lines.join(QLatin1Char('\n'));
    QVERIFY2(log.mentions(named), qPrintable(logged));
    // The system's reason: the file-size limit's "File too large".
    QVERIFY2(log.mentions(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(logged));
    // Neither the written text nor the settings file's member id may reach the log.
    QVERIFY(!log.mentions(QStringLiteral("refused")));
    QVERIFY(!log.mentions(QStringLiteral("m9")));
}

// What writes cut short leave beside the records goes at the next launch;
// the records, and files that only look alike, stay.
void TestRecords::cutShortWritesAreRemoved()
{
    // Real records are created first, so the removal has something it must keep.
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    model->setUid(QStringLiteral("m-5"));
    KVTUserModel::saveModel(model);
    UserDefaults::setString(QStringLiteral("version"), QStringLiteral("1.0"));
    const QString data = AppConfig::shared().dataDir();
    // Files named after a record with an extra suffix, in the two shapes this test treats as
    // leftovers.
    const QStringList leftovers{docs() + QStringLiteral("/KVTUserModelFile.3fa9c01b2d.part"),
                                docs() + QStringLiteral("/KVTUserModelFile.Ab3xYz"),
                                data + QStringLiteral("/defaults.ini.77e1.part"),
                                data + QStringLiteral("/defaults.ini.q1W2e3")};
    // The records themselves, a file that has a leftover-like suffix but is not named after a
    // record, and a settings file.
    const QStringList kept{sessionPath(), data + QStringLiteral("/defaults.ini"),
                           docs() + QStringLiteral("/notes.Ab3xYz"), docs() + QStringLiteral("/m7")};
    // Only the look-alikes in kept are written here, because its first two entries are the real
    // records saved above.
    for (const QString &path : leftovers + kept.mid(2))
        writeBytes(path, "token");
    QTemporaryDir outside;
    // A link named like a leftover that leads to an outside folder. The link must go while the
    // folder it leads to stays.
    const QString linked = docs() + QStringLiteral("/KVTUserModelFile.9.part");
    QVERIFY(QFile::link(outside.path(), linked));

    AppConfig::removeCutShortWrites(data);
    for (const QString &path : leftovers + QStringList{linked})
        QVERIFY2(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink(), qPrintable(path));
    for (const QString &path : kept)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QVERIFY(QFileInfo(outside.path()).isDir());
    // The session must still load after the sweep.
    KVTUserModel::resetSharedForTesting();
    QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QStringLiteral("m-5"));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
