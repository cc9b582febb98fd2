/*
 * Tests the login screen, its password typing filter and the login gate against a local fake
 * service that plays the server. Each test builds a fresh GUI fixture and opens the login screen
 * through the loginIn helper, pushed or presented, then fills fields, taps buttons and checks
 * requests, toasts, stored files and the resulting screen stack. Answers must be queued on the
 * fake service before the tap that sends a request, because the service hands them out in order
 * per path. init resets the service and the account session before every test, so no test sees
 * another's queued answers or logged-in member.
 */
#include "account/login/KVTLoginController.h"
#include "account/login/LoginGate.h"
#include "account/login/PasswordTypingFilter.h"
#include "app/KVTNavigationController.h"
#include "app/KVTTabBarController.h"
#include "AccountSession.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "LocalRefusal.h"
#include "platform/ProgressOverlay.h"
#include "platform/AdvertisingIdentifier.h"
#include "platform/AppWindow.h"
#include "platform/FilteredLineEdit.h"
#include "platform/ImageButton.h"
#include "platform/Toast.h"
#include "service/AppConfig.h"
#include "service/KVTMD5.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// A bare screen that only names itself. The outcome tests open the login from it so they can check
// that this screen is back on top after a dismiss or pop.
class KVTAskingController : public KVTBaseViewController
{
public:
    QString pageName() const override { return QStringLiteral("KVTAskingController"); }
};

// Opens a login screen from asking with the two opener flags set first. When presented, it is
// wrapped in its own navigation controller. Otherwise it is pushed, which needs asking to already
// sit in a navigation controller. The fixture is taken only so callers pass it, and is not used.
KVTLoginController *loginIn(const GuiFixture &f, Screen *asking, bool fromMall, bool fromGestureView,
                            bool presented)
{
    auto *login = new KVTLoginController;
    login->setFromMall(fromMall);
    login->setFromGestureView(fromGestureView);
    if (presented)
        asking->presentViewController(new KVTNavigationController(login));
    else
        asking->navigationController()->pushViewController(login);
    Q_UNUSED(f);
    return login;
}

// Member data for a successful login answer. Every value is a string. The tests look for the uid
// "u1001" in the session and in the settings file name.
const QJsonObject kMember{{"uid", "u1001"},       {"userName", "demo"}, {"realName", "张三"},
                          {"mobile", "13800138000"}, {"isVerify", "1"},   {"totalIntegral", "1200"}};
} // namespace

// The shared FakeService listens for the whole run. Its queued answers and recorded requests are
// cleared before each test.
class TestLogin : public QObject
{
    Q_OBJECT

    FakeService m_service;

private Q_SLOTS:
    void initTestCase()
    {
        // The service must be listening before it is made the base address of every service call.
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
    }

    void init()
    {
        m_service.reset();
        // Clears the stored session so each test starts with no member. Judging by the request
        // checked in the success test, it leaves the "stored-token" access token in place.
        AccountSession::reset();
    }

