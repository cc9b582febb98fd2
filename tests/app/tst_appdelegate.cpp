/*
 * Drives the app delegate's launch, push entries, background entries and version check against a
 * fake service, and checks what lands on screen, on disk and in the log. init gives every test an
 * emptied data folder, a fresh shared user model and a silent push client, and routes URL opening
 * and process exit into the m_opened and m_exits lists so no test leaves the process; cleanup
 * settles pending events before undoing those routes. The version check's answer must be queued
 * before a launch, which launchWithCheck does. Data-driven slots pair a _data function of rows
 * with a body that fetches the columns.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "account/gesture/GestureViewController.h"
#include "app/AppDelegate.h"
#include "app/KVTTabBarController.h"
#include "app/KVTUpdateView.h"
#include "app/XSNewfeatController.h"
#include "platform/AdvertisingIdentifier.h"
#include "platform/AlertPanel.h"
#include "platform/AnalyticsClient.h"
#include "platform/AppWindow.h"
#include "platform/BackgroundMonitor.h"
#include "platform/FileWriteQueue.h"
#include "platform/KeyboardManager.h"
#include "platform/MainScreen.h"
#include "platform/PlaceholderScreen.h"
#include "platform/ProcessExit.h"
#include "platform/PushClient.h"
#include "platform/ShareClient.h"
#include "platform/UrlOpener.h"
#include "service/AppConfig.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "service/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QImage>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVersionNumber>

namespace {
// The build's own version; tests store it as "version" when they want a launch that is neither a
// first launch nor after an update, so the shell rather than the guide comes up.
const QString kVersion = QStringLiteral(KVT_APP_VERSION);
// One uid serves as both the logged-in member's uid and the owner of the stored lock settings, so
// the lock only applies when the model's uid matches it.
const QString kUid = QStringLiteral("10086");

// Registers but never hears back, so the tests drive the push entries.
class SilentPush : public PushClient
{
protected:
    // With this body empty no device token ever arrives on its own, so deviceToken() only reflects
    // what pushEntries hands the delegate.
    void requestDeviceToken() override {}
};

// Every message of the process while alive, whatever its category.
class LogCapture
{
public:
    // s_lines is static and outlives each capture, so it is cleared first; the filter rule turns
    // on debug output for every category so debug lines are searched too, and the previous handler
    // is kept for the destructor.
    LogCapture()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        // The lambda captures nothing so it converts to a plain QtMessageHandler, which is why the
        // lines live in a static; a null category is written as an empty prefix before the space.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            s_lines << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + text;
        });
    }
    // Puts the earlier handler back and drops the debug rule, so messages after the capture's
    // scope go where they did before.
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // Returns a copy, so the filters the tests run work on a snapshot of the lines so far.
    static QStringList lines() { return s_lines; }

private:
    // Static inline so the capture-less handler can reach it without any instance.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Which screen a launch should put at the window's root: the new-feature guide, the tab shell or
// the gesture lock.
enum class Root { Guide, Shell, Gesture };
// Layout of the update prompt as formOf reads it; None also stands for no prompt at all or a mix
// of buttons that fits neither layout.
enum class Form { None, Optional, Forced };
} // namespace

// Lets these types be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(Root)
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(FakeService::Answer)

class TestAppDelegate : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> m_service;
    // Owned here and installed as the shared push client in init; cleanup clears the shared
    // pointer before resetting this one, so the shared client never points at a deleted object.
    std::unique_ptr<SilentPush> m_push;
    // Every address the app asked to open while the test ran, in order.
    QList<QUrl> m_opened;
    // Every exit status the app asked for; the forced update is expected to add exactly one 0.
    QList<int> m_exits;

    // The user model gets kUid only when logged in, and an empty uid otherwise, but the lock
    // settings are always written for kUid; so the "lock on, logged out" row tests that the
    // model's uid, not the settings, gates the lock.
    static void storeLock(bool patternSet, bool lockOn, bool loggedIn)
    {
        KVTUserModel *model = KVTUserModel::sharedUserModel();
        model->setUid(loggedIn ? kUid : QStringLiteral(""));
        KVTUserModel::saveModel(model);
        KVTSetting setting;
        setting.user().uid = kUid;
        if (patternSet)
            setting.setGesturePassword(QStringLiteral("01258"));
        setting.setIsOpenGesture(lockOn);
        setting.save();
    }

    // The version check's answer; the launch posts it first.
    std::unique_ptr<AppDelegate> launchWithCheck(const FakeService::Answer &answer)
    {
        // Queued before the delegate exists because didFinishLaunchingWithOptions sends
        // checkVersion at once and the fake service answers from its queue.
        m_service->enqueue(QStringLiteral("checkVersion"), answer);
        auto delegate = std::make_unique<AppDelegate>();
        delegate->didFinishLaunchingWithOptions();
        return delegate;
    }

    // Builds the checkVersion data: the rows treat isUpdate 0 as no update, type 1 as forced and
    // any other type as optional.
    static QJsonObject update(int isUpdate, int type, const QString &url = QStringLiteral("https://dl.example.com/app"))
    {
        return {{"isUpdate", isUpdate}, {"type", type}, {"url", url},
                {"content", QStringLiteral("1. 修复问题\n2. 体验优化")}, {"version", QStringLiteral("2.1.0")}};
    }

    // Optional needs both buttons and the divider shown with the single button hidden, Forced the
    // reverse; any other mix gives None, so a half-built layout fails the compare instead of
    // passing as either kind.
    static Form formOf(const KVTUpdateView *view)
    {
        if (!view)
            return Form::None;
        // isVisible is true only when the widget and all its ancestors are shown, so a hidden
        // prompt counts as neither layout.
        const bool two = view->cancleBtn->isVisible() && view->confirmBtn->isVisible() && view->vLine->isVisible();
        const bool single = view->singleUpdateBtn->isVisible();
        if (two && !single)
            return Form::Optional;
        if (single && !two)
            return Form::Forced;
        return Form::None;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The service outlives every test; pointing the app at it as the service base and
        // reloading the config makes every request of every test reach it.
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->isListening());
        m_service->useAsServiceBase();
        AppConfig::reload();
    }

    void init()
    {
        // Drops queued answers and recorded requests from the previous test.
        m_service->reset();
        // Removing the data folder makes each test start as a first launch unless it writes files
        // itself.
        QDir(AppConfig::shared().dataDir()).removeRecursively();
        // A fresh shared model so fields a previous test set do not leak in.
        KVTUserModel::resetSharedForTesting();
        m_push = std::make_unique<SilentPush>();
        PushClient::setShared(m_push.get());
        m_opened.clear();
        m_exits.clear();
        // Returning true reports the open as done, so the app takes its success path without
        // anything leaving the test.
        UrlOpener::setHandler([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
        // Records the status in place of ending the process, so a forced update can be checked and
        // the run goes on.
        ProcessExit::setHandler([this](int status) { m_exits << status; });
    }

    void cleanup()
    {
        // Settling first lets deferred events from the test run while the handlers and push client
        // are still in place.
        GuiFixture::settle();
        PushClient::setShared(nullptr);
        m_push.reset();
        UrlOpener::setHandler(nullptr);
        ProcessExit::setHandler(nullptr);
    }

    // Everything the app leaves on disk is the owner's alone.
    void filesAreOwnerOnlyAfterAFirstLaunch()
    {
        const QString dataDir = AppConfig::shared().dataDir();
        // The folder must not exist yet, so every folder and file found below was made by this
        // launch and the writes that follow.
        QVERIFY(!QDir(dataDir).exists());
        auto delegate = launchWithCheck(FakeService::Answer::envelope(QJsonValue()));
        QVERIFY(m_service->waitForRequest(QStringLiteral("checkVersion")));
        // Storing a lock, reading the advertising identifier and setting a default each write a
        // file, so the walk below has records of several kinds.
        storeLock(true, true, true);
        QVERIFY(!AdvertisingIdentifier::uuidString().isEmpty());
        UserDefaults::setString(QStringLiteral("probe"), QStringLiteral("1"));
        GuiFixture::settle();

        // Every group and other bit; any of them set on a folder or file fails the compare,
        // leaving only the owner's bits.
        constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString &dir : {dataDir, dataDir + "/Documents"}) {
            QVERIFY2(QFileInfo(dir).isDir(), qPrintable(dir));
            QCOMPARE(QFile::permissions(dir) & others, QFileDevice::Permissions());
        }
        QStringList files;
        // Hidden is included so dot-files are checked too, and Subdirectories takes in Documents.
        QDirIterator it(dataDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        for (const QString &name : {QStringLiteral("advertising-identifier"), QStringLiteral("defaults.ini")})
            QVERIFY2(files.contains(dataDir + "/" + name), qPrintable(name));
        // Besides the two named files at least two more must exist, so the walk cannot pass with
        // only the defaults and the identifier.
        QVERIFY(files.size() >= 4);
        for (const QString &file : std::as_const(files))
            QVERIFY2((QFile::permissions(file) & others) == QFileDevice::Permissions(), qPrintable(file));
    }

    // Copies of records a write cut short left behind (they may hold the
    // member record and its token) are gone once the app has launched,
    // held launch writes or not: this version's ".part" files, and the
    // "<name>.XXXXXX" copies an earlier version's writer made beside a
    // record. The records themselves stay.
    void launchRemovesCutShortCopies_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<QStringList>("copies"); // below the data folder
        const QStringList parts{QStringLiteral("Documents/KVTUserModelFile.51c0ffee.part"),
                                QStringLiteral("defaults.ini.9d2e.part")};
        const QStringList earlier{QStringLiteral("Documents/KVTUserModelFile.Ab3xYz"),
                                  QStringLiteral("Documents/") + kUid + QStringLiteral(".q1W2e3"),
                                  QStringLiteral("defaults.ini.k9LmN0")};
        QTest::newRow("part files, writes at once") << false << parts;
        QTest::newRow("part files, launch writes held") << true << parts;
        QTest::newRow("earlier version's copies, writes at once") << false << earlier;
        QTest::newRow("earlier version's copies, launch writes held") << true << earlier;
    }

    void launchRemovesCutShortCopies()
    {
        QFETCH(bool, held);
        QFETCH(QStringList, copies);
        // The real records are written first so the test can prove they survive while the copies
        // beside them go.
        storeLock(true, true, true);
        UserDefaults::setString(QStringLiteral("version"), kVersion);
        const QString dataDir = AppConfig::shared().dataDir();
        for (const QString &name : std::as_const(copies)) {
            QFile file(dataDir + "/" + name);
            // Each copy holds the text "access_token" and must be non-empty, so removal is tested
            // on copies with content.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("access_token") > 0);
        }
        // With writes held the launch's own writes wait in the queue; waitForAll flushes them
        // before the checks, so removal must hold either way.
        if (held)
            FileWriteQueue::hold();
        auto delegate = launchWithCheck(FakeService::Answer::envelope(QJsonValue()));
        FileWriteQueue::waitForAll();
        for (const QString &name : std::as_const(copies))
            QVERIFY2(!QFileInfo::exists(dataDir + "/" + name), qPrintable(name));
        // The user model file, the gesture pattern and the stored version are the records
        // themselves, all still readable after the cleanup.
        QVERIFY(QFileInfo::exists(dataDir + "/Documents/KVTUserModelFile"));
        QCOMPARE(KVTSetting::userSettingWithUid(kUid)->gesturePassword(), QStringLiteral("01258"));
        QCOMPARE(UserDefaults::stringForKey(QStringLiteral("version")), kVersion);
    }

    // The stored "version" decides the guide; the lock replaces whatever root.
    void launchRoot_data()
    {
        QTest::addColumn<bool>("versionStored");
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<bool>("pattern");
        QTest::addColumn<bool>("lockOn");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<Root>("root");

        // Only a stored version that is neither null nor empty counts as a previous launch: a
        // missing key, "@Invalid()" and "" all give the guide.
        QTest::newRow("first launch") << false << QVariant() << false << false << false << Root::Guide;
        QTest::newRow("stored null") << true << QVariant() << false << false << false << Root::Guide;
        QTest::newRow("stored empty") << true << QVariant(QString("")) << false << false << false << Root::Guide;
        QTest::newRow("same version") << true << QVariant(kVersion) << false << false << false << Root::Shell;
        QTest::newRow("after an update") << true << QVariant(QString("0.9.1")) << false << false << false << Root::Shell;
        // The lock needs all three of a pattern, the lock turned on and a logged-in member; each
        // row that drops one of them falls back to the root the version chooses.
        QTest::newRow("lock, same version") << true << QVariant(kVersion) << true << true << true << Root::Gesture;
        QTest::newRow("lock replaces the guide") << false << QVariant() << true << true << true << Root::Gesture;
        QTest::newRow("lock after an update") << true << QVariant(QString("0.9.1")) << true << true << true << Root::Gesture;
        QTest::newRow("pattern, lock off") << true << QVariant(kVersion) << true << false << true << Root::Shell;
        QTest::newRow("lock on, no pattern") << true << QVariant(kVersion) << false << true << true << Root::Shell;
        QTest::newRow("lock on, logged out") << false << QVariant() << true << true << false << Root::Guide;
    }

    void launchRoot()
    {
        QFETCH(bool, versionStored);
        QFETCH(QVariant, version);
        QFETCH(bool, pattern);
        QFETCH(bool, lockOn);
        QFETCH(bool, loggedIn);
        QFETCH(Root, root);

        // defaults.ini is written by hand rather than through UserDefaults so the exact raw text,
        // including the null marker, is what the launch reads.
        if (versionStored) {
            // As the settings class wrote it: a null value is "@Invalid()".
            QVERIFY(QDir().mkpath(AppConfig::shared().dataDir()));
            QFile file(AppConfig::shared().dataDir() + QStringLiteral("/defaults.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // For example the row "after an update" writes the line "version=0.9.1", and "stored
            // empty" writes "version=" with nothing after it.
            file.write("[General]\nversion=" + (version.isNull() ? QByteArray("@Invalid()") : version.toString().toUtf8())
                       + "\n");
        }
        storeLock(pattern, lockOn, loggedIn);

        AppDelegate delegate;
        // The launch must report success, register itself as the shared delegate, show its window
        // as the key window on a white background, and have the root screen appeared.
        QVERIFY(delegate.didFinishLaunchingWithOptions());
        QCOMPARE(AppDelegate::shared(), &delegate);
        AppWindow *window = delegate.window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(AppWindow::keyWindow(), window);
        QCOMPARE(window->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(window->rootViewController()->isAppeared());

        Screen *shown = window->rootViewController();
        switch (root) {
        case Root::Guide:
            QVERIFY(qobject_cast<XSNewfeatController *>(shown));
            break;
        case Root::Shell:
            QVERIFY(qobject_cast<KVTTabBarController *>(shown));
            break;
        case Root::Gesture: {
            auto *gesture = qobject_cast<GestureViewController *>(shown);
            QVERIFY(gesture);
            // At launch the lock screen has type 2 and no fromWhere; a background entry gives the
            // same type with "fromBackGround".
            QCOMPARE(gesture->type(), 2);
            QVERIFY(gesture->fromWhere().isEmpty());
            break;
        }
        }
        // isExist is false exactly when the lock screen is up, so it tracks the lock for later
        // background entries.
        QCOMPARE(delegate.isExist(), root != Root::Gesture);
        // Nothing may be presented over the root at launch, so the chosen root is what the member
        // sees.
        QCOMPARE(window->topPresentedViewController(), shown);
        // Written on every launch.
        QCOMPARE(UserDefaults::stringForKey(QStringLiteral("version")), kVersion);
    }

    void launchStartsTheClients()
    {
        AppDelegate delegate;
        delegate.didFinishLaunchingWithOptions();
        const AppConfig &config = AppConfig::shared();

        const AnalyticsClient::StartOptions analytics = AnalyticsClient::shared()->startOptions();
        // The analytics client starts with the configured app key, 1, a fixed channel text and
        // this build's version, compared as a whole.
        QCOMPARE(analytics, (AnalyticsClient::StartOptions{config.value("clients/appKey"), 1, "APP STORE", kVersion}));

        QCOMPARE(m_push->registrations().size(), 1);
        const PushClient::Registration registration = m_push->registrations().first();
        QCOMPARE(registration.types, PushClient::Badge | PushClient::Sound | PushClient::Alert);
        // Action categories are registered only when the system's product version is 8 or higher;
        // below that the registration carries none.
        if (QVersionNumber::fromString(QSysInfo::productVersion()) >= QVersionNumber(8)) {
            QCOMPARE(registration.categories.size(), 1);
            const PushClient::Category category = registration.categories.first();
            QCOMPARE(category.identifier, QStringLiteral("category1"));
            QCOMPARE(category.actions,
                     (QList<PushClient::Action>{{"action1_identifier", "Accept", true, false, false},
                                                {"action2_identifier", "Reject", false, true, true}}));
        } else {
            QVERIFY(registration.categories.isEmpty());
        }
        // Push client logging stays off.
        QVERIFY(!m_push->isLogEnabled());

        ShareClient *share = ShareClient::shared();
        // Only these three targets are shown, in this order, while the three others must still be
        // configured with their keys.
        QCOMPARE(share->visibleTargets(), (QList<ShareClient::Target>{ShareClient::Email, ShareClient::Sms,
                                                                       ShareClient::CopyLink}));
        for (ShareClient::Target t : {ShareClient::WechatSession, ShareClient::QQ, ShareClient::Sina})
            QVERIFY(share->isConfigured(t));
        QVERIFY(KeyboardManager::shared()->isEnabled());

        // The version check goes out with the launch.
        const auto check = m_service->waitForRequest(QStringLiteral("checkVersion"));
        QVERIFY(check);
        // The check sends this build's version, system "1" and an access_token field, whatever its
        // value.
        QCOMPARE(check->value("version"), kVersion);
        QCOMPARE(check->value("system"), QStringLiteral("1"));
        QVERIFY(check->has("access_token"));

        // Incoming addresses and notifications go to their clients.
        QVERIFY(delegate.openURL(QUrl(config.value("clients/wechatAppId") + "://oauth?code=1")));
        QVERIFY(!delegate.openURL(QUrl("https://example.com/")));
        QFileOpenEvent opened(QUrl(config.value("clients/wechatAppId") + "://pay?ret=0"));
        // A file-open event sent to the application must be accepted, which sendEvent reports as
        // true.
        QVERIFY(QCoreApplication::sendEvent(qApp, &opened));
        delegate.didReceiveRemoteNotification({{"aps", QVariantMap{{"alert", "hi"}}}});
        // The notification is forwarded once to the push client.
        QCOMPARE(m_push->receivedNotifications().size(), 1);
    }

    // With the real client, the failed registration fetches a token with
    // the advertising identifier when none is stored.
    void launchWithoutPushServiceFetchesAToken()
    {
        PushClient::setShared(nullptr);
        // Answer queued before launch; the push registration fails without a push service, and
        // that failure is what sends the token fetch.
        m_service->enqueueEnvelope(QStringLiteral("accesstoken"), QJsonObject{{"access_token", "fresh"}});
        AppDelegate delegate;
        delegate.didFinishLaunchingWithOptions();
        const auto fetch = m_service->waitForRequest(QStringLiteral("accesstoken"));
        QVERIFY(fetch);
        // With no device token the identifier sent as imei is the advertising identifier.
        QCOMPARE(fetch->value("imei"), AdvertisingIdentifier::uuidString());
        // The fetched token lands in the shared user model once the answer is handled, so the test
        // waits for it rather than checking at once.
        QVERIFY(GuiFixture::waitFor([] { return KVTUserModel::sharedUserModel()->access_token() == "fresh"; }));
    }

    void secretsStayOutOfTheLog()
    {
        QTemporaryDir dir;
        // Every secret starts with "SECRET" so a match in the log cannot come from other text.
        const QString ini = dir.filePath("kvt.ini");
        const QStringList secrets = {"SECRETappkey0000000000001", "SECRETwxsecret", "SECRETqqkey", "SECRETwbsecret"};
        {
            // The inner scope destroys the QSettings object, which writes the file before
            // AppConfig reads it.
            QSettings file(ini, QSettings::IniFormat);
            file.setValue("service/base", m_service->baseUrl());
            file.setValue("clients/appKey", secrets.at(0));
            file.setValue("clients/wechatAppId", "wxid");
            file.setValue("clients/wechatAppSecret", secrets.at(1));
            file.setValue("clients/qqAppId", "1234");
            file.setValue("clients/qqAppKey", secrets.at(2));
            file.setValue("clients/weiboAppKey", "5678");
            file.setValue("clients/weiboAppSecret", secrets.at(3));
        }
        // KVT_CONFIG points AppConfig at the temporary file; reload is needed for the change to
        // take effect, and again after it is unset so later tests use the default config.
        qputenv("KVT_CONFIG", ini.toUtf8());
        AppConfig::reload();
        {
            LogCapture log;
            AppDelegate delegate;
            delegate.didFinishLaunchingWithOptions();
            // The app key must still reach the analytics client, so the check below is about
            // logging it, not about dropping it.
            QCOMPARE(AnalyticsClient::shared()->startOptions().appKey, secrets.at(0));
            // The scheme carries the configured app id 1234, so this address is claimed and its
            // handling is logged under capture too.
            QVERIFY(delegate.openURL(QUrl("tencent1234://share")));
            QVERIFY(m_service->waitForRequest(QStringLiteral("checkVersion")));
            GuiFixture::settle();
            // At least one line of a kvt category must be captured, so an empty or broken capture
            // cannot pass the secret checks.
            QVERIFY(!LogCapture::lines().filter("kvt.").isEmpty());
            for (const QString &secret : secrets)
                QVERIFY2(LogCapture::lines().filter(secret).isEmpty(), qPrintable(secret));
        }
        qunsetenv("KVT_CONFIG");
        AppConfig::reload();
    }

    // The token fetch runs only when no access token is stored.
    void pushEntries_data()
    {
        // Rows cover both entry points against null, empty and stored tokens; null and empty both
        // count as no token and fetch.
        QTest::addColumn<bool>("tokenArrived");
        QTest::addColumn<QString>("storedToken");
        QTest::addColumn<bool>("fetches");

        QTest::newRow("token, none stored") << true << QString() << true;
        QTest::newRow("token, empty stored") << true << QString("") << true;
        QTest::newRow("token, one stored") << true << QString("kept") << false;
        QTest::newRow("failure, none stored") << false << QString() << true;
        QTest::newRow("failure, empty stored") << false << QString("") << true;
        QTest::newRow("failure, one stored") << false << QString("kept") << false;
    }

    void pushEntries()
    {
        QFETCH(bool, tokenArrived);
        QFETCH(QString, storedToken);
        QFETCH(bool, fetches);

        KVTUserModel *model = KVTUserModel::sharedUserModel();
        // The device token is cleared and the model saved, so the check after the reload shows
        // what the entry itself wrote to the file.
        model->setAccess_token(storedToken);
        model->setDevice_token(QStringLiteral(""));
        KVTUserModel::saveModel(model);
        m_service->enqueueEnvelope(QStringLiteral("accesstoken"), QJsonObject{{"access_token", "fresh"}});

        // The delegate gets the raw bytes; the fetch and the file are expected to carry their hex
        // text, the same string as passed to fromHex.
        const QByteArray token = QByteArray::fromHex("0a1b2c3d00ff");
        AppDelegate delegate;
        if (tokenArrived)
            delegate.didRegisterForRemoteNotificationsWithDeviceToken(token);
        else
            delegate.didFailToRegisterForRemoteNotificationsWithError(QStringLiteral("no service"));
        // The push client hears of every token, fetch or not.
        QCOMPARE(m_push->deviceToken(), tokenArrived ? token : QByteArray());

        // With no fetch expected, waiting for every answer and settling gives a fetch the chance
        // to be sent before the count is read as 0; the device token must also stay empty.
        if (!fetches) {
            // A fetch would be on its way by now: every request sent is answered first.
            QVERIFY(m_service->waitForAnswers());
            GuiFixture::settle();
            QCOMPARE(m_service->requestCount(QStringLiteral("accesstoken")), 0);
            QCOMPARE(model->device_token(), QStringLiteral(""));
            return;
        }
        const auto fetch = m_service->waitForRequest(QStringLiteral("accesstoken"));
        QVERIFY(fetch);
        // With a token the imei is its hex text; on failure it is the advertising identifier.
        const QString imei = tokenArrived ? QStringLiteral("0a1b2c3d00ff") : AdvertisingIdentifier::uuidString();
        QCOMPARE(fetch->value("imei"), imei);
        QVERIFY(GuiFixture::waitFor([model] { return model->access_token() == "fresh"; }));
        // The hex text reaches the file with the fetched token.
        KVTUserModel::resetSharedForTesting();
        QCOMPARE(KVTUserModel::sharedUserModel()->device_token(), tokenArrived ? imei : QStringLiteral(""));
    }

    // Background entries: count of lock screens and what they cover.
    void backgroundLock_data()
    {
        QTest::addColumn<bool>("lockOn");
        QTest::addColumn<bool>("modalUp");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("lockScreens");

        // Two entries without an unlock still give a single lock screen, and with the lock off no
        // entry gives one.
        QTest::newRow("lock on") << true << false << 1 << 1;
        QTest::newRow("twice without unlock") << true << false << 2 << 1;
        QTest::newRow("over a modal screen") << true << true << 1 << 1;
        QTest::newRow("lock off") << false << false << 2 << 0;
    }

    void backgroundLock()
    {
        QFETCH(bool, lockOn);
        QFETCH(bool, modalUp);
        QFETCH(int, entries);
        QFETCH(int, lockScreens);

        // The stored version makes the root the shell, so the lock screen can only come from the
        // background entries.
        UserDefaults::setString(QStringLiteral("version"), kVersion);
        AppDelegate delegate;
        delegate.didFinishLaunchingWithOptions();
        // Settings are read again on each entry: the lock turned on after launch counts.
        storeLock(true, lockOn, true);
        AppWindow *window = delegate.window();
        Screen *covered = window->rootViewController();
        // A modal screen is presented first, so the lock screen must go on top of it rather than
        // over the root.
        if (modalUp) {
            auto *login = new PlaceholderScreen(QStringLiteral("Login"), QStringLiteral("Login"));
            covered->presentViewController(login);
            covered = login;
        }

        // Each trigger stands for one entry into the background.
        for (int i = 0; i < entries; ++i)
            delegate.backgroundMonitor()->trigger();
        GuiFixture::settle();

        // isExist is false while a lock screen is up and stays true when none came.
        QCOMPARE(delegate.isExist(), lockScreens == 0);
        Screen *top = window->topPresentedViewController();
        if (lockScreens == 0) {
            QCOMPARE(top, covered);
            return;
        }
        // The lock screen is presented by the top screen it covers, with type 2, fromWhere
        // "fromBackGround", and is shown.
        QCOMPARE(top->presentingViewController(), covered);
        QCOMPARE(top->property("type").toInt(), 2);
        QCOMPARE(top->property("fromWhere").toString(), QStringLiteral("fromBackGround"));
        QVERIFY(top->isAppeared());

        // After an unlock the next entry locks again.
        top->dismissViewControllerAnimated(false);
        // The test clears the flag itself after dismissing the lock screen, then one more entry
        // must present a new lock over the same screen and clear the flag again.
        delegate.setIsExist(true);
        GuiFixture::settle();
        delegate.backgroundMonitor()->trigger();
        QCOMPARE(window->topPresentedViewController()->presentingViewController(), covered);
        QVERIFY(!delegate.isExist());
    }

    // The held sheet is closed on every entry, also with a lock screen up.
    void backgroundClosesTheHeldSheet_data()
    {
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("lockUp");
        QTest::newRow("alert panel") << true << false;
        QTest::newRow("plain sheet") << false << false;
        QTest::newRow("plain sheet, lock up") << false << true;
    }

    void backgroundClosesTheHeldSheet()
    {
        QFETCH(bool, panel);
        QFETCH(bool, lockUp);
        AppDelegate delegate;
        delegate.didFinishLaunchingWithOptions();
        // isExist false stands for a lock screen being up, which must not stop the sheet from
        // closing.
        delegate.setIsExist(!lockUp);
        // QPointer turns null if the sheet is deleted, so the check below accepts a sheet that is
        // gone or merely hidden.
        QPointer<QWidget> sheet = panel
            ? static_cast<QWidget *>(new AlertPanel("", "", {"拍照", "从相册选择", "取消"}, nullptr, delegate.window()))
            : new QWidget(delegate.window());
        sheet->show();
        delegate.setAlert(sheet);
        delegate.applicationDidEnterBackground();
        GuiFixture::settle();
        QVERIFY(!sheet || !sheet->isVisible());
        // Still held while it lives.
        QCOMPARE(delegate.alert(), sheet.data());
    }

    // A session ended by the service takes any lock screen with it.
    void sessionEndClearsTheLockFlag()
    {
        // A stored lock makes the launch put the lock screen up, so isExist starts false.
        storeLock(true, true, true);
        AppDelegate delegate;
        delegate.didFinishLaunchingWithOptions();
        QVERIFY(!delegate.isExist());
        // The 401 on myPages ends the session; the token answer is queued for whatever the session
        // manager asks next.
        m_service->enqueue(QStringLiteral("myPages"), FakeService::Answer::raw("{}", "application/json", 401));
        m_service->enqueueEnvelope(QStringLiteral("accesstoken"), QJsonObject{{"access_token", "new"}});
        KVTsessionMangger::sharedManger()->POST(m_service->urlForPath("myPages"), {}, {}, {});
        QVERIFY(GuiFixture::waitFor([] { return KVTsessionMangger::sharedManger()->alert(); }));
        // Clicking the first button of the session manager's alert must set isExist back to true.
        KVTsessionMangger::sharedManger()->alert()->clickButton(0);
        QVERIFY(GuiFixture::waitFor([&delegate] { return delegate.isExist(); }));
    }

    void versionCheck_data()
    {
        QTest::addColumn<FakeService::Answer>("answer");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("versionText");

        using A = FakeService::Answer;
        // isUpdate 0 gives no prompt whatever the type; the label reads "V" followed by the
        // version, so rows with no version text expect "V" alone.
        QTest::newRow("no update") << A::envelope(update(0, 1)) << Form::None << "";
        QTest::newRow("optional") << A::envelope(update(1, 0)) << Form::Optional << "V2.1.0";
        QTest::newRow("forced") << A::envelope(update(1, 1)) << Form::Forced << "V2.1.0";
        QTest::newRow("unknown type is optional") << A::envelope(update(1, 7)) << Form::Optional << "V2.1.0";
        // 4294967297 is 2 to the 32nd plus 1, so cutting it to 32 bits would give 1 and a forced
        // prompt; the row expects the optional one, so the value must not wrap.
        QTest::newRow("type past 32 bits is optional")
            << A::envelope(QJsonObject{{"isUpdate", 1}, {"type", 4294967297.0}}) << Form::Optional << "V";
        // A huge number still counts as a set flag, and the text "1" in the next row counts as 1
        // for both fields.
        QTest::newRow("huge flag") << A::envelope(QJsonObject{{"isUpdate", 1e300}, {"type", 1}}) << Form::Forced << "V";
        QTest::newRow("flags as text")
            << A::envelope(QJsonObject{{"isUpdate", "1"}, {"type", "1"}, {"url", "https://x.example/"}})
            << Form::Forced << "V";
        QTest::newRow("version null")
            << A::envelope(QJsonObject{{"isUpdate", 1}, {"type", 0}, {"version", QJsonValue::Null}})
            << Form::Optional << "V";
        // A refused envelope, non-null data that is null, an error status or a non-JSON body all
        // show no prompt.
        QTest::newRow("refused") << A::envelope(update(1, 1), 3, "busy") << Form::None << "";
        QTest::newRow("data null") << A::envelope(QJsonValue::Null) << Form::None << "";
        QTest::newRow("server error") << A::raw("{}", "application/json", 500) << Form::None << "";
        QTest::newRow("not JSON") << A::raw("<html>", "text/html") << Form::None << "";
    }

    void versionCheck()
    {
        QFETCH(FakeService::Answer, answer);
        QFETCH(Form, form);
        QFETCH(QString, versionText);

        // Same stored version, so the shell is the root and only the check's answer decides what
        // shows.
        UserDefaults::setString(QStringLiteral("version"), kVersion);
        auto delegate = launchWithCheck(answer);
        QVERIFY(m_service->waitForRequest(QStringLiteral("checkVersion")));
        if (form == Form::None) {
            // The answer is in and handled, and shows nothing.
            QVERIFY(m_service->waitForAnswers());
            GuiFixture::settle();
            QVERIFY(!delegate->updateView());
            QVERIFY(!delegate->alpha());
            return;
        }
        QVERIFY(GuiFixture::waitFor([&] { return delegate->updateView(); }));
        KVTUpdateView *view = delegate->updateView();
        QCOMPARE(formOf(view), form);
        QCOMPARE(view->versionLabel->text(), versionText);
        // The prompt is 231 by 325 and centred in window coordinates; for example a 375-wide
        // screen gives x (375 - 231) / 2 = 72.
        QCOMPARE(QRect(view->mapTo(delegate->window(), QPoint()), view->size()),
                 QRect((MainScreen::width() - 231) / 2, (MainScreen::height() - 325) / 2, 231, 325));
        QWidget *alpha = delegate->alpha();
        // The dimming covers the whole window and is shown.
        QCOMPARE(alpha->geometry(), delegate->window()->rect());
        QVERIFY(alpha->isVisible());
        // Black at 0.4 over white.
        QImage dimmed(alpha->size(), QImage::Format_ARGB32);
        dimmed.fill(Qt::white);
        alpha->render(&dimmed, QPoint(), QRegion(), QWidget::RenderFlags());
        // Black at 0.4 over white gives 255 × 0.6 = 153 in each channel, read at a point inside
        // the dimming.
        QCOMPARE(dimmed.pixelColor(5, 5), QColor(153, 153, 153));

        // It stays above screens that come later.
        delegate->window()->topPresentedViewController()->presentViewController(
            new PlaceholderScreen(QStringLiteral("Login"), QStringLiteral("Login")));
        GuiFixture::settle();
        const QPoint centre = view->mapTo(delegate->window(), view->rect().center());
        QWidget *hit = delegate->window()->childAt(centre);
        QVERIFY(hit == view || view->isAncestorOf(hit));
        QCOMPARE(delegate->window()->childAt(5, 5), alpha);
    }

    // The forced prompt takes every key and tap; only its own button ends it.
    void forcedPromptTakesAllInput()
    {
        UserDefaults::setString(QStringLiteral("version"), kVersion);
        auto delegate = launchWithCheck(FakeService::Answer::envelope(update(1, 1)));
        QVERIFY(GuiFixture::waitFor([&] { return delegate->updateView(); }));
        AppWindow *window = delegate->window();
        // A login form comes up beneath the prompt.
        auto *login = new PlaceholderScreen(QStringLiteral("Login"), QStringLiteral("Login"));
        window->topPresentedViewController()->presentViewController(login);
        // The field lives on the login screen beneath the prompt, so every key and tap below must
        // be taken by the prompt instead.
        auto *field = new QLineEdit(login->view());
        field->show();
        GuiFixture::settle();
        field->setFocus();
        // Tab, typing, Escape, a tap on the field and more typing are tried in turn; the field
        // must stay empty and never take focus.
        for (int i = 0; i < 5; ++i)
            GuiFixture::pressKey(window, Qt::Key_Tab);
        GuiFixture::typeAtFocus(window, QStringLiteral("13800138000"));
        GuiFixture::pressKey(window, Qt::Key_Escape);
        GuiFixture::tap(field);
        GuiFixture::typeAtFocus(window, QStringLiteral("1"));
        GuiFixture::settle();
        QCOMPARE(field->text(), QString());
        QVERIFY(field != QApplication::focusWidget());
        QVERIFY(delegate->updateView() && delegate->updateView()->isVisible());
        // Only the single button removes the prompt, and it asks for exit status 0.
        GuiFixture::tap(delegate->updateView()->singleUpdateBtn);
        GuiFixture::settle();
        QVERIFY(!delegate->updateView());
        QCOMPARE(m_exits, QList<int>{0});
    }

    // What each button does with the address and the process.
    void updateButtons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("exits");

        // In the shown rows only http and https addresses are opened; forced prompts exit whatever
        // the address, and optional ones never exit.
        QTest::newRow("optional, later") << 0 << "cancel" << "https://dl.example.com/a" << false << false;
        QTest::newRow("optional, update") << 0 << "confirm" << "https://dl.example.com/a" << true << false;
        QTest::newRow("unknown type, update") << 7 << "confirm" << "http://dl.example.com/a" << true << false;
        QTest::newRow("forced") << 1 << "single" << "https://dl.example.com/a" << true << true;
        QTest::newRow("forced, no address") << 1 << "single" << "" << false << true;
        QTest::newRow("forced, phone address") << 1 << "single" << "tel://4000000000" << false << true;
        QTest::newRow("optional, file address") << 0 << "confirm" << "file:///etc/passwd" << false << false;
        QTest::newRow("optional, script address") << 0 << "confirm" << "javascript:alert(1)" << false << false;
    }

    void updateButtons()
    {
        QFETCH(int, type);
        QFETCH(QString, button);
        QFETCH(QString, url);
        QFETCH(bool, opened);
        QFETCH(bool, exits);

        UserDefaults::setString(QStringLiteral("version"), kVersion);
        auto delegate = launchWithCheck(FakeService::Answer::envelope(update(1, type, url)));
        QVERIFY(GuiFixture::waitFor([&] { return delegate->updateView(); }));
        QPointer<KVTUpdateView> view = delegate->updateView();
        QPointer<QWidget> alpha = delegate->alpha();
        // The address is kept as the answer gave it, even one that will not be opened.
        QCOMPARE(delegate->updateUrl(), url);

        // The dimming takes taps without closing anything.
        GuiFixture::tap(alpha, QPoint(5, 5));
        QVERIFY(view && view->isVisible());

        QPushButton *target = button == "cancel" ? view->cancleBtn : button == "confirm" ? view->confirmBtn
                                                                                         : view->singleUpdateBtn;
        GuiFixture::tap(target);
        GuiFixture::settle();
        // The pointers read null once the prompt and dimming are deleted, so the button must
        // remove both, not only hide them.
        QVERIFY(!view);
        QVERIFY(!alpha);
        QVERIFY(!delegate->updateView());
        QCOMPARE(m_opened, opened ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
        QCOMPARE(m_exits, exits ? QList<int>{0} : QList<int>{});
    }

    void screenshots()
    {
        // Stored version keeps the shell as root beneath the prompt in each shot.
        UserDefaults::setString(QStringLiteral("version"), kVersion);
        const QString notes = QStringLiteral("1. 积分商城新增限时抢购\n2. 会员卡权益页面改版\n3. 修复了若干已知问题，提升了稳定性");
        // One launch per kind, each with its own delegate freed at the end of the loop body; type
        // 0 gives the optional prompt and 1 the forced one.
        for (int type : {0, 1}) {
            QJsonObject data = update(1, type);
            data["content"] = notes;
            auto delegate = launchWithCheck(FakeService::Answer::envelope(data));
            QVERIFY(GuiFixture::waitFor([&] { return delegate->updateView(); }));
            GuiFixture::settle();
            QWidget *window = delegate->window();
            PhoneShots::shoot(window, type == 0 ? "update-optional" : "update-forced");
            // The prompt over the dimmed window: its notes, and the buttons
            // of its kind (an optional update may be put off, a forced not).
            KVTUpdateView *view = delegate->updateView();
            QVERIFY(view);
            PhoneShots::shows(window, view);
            // The notes must reach the prompt's list view unchanged, line breaks included.
            QCOMPARE(view->updateListView->toPlainText(), notes);
            PhoneShots::shows(window, view->updateListView);
            const QList<QPushButton *> shown = type == 0 ? QList<QPushButton *>{view->cancleBtn, view->confirmBtn}
                                                         : QList<QPushButton *>{view->singleUpdateBtn};
            // Every button is checked, so a button of the other kind being shown fails, and only
            // the shown ones are passed to PhoneShots::shows.
            for (QPushButton *button : {view->cancleBtn.data(), view->confirmBtn.data(), view->singleUpdateBtn.data()}) {
                QCOMPARE(button->isVisible(), shown.contains(button));
                if (shown.contains(button))
                    PhoneShots::shows(window, button);
            }
        }
    }
};

// Creates the application object the widgets need and runs every private slot, with each data row
// as its own case.
QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