    void typingFilter_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("accepted");
        // Exactly the 16-character limit, used for the rows at and past the limit.
        const QString sixteen(16, QChar('a'));
        QTest::newRow("type a letter") << "abc" << 3 << 0 << "d" << true;
        // 15 + 1 = 16 characters, so it is still accepted. The next row makes 16 + 1 = 17 and is
        // refused.
        QTest::newRow("sixteenth character") << QString(15, 'a') << 15 << 0 << "b" << true;
        QTest::newRow("seventeenth character") << sixteen << 16 << 0 << "b" << false;
        // 18 characters with one deleted still leaves 17, over the limit, yet the edit is
        // accepted. A deletion is not refused for length.
        QTest::newRow("delete from an over-long text") << sixteen + "bc" << 17 << 1 << "" << true;
        QTest::newRow("delete a selection") << sixteen << 0 << 5 << "" << true;
        // 16 − 3 + 3 = 16, within the limit. The row below makes 16 − 1 + 2 = 17 and is refused.
        QTest::newRow("replace a selection, same length") << sixteen << 0 << 3 << "x1@" << true;
        QTest::newRow("replace a selection, too long") << sixteen << 0 << 1 << "xy" << false;
        // A space and an ASCII colon are refused, while the full-width colon is accepted.
        QTest::newRow("blank") << "" << 0 << 0 << " " << false;
        QTest::newRow("ascii colon") << "ab" << 2 << 0 << ":" << false;
        QTest::newRow("full-width colon") << "ab" << 2 << 0 << "：" << true;
        QTest::newRow("paste with one bad character") << "" << 0 << 0 << "abc\\def" << false;
        // Each mark here is allowed, but the paste is 30 characters long, so the length alone
        // refuses it. The 15-character version below is accepted.
        QTest::newRow("paste of allowed marks") << "" << 0 << 0 << "~`@#$%^&*-_=+|?/()<>[]{}\",.;'!" << false;
        QTest::newRow("paste of allowed marks, short") << "" << 0 << 0 << "~`@#$%^&*-_=+|?" << true;
        // Characters outside the allowed set are refused, whatever their length.
        QTest::newRow("emoji") << "" << 0 << 0 << "😀" << false;
        QTest::newRow("chinese") << "" << 0 << 0 << "密码" << false;
    }

    void typingFilter()
    {
        QFETCH(QString, current);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(bool, accepted);
        QCOMPARE(PasswordTypingFilter::shouldChangeCharacters(current, start, length, replacement), accepted);
    }

    // Checks that real key presses and pastes in the widget go through the same filter as the unit
    // rows above.
    void passwordFieldFeedsTheFilterFromEveryEdit()
    {
        GuiFixture f;
        KVTLoginController *login = loginIn(f, f.topScreen(), false, false, false);
        FilteredLineEdit *field = login->passWordTextF;
        f.window()->activateWindow();
        // Key events only reach the field once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(f.window()));

        // The 17th character is dropped, so the text stops at 16.
        GuiFixture::type(field, "abcdefgh12345678X");
        QCOMPARE(field->text(), QString("abcdefgh12345678"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString("abcdefgh1234567"));

        // The pasted text contains a space, so the whole paste is refused and the text is
        // unchanged. The selection survives, which the next paste relies on.
        QGuiApplication::clipboard()->setText("ok ok");
        field->selectAll();
        field->paste();
        QCOMPARE(field->text(), QString("abcdefgh1234567"));
        QGuiApplication::clipboard()->setText("Pa55word!");
        field->paste(); // replaces the selection as a whole
        QCOMPARE(field->text(), QString("Pa55word!"));

        // Only the password field is filtered.
        GuiFixture::type(login->phoneTextF, "a b:c");
        QCOMPARE(login->phoneTextF->text(), QString("a b:c"));
    }

    // One row per check, in the order the checks run. An empty mobile is reported before an empty
    // password. A malformed mobile is reported before a weak password: the "bad mobile" row would
    // fail both checks.
    void checksRunInOrderAndSendNothing_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing") << "" << "" << "请输入登录名！";
        QTest::newRow("no mobile") << "" << "abc12345" << "请输入登录名！";
        QTest::newRow("no password") << "13800138000" << "" << "请输入登录密码！";
        // An 11-digit number that starts with 12 is refused, as are 10 digits and a trailing
        // blank.
        QTest::newRow("bad mobile before weak password") << "12800138000" << "a" << "登录名格式不正确！";
        QTest::newRow("short number") << "1380013800" << "abc12345" << "登录名格式不正确！";
        QTest::newRow("blank after number") << "13800138000 " << "abc12345" << "登录名格式不正确！";
        // Letters alone are refused, and so is a mixed password that is too short. "demo1234" in
        // the success test passes.
        QTest::newRow("one kind only") << "13800138000" << "abcdefgh" << "密码格式不正确！";
        QTest::newRow("too short") << "13800138000" << "ab1!" << "密码格式不正确！";
    }

    void checksRunInOrderAndSendNothing()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, password);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTLoginController *login = loginIn(f, f.topScreen(), false, false, false);
        login->phoneTextF->setText(mobile);
        login->passWordTextF->setText(password);
        // The helper receives the service, the screen, the button, the expected toast and the
        // "login" path that must stay untouched.
        LocalRefusal::check(m_service, login, login->loginBtn, toast, "login");
        // A local refusal never shows the progress overlay.
        QVERIFY(!login->progressOverlay());
    }

    void successStoresSessionAndMemberButNoPassword()
    {
        // The answer is queued before the screen exists, so the tap below finds it.
        m_service.enqueueEnvelope("login", kMember);
        GuiFixture f;
        KVTLoginController *login = loginIn(f, f.topScreen(), false, false, false);
        // Guarded pointer: it turns null once the old tab shell is deleted.
        QPointer<Screen> oldShell = f.shell();
        login->phoneTextF->setText("13800138000");
        login->passWordTextF->setText("demo1234");
        GuiFixture::tap(login->loginBtn);
        const auto request = m_service.waitForRequest("login");
        QVERIFY(request);
        // Exactly these three fields are sent; no other field rides along.
        QCOMPARE(request->keys(), QStringList({"access_token", "mobile", "password"}));
        QCOMPARE(request->value("mobile"), QString("13800138000"));
        // The password travels only as its MD5 hash, never as typed text.
        QCOMPARE(request->value("password"), KVTMD5::md5("demo1234"));
        QCOMPARE(request->value("access_token"), QString("stored-token"));

        QVERIFY(GuiFixture::waitFor([&] { return KVTUserModel::sharedUserModel()->uid() == "u1001"; }));
        // Dropping the in-memory model and reading it back proves that the uid was written to
        // disk, not just set in memory.
        KVTUserModel::resetSharedForTesting();
        QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QString("u1001"));
        const auto setting = KVTSetting::userSettingWithUid("u1001");
        QCOMPARE(setting->user().mobile, QString("13800138000"));
        QCOMPARE(setting->user().realName, QString("张三"));
        // The member's settings file is named by the uid in the documents folder. It must hold
        // neither the password nor its hash.
        QFile file(QDir(AppConfig::shared().documentsDir()).filePath("u1001"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(!stored.contains("demo1234"));
        QVERIFY(!stored.contains(KVTMD5::md5("demo1234").toUtf8()));

        // Neither flag: a fresh tab shell replaces everything.
        GuiFixture::settle();
        QVERIFY(!oldShell);
        QVERIFY(f.shell());
        // The top presented controller being the root means nothing is left presented over the new
        // shell.
        QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
    }

    // "dismiss" means the login closes and the asking screen is on top again in the same shell.
    // "shell" means a new tab shell replaces the old one. "pop" means the login is popped. A
    // success with both flags set dismisses, but a cancel with both flags builds a new shell.
    void outcomes_data()
    {
        QTest::addColumn<bool>("fromMall");
        QTest::addColumn<bool>("fromGestureView");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("gate, success") << true << false << true << "dismiss";
        QTest::newRow("gate, cancel") << true << false << false << "dismiss";
        QTest::newRow("gesture, success") << false << true << true << "shell";
        QTest::newRow("gesture, cancel") << false << true << false << "shell";
        QTest::newRow("plain, success") << false << false << true << "shell";
        QTest::newRow("plain, cancel") << false << false << false << "pop";
        QTest::newRow("both, success") << true << true << true << "dismiss";
        QTest::newRow("both, cancel") << true << true << false << "shell";
    }

    void outcomes()
    {
        QFETCH(bool, fromMall);
        QFETCH(bool, fromGestureView);
        QFETCH(bool, success);
        QFETCH(QString, outcome);
        // Queued for every row, though the cancel rows never send it.
        m_service.enqueueEnvelope("login", kMember);
        GuiFixture f;
        auto *asking = new KVTAskingController;
        f.topScreen()->navigationController()->pushViewController(asking);
        QPointer<Screen> oldShell = f.shell();
        // The gate presents; the other openers push.
        KVTLoginController *login = loginIn(f, asking, fromMall, fromGestureView, fromMall);
        // In every outcome the login screen is deleted. The wait below ends only when this pointer
        // turns null.
        QPointer<KVTLoginController> alive = login;
        if (success) {
            login->phoneTextF->setText("13800138000");
            login->passWordTextF->setText("demo1234");
            GuiFixture::tap(login->loginBtn);
            QVERIFY(m_service.waitForRequest("login"));
        } else {
            GuiFixture::tap(login->cancleBtn);
        }
        // Settling inside the wait lets the close animations and deferred deletes run.
        QVERIFY(GuiFixture::waitFor([&] {
            GuiFixture::settle();
            return !alive;
        }));
        if (outcome == "shell") {
            QVERIFY(!oldShell);
            QVERIFY(f.shell());
        } else {
            // The old shell is still the shell, and the asking screen is again on top and has
            // appeared.
            QCOMPARE(f.shell(), oldShell.data());
            QCOMPARE(f.topScreen(), asking);
            QVERIFY(asking->isAppeared());
        }
    }

    void refusalAndTransportFailure_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        // A refusal that carries errorMessage shows that text. Without a message, with a 500
        // status, or with an unreadable body, the generic network toast is shown.
        QTest::newRow("refused") << QByteArray(R"({"errorCode":3,"errorMessage":"密码错误"})") << 200 << "密码错误";
        QTest::newRow("refused without message") << QByteArray(R"({"errorCode":3})") << 200 << "呀！网络开小差了~";
        QTest::newRow("server error") << QByteArray("oops") << 500 << "呀！网络开小差了~";
        // A success that names no member is as unusable as an unreadable answer.
        QTest::newRow("success without uid") << QByteArray(R"({"errorCode":0,"data":{"mobile":"13800138000"}})") << 200
                                             << "呀！网络开小差了~";
        // A null, blank or boolean uid is treated like a missing one, as is an answer with no data
        // at all.
        QTest::newRow("success with null uid") << QByteArray(R"({"errorCode":0,"data":{"uid":null}})") << 200
                                               << "呀！网络开小差了~";
        QTest::newRow("success with empty uid") << QByteArray(R"({"errorCode":0,"data":{"uid":" "}})") << 200
                                                << "呀！网络开小差了~";
        QTest::newRow("success with uid true") << QByteArray(R"({"errorCode":0,"data":{"uid":true}})") << 200
                                               << "呀！网络开小差了~";
        QTest::newRow("success without data") << QByteArray(R"({"errorCode":0})") << 200 << "呀！网络开小差了~";
    }

    void refusalAndTransportFailure()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, toast);
        // Raw answers let each row control the exact body and the HTTP status.
        m_service.enqueue("login", FakeService::Answer::raw(body, "application/json", status));
        GuiFixture f;
        KVTLoginController *login = loginIn(f, f.topScreen(), false, false, false);
        login->phoneTextF->setText("13800138000");
        login->passWordTextF->setText("demo1234");
        GuiFixture::tap(login->loginBtn);
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(login->view()) == toast; }));
        // After any failure the overlay is gone, no member is logged in, the typed password is
        // kept, and the screen stays on top.
        QVERIFY(!login->progressOverlay());
        QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QString(""));
        QCOMPARE(login->passWordTextF->text(), QString("demo1234"));
        GuiFixture::settle();
        QCOMPARE(f.topScreen(), login);
    }

    // While the login is out its overlay takes every key: not even a key
    // sent to the button itself sends a second login.
    void keysUnderTheOverlaySendNoSecondLogin()
    {
        // The answer is held back 400 ms, so the overlay is still up while the keys below are
        // sent.
        m_service.enqueue("login", FakeService::Answer::envelope(kMember).after(400));
        GuiFixture f;
        KVTLoginController *login = loginIn(f, f.topScreen(), false, false, false);
        GuiFixture::settle();
        login->phoneTextF->setText("13800138000");
        login->passWordTextF->setText("demo1234");
        GuiFixture::tap(login->loginBtn);
        // Once the request has arrived, the overlay must already be shown.
        QVERIFY(m_service.waitForRequest("login"));
        QVERIFY(login->progressOverlay() && login->progressOverlay()->isVisible());
        // Space and Return go to the window, and Space also goes straight to the button. None of
        // them may send a second login.
        GuiFixture::pressKey(f.window(), Qt::Key_Space);
        GuiFixture::pressKey(f.window(), Qt::Key_Return);
        QTest::keyClick(login->loginBtn, Qt::Key_Space);
        for (int i = 0; i < 4; ++i)
            GuiFixture::pressKey(f.window(), Qt::Key_Tab);
        // Four Tabs could move focus into a field. The typed "9" must still reach neither field.
        GuiFixture::typeAtFocus(f.window(), "9");
        QCOMPARE(login->passWordTextF->text(), QString("demo1234"));
        QCOMPARE(login->phoneTextF->text(), QString("13800138000"));
        // The answer logs the member in, which closes (and deletes) the screen.
        QPointer<KVTLoginController> alive(login);
        // Either the screen is gone or its overlay is, whichever the answer brings first.
        QVERIFY(GuiFixture::waitFor([&] { return !alive || !alive->progressOverlay(); }));
        GuiFixture::settle();
        QCOMPARE(m_service.requestCount("login"), 1);
    }

    void doubleClickLogsInOnceAndTapsNothingBehind()
    {
        m_service.enqueueEnvelope("login", kMember);
        GuiFixture f;
        KVTLoginController *login = loginIn(f, f.topScreen(), false, false, false);
        QPointer<KVTLoginController> alive(login);
        login->phoneTextF->setText("13800138000");
        login->passWordTextF->setText("demo1234");
        // The button's centre in window coordinates, so both clicks land where the button was.
        const QPoint at = login->loginBtn->mapTo(f.window(), login->loginBtn->rect().center());
        GuiFixture::doubleClickAt(f.window(), at);
        QVERIFY(GuiFixture::waitFor([&] {
            GuiFixture::settle();
            return !alive;
        }));
        // Whatever the new home page has there was not opened.
        GuiFixture::waitForInEventLoop([] { return false; }, 400);
        QCOMPARE(m_service.requestCount("login"), 1);
        QVERIFY(f.topScreen()->navigationController());
        // Only the home page is in the stack, and nothing is presented over the root.
        QCOMPARE(f.topScreen()->navigationController()->viewControllers().size(), 1);
        QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
    }

    // Each tap on the eye button flips the echo mode, and two taps bring back the masked form.
    void showPassword()
    {
        GuiFixture f;
        KVTLoginController *login = loginIn(f, f.topScreen(), false, false, false);
        QCOMPARE(login->passWordTextF->echoMode(), QLineEdit::Password);
        GuiFixture::tap(login->isOpenBtn);
        QVERIFY(login->isOpenPwd());
        QCOMPARE(login->passWordTextF->echoMode(), QLineEdit::Normal);
        GuiFixture::tap(login->isOpenBtn);
        QCOMPARE(login->passWordTextF->echoMode(), QLineEdit::Password);
    }

    void gatePresentsLoginAndDoesNotAct()
    {
        GuiFixture f;
        Screen *asking = f.topScreen();
        // With no uid the gate refuses and presents the login itself, marked as opened from the
        // mall and not from the gesture view.
        KVTUserModel::sharedUserModel()->setUid("");
        QVERIFY(!LoginGate::passes(asking));
        auto *nav = qobject_cast<KVTNavigationController *>(f.window()->topPresentedViewController());
        QVERIFY(nav);
        auto *login = qobject_cast<KVTLoginController *>(nav->topViewController());
        QVERIFY(login);
        QVERIFY(login->fromMall());
        QVERIFY(!login->fromGestureView());

        // After the login is dismissed and a uid is set, the gate passes and presents nothing.
        login->dismissViewControllerAnimated(true);
        KVTUserModel::sharedUserModel()->setUid("u1");
        QVERIFY(LoginGate::passes(asking));
        QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
    }

    // A fetch happens only with no stored token and a device token that is empty but not null. A
    // null QString() device token does not fetch, and neither does a known one.
    void tokenFetchOnAppearing_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("fetches");
        QTest::newRow("token stored") << "tok" << "" << false;
        QTest::newRow("no token, device token empty") << "" << "" << true;
        QTest::newRow("no token, device token missing") << "" << QString() << false;
        QTest::newRow("no token, device token known") << "" << "abc" << false;
    }

    void tokenFetchOnAppearing()
    {
        QFETCH(QString, token);
        QFETCH(QString, device);
        QFETCH(bool, fetches);
        // The token and device token are set before the fixture is built, because the home tab
        // reads them when it appears.
        AccountSession::reset(token, device);
        KVTUserModel::sharedUserModel()->setDevice_token(device);
        // The home tab under the fixture follows the same rule when it appears
        // (its fetch is refused, so the token stays missing); it is awaited
        // first so that only the login screen's fetch is left to see.
        const int homeFetches = m_service.requestCount("accesstoken") + (fetches ? 1 : 0);
        // Waits for the home tab's fetch, when the row expects one, and then consumes every
        // recorded request, so the next wait can only see the login screen's fetch.
        GuiFixture f;
        QVERIFY(GuiFixture::waitFor([&] { return m_service.requestCount("accesstoken") >= homeFetches; }));
        for (int i = m_service.requestsFor("accesstoken").size(); i > 0; --i)
            m_service.waitForRequest("accesstoken", 0);
        // Queued only after the home tab's fetch has been answered, so this answer goes to the
        // login screen.
        m_service.enqueueEnvelope("accesstoken", QJsonObject{{"access_token", "fresh"}});
        loginIn(f, f.topScreen(), false, false, false);
        // When no fetch is expected, 300 ms is enough to show that none arrives. A fetch that is
        // expected gets 5 s.
        const auto request = m_service.waitForRequest("accesstoken", fetches ? 5000 : 300);
        QCOMPARE(bool(request), fetches);
        // The fetch sends the advertising identifier as its imei.
        if (request)
            QCOMPARE(request->value("imei"), AdvertisingIdentifier::uuidString());
    }
};

// The application object that QTEST_MAIN creates is needed for the widgets, clipboard and event
// loop used above.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
