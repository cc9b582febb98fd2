/*
 * Tests the login-password confirmation screen and the change-login-password screen against a
 * local FakeService. Each test builds a GuiFixture window and opens the confirmation in one of two
 * ways: pushed above a KVTSettingsStandIn, or presented inside its own NavigationContainer. It
 * then fills fields, taps buttons and waits on the requests the fake service records, on toasts,
 * and on which screen ends on top. init resets the service and the AccountSession and stores
 * member "10001" with a mobile and no gesture, so every test starts logged in. Answers are queued
 * before the tap that sends the request.
 */
#include "account/login/KVTLoginController.h"
#include "account/password/KVTChangeLoginPassWordController.h"
#include "account/password/KVTConfirmPasswordController.h"
#include "AccountSession.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "LocalRefusal.h"
#include "platform/AppWindow.h"
#include "platform/DelayedStep.h"
#include "platform/FilteredLineEdit.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTMD5.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// Bare screen pushed beneath the confirmation, so tests can check that it is back on top after the
// confirmation leaves.
class KVTSettingsStandIn : public KVTBaseViewController
{
public:
    QString pageName() const override { return QStringLiteral("KVTSettingsStandIn"); }
};

// Sets and saves the shared user model's uid, then writes that uid's setting with the user record,
// gesture password and lock flag. With the defaults it stores an empty gesture and the lock off.
void storeMember(const QString &uid, const QString &mobile, const QString &gesture = QString(), bool lockOn = false)
{
    KVTUserModel::sharedUserModel()->setUid(uid);
    KVTUserModel::saveModel(KVTUserModel::sharedUserModel());
    auto setting = KVTSetting::userSettingWithUid(uid);
    KVTUser user;
    user.uid = uid;
    user.mobile = mobile;
    setting->setUser(user);
    setting->setGesturePassword(gesture);
    setting->setIsOpenGesture(lockOn);
    setting->save();
}
} // namespace

// m_service lives for the whole run and is cleared in init, so each test's queued answers and
// recorded requests start empty.
class TestConfirmPassword : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Pushed above a stand-in of the screen that opened it, or presented in
    // a plain container.
    KVTConfirmPasswordController *open(GuiFixture &f, const QString &from, const QString &fromWhere,
                                       bool isChangeGesture, Screen **opener = nullptr)
    {
        // Properties are set on the instantiated screen before it is pushed or presented.
        Screen *screen = Storyboard::instantiate("Login", "ConfirmPassword");
        auto *confirm = qobject_cast<KVTConfirmPasswordController *>(screen);
        screen->setProperty("from", from);
        // With an empty fromWhere the property is left unset, which is what the presented row of
        // routing uses.
        if (!fromWhere.isEmpty())
            screen->setProperty("fromWhere", fromWhere);
        screen->setProperty("isChangeGesture", isChangeGesture);
        if (from == "present") {
            f.topScreen()->presentViewController(new NavigationContainer(screen), false);
        } else {
            auto *settings = new KVTSettingsStandIn;
            f.topScreen()->navigationController()->pushViewController(settings, false);
            settings->navigationController()->pushViewController(screen, false);
            // Filled only in the pushed branch; for "present" the caller's value, null by default,
            // is left as it is.
            if (opener)
                *opener = settings;
        }
        return confirm;
    }

    // Pushed on its own.
    static KVTChangeLoginPassWordController *openChange(GuiFixture &f)
    {
        auto *change = new KVTChangeLoginPassWordController;
        f.topScreen()->navigationController()->pushViewController(change, false);
        return change;
    }

    // Pushed on its own, both fields filled.
    static KVTChangeLoginPassWordController *openChange(GuiFixture &f, const QString &password, const QString &repeat)
    {
        KVTChangeLoginPassWordController *change = openChange(f);
        change->passWordTextF->setText(password);
        change->confirmPasswordTextF->setText(repeat);
        return change;
    }

    void confirm(KVTConfirmPasswordController *screen)
    {
        // An empty envelope is the success answer. It is queued before the tap so it is waiting
        // when checkPassword arrives.
        m_service.enqueueEnvelope("checkPassword", QJsonObject{});
        screen->passwordTextF->setText("demo1234");
        GuiFixture::tap(screen->confirmBtn);
    }

    // Reached through the confirmation pushed above the settings stand-in,
    // which *opener gets; null when it does not come.
    KVTChangeLoginPassWordController *changeThroughConfirmation(GuiFixture &f, Screen **opener = nullptr)
    {
        confirm(open(f, "push", "changeLoginPassword", false, opener));
        // Returns null when the change screen never reaches the top within the fixture's wait.
        if (!GuiFixture::waitFor([&] { return qobject_cast<KVTChangeLoginPassWordController *>(f.topScreen()); }))
            return nullptr;
        return qobject_cast<KVTChangeLoginPassWordController *>(f.topScreen());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // useAsServiceBase points the app's requests at this local server, and the delay override
        // shortens DelayedStep waits for every test.
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
        DelayedStep::setDelayOverrideForTesting(100);
    }

    void init()
    {
        m_service.reset();
        AccountSession::reset("stored-token", "dev-token");
        storeMember("10001", "13800138000");
    }

    void emptyPasswordSendsNothing()
    {
        GuiFixture f;
        auto *screen = open(f, "push", "changeLoginPassword", false);
        // Tapping confirm with the field empty must show the toast and send no checkPassword
        // request.
        LocalRefusal::check(m_service, screen, screen->confirmBtn, QString("请填写密码！"), "checkPassword");
    }

    // Two halves on separate fixtures. First, an error envelope with code 1 shows its message and
    // the screen stays. Second, an HTTP 500 plain-text answer shows no toast and the screen also
    // stays.
    void refusalAndSilentTransportFailure()
    {
        GuiFixture f;
        auto *screen = open(f, "push", "changeLoginPassword", false);
        m_service.enqueue("checkPassword", FakeService::Answer::envelope(QJsonValue::Null, 1, "密码错误"));
        screen->passwordTextF->setText("wrong123");
        GuiFixture::tap(screen->confirmBtn);
        const auto request = m_service.waitForRequest("checkPassword");
        QVERIFY(request);
        // Exactly three keys are sent: the password as an MD5 of the typed text, and the userId
        // from the member stored by init.
        QCOMPARE(request->keys(), QStringList({"access_token", "password", "userId"}));
        QCOMPARE(request->value("password"), KVTMD5::md5("wrong123"));
        QCOMPARE(request->value("userId"), QString("10001"));
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == "密码错误"; }));
        QCOMPARE(f.topScreen(), screen);

        GuiFixture g;
        auto *again = open(g, "push", "changeLoginPassword", false);
        m_service.enqueue("checkPassword", FakeService::Answer::raw("down", "text/plain", 500));
        again->passwordTextF->setText("demo1234");
        GuiFixture::tap(again->confirmBtn);
        QVERIFY(m_service.waitForRequest("checkPassword"));
        // The overlay clears once the failed request ends. settle then gives any late toast time
        // to appear before the test asserts there is none.
        QVERIFY(GuiFixture::waitFor([&] { return !again->progressOverlay(); }));
        GuiFixture::settle();
        QCOMPARE(Toast::currentText(again->view()), QString());
        QCOMPARE(g.topScreen(), again);
    }

    void routing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("fromWhere");
        QTest::addColumn<bool>("isChangeGesture");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("lockOn");
        // What follows: "gesture" (a new gesture screen presented),
        // "change" (the change screen pushed) or "off" (lock switched off).
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("popped");
        // Presented from the unlock screen, a new gesture screen follows and the confirmation
        // stays alive underneath.
        QTest::newRow("unlock screen, forgotten gesture") << "present" << "" << false << "1235" << true << "gesture" << false;
        QTest::newRow("account page, login password") << "push" << "changeLoginPassword" << false << "" << false << "change" << false;
        // Every changeGesturePassword row removes the confirmation. With no stored gesture, a new
        // gesture screen follows even when isChangeGesture is false.
        QTest::newRow("change gesture, none stored") << "push" << "changeGesturePassword" << true << "" << false << "gesture" << true;
        QTest::newRow("lock switch, none stored") << "push" << "changeGesturePassword" << false << "" << false << "gesture" << true;
        QTest::newRow("lock switch, gesture, lock off") << "push" << "changeGesturePassword" << false << "1235" << false << "off" << true;
        QTest::newRow("lock switch, gesture, lock on") << "push" << "changeGesturePassword" << false << "1235" << true << "off" << true;
        QTest::newRow("change gesture, lock off") << "push" << "changeGesturePassword" << true << "1235" << false << "gesture" << true;
        QTest::newRow("change gesture, lock on") << "push" << "changeGesturePassword" << true << "1235" << true << "gesture" << true;
    }

    void routing()
    {
        QFETCH(QString, from);
        QFETCH(QString, fromWhere);
        QFETCH(bool, isChangeGesture);
        QFETCH(QString, gesture);
        QFETCH(bool, lockOn);
        QFETCH(QString, outcome);
        QFETCH(bool, popped);
        // An empty column is stored as a null QString.
        storeMember("10001", "13800138000", gesture.isEmpty() ? QString() : gesture, lockOn);
        GuiFixture f;
        Screen *opener = nullptr;
        auto *screen = open(f, from, fromWhere, isChangeGesture, &opener);
        // A QPointer nulls itself when the confirmation is deleted, which is how popped is
        // detected.
        QPointer<KVTConfirmPasswordController> alive = screen;
        // Remembered so the wait below can recognise a newly presented screen.
        Screen *presentedBefore = f.window()->topPresentedViewController();
        confirm(screen);
        QVERIFY(m_service.waitForRequest("checkPassword"));
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == "验证成功"; }));

        if (outcome == "gesture") {
            QVERIFY(GuiFixture::waitFor([&] { return f.window()->topPresentedViewController() != presentedBefore; }));
            Screen *g = f.window()->topPresentedViewController();
            QCOMPARE(g->property("type").toInt(), 1);
            QCOMPARE(g->property("fromWhere").toString(), QString("setting"));
            // fromConfirm is true only when the confirmation itself was presented, i.e. in the
            // "present" row.
            QCOMPARE(g->property("fromConfirm").toBool(), from == "present");
            QCOMPARE(g->property("modalPresentationStyle").toString(), QString("pageSheet"));
            QVERIFY(g->hidesBottomBarWhenPushed());
        } else if (outcome == "change") {
            QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTChangeLoginPassWordController *>(f.topScreen()); }));
            QVERIFY(f.topScreen()->hidesBottomBarWhenPushed());
        }
        if (popped) {
            // settle runs inside each poll so the deferred deletion of the popped confirmation can
            // happen before the pointer is read.
            QVERIFY(GuiFixture::waitFor([&] {
                GuiFixture::settle();
                return !alive;
            }));
            if (outcome == "off")
                QCOMPARE(f.topScreen(), opener);
        } else {
            GuiFixture::settle();
            QVERIFY(alive);
        }
        // The setting is reread from storage for uid "10001", so this checks what was saved, not
        // in-memory state.
        const auto setting = KVTSetting::userSettingWithUid("10001");
        if (outcome == "off") {
            QVERIFY(setting->gesturePassword().isEmpty());
            QVERIFY(!setting->isOpenGesture());
            // Switching the lock off leaves nothing presented above the root.
            QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
        } else {
            // Other outcomes keep the stored gesture and lock flag exactly as the row set them.
            QCOMPARE(setting->gesturePassword(), gesture.isEmpty() ? QString() : gesture);
            QCOMPARE(setting->isOpenGesture(), lockOn);
        }
    }

    void leavingBeforeTheRoutingCancelsIt()
    {
        DelayedStep::setDelayOverrideForTesting(300);
        GuiFixture f;
        auto *screen = open(f, "push", "changeLoginPassword", false);
        Screen *opener = screen->navigationController()->viewControllers().at(
            screen->navigationController()->viewControllers().size() - 2);
        confirm(screen);
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == "验证成功"; }));
        screen->navigationController()->popViewControllerAnimated(false);
        GuiFixture::waitForInEventLoop([] { return false; }, 500);
        QCOMPARE(f.topScreen(), opener);
        DelayedStep::setDelayOverrideForTesting(100);
    }

    // backBtn pops the confirmation when it was pushed and dismisses its container when it was
    // presented. Both halves share one fixture.
    void backPopsOrDismisses()
    {
        GuiFixture f;
        Screen *opener = nullptr;
        auto *pushed = open(f, "push", "changeLoginPassword", false, &opener);
        pushed->backBtn();
        GuiFixture::settle();
        QCOMPARE(f.topScreen(), opener);

        auto *presented = open(f, "present", "", false);
        QVERIFY(f.window()->topPresentedViewController() != f.window()->rootViewController());
        presented->backBtn();
        GuiFixture::settle();
        QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
    }

    void changeChecksRunInOrderAndSendNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing") << "" << "" << "请输入登录密码";
        QTest::newRow("no repetition") << "abc12345" << "" << "请确认登录密码";
        QTest::newRow("equal but weak") << "abcdefgh" << "abcdefgh" << "密码格式不正确！";
        QTest::newRow("differ") << "abc12345" << "abc1234" << "两次密码不一致";
    }

    void changeChecksRunInOrderAndSendNothing()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, toast);
        GuiFixture f;
        auto *change = openChange(f, password, repeat);
        // Each row must show its toast on tapping next and send no resetpwd request.
        LocalRefusal::check(m_service, change, change->nextBtn, toast, "resetpwd");
    }

    void repetitionHasNoTypingRuleOfItsOwn()
    {
        GuiFixture f;
        auto *change = openChange(f);
        // The window is activated and waited on because GuiFixture::type sends key events, which
        // need the focused window.
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        // The password field keeps 16 characters: the 17th, "X", is dropped. The repetition field
        // keeps all 19 typed characters, space included.
        GuiFixture::type(change->passWordTextF, "abcdefgh12345678X");
        QCOMPARE(change->passWordTextF->text(), QString("abcdefgh12345678"));
        GuiFixture::type(change->confirmPasswordTextF, "abcdefgh12345678X y");
        QCOMPARE(change->confirmPasswordTextF->text(), QString("abcdefgh12345678X y"));

        // The confirmation's field takes the login screen's rule.
        auto *confirm = open(f, "push", "changeLoginPassword", false);
        // The confirmation's field drops the space and colon and then stops at 16 characters,
        // leaving "abcdefgh12345678".
        GuiFixture::type(confirm->passwordTextF, "abc d:efgh12345678XY");
        QCOMPARE(confirm->passwordTextF->text(), QString("abcdefgh12345678"));
    }

    void changeWithoutMobileIsRefusedLocally()
    {
        // The member is stored with an empty mobile; tapping next must show some toast and send no
        // resetpwd.
        storeMember("10001", "");
        GuiFixture f;
        auto *change = openChange(f, "abc12345", "abc12345");
        GuiFixture::tap(change->nextBtn);
        QVERIFY(!Toast::currentText(change->view()).isEmpty());
        QCOMPARE(m_service.requestCountOnceAnswered("resetpwd"), 0);
    }

    void changeEndsLoggedOutOnTheLoginScreen()
    {
        // Answers are queued in the order the flow sends requests: reset, then logout, then a
        // fresh access token.
        m_service.enqueueEnvelope("resetpwd", QJsonObject{});
        m_service.enqueueEnvelope("logout", QJsonObject{});
        m_service.enqueueEnvelope("accesstoken", QJsonObject{{"access_token", "fresh-token"}});
        GuiFixture f;
        auto *change = changeThroughConfirmation(f);
        QVERIFY(change);
        change->passWordTextF->setText("new12345");
        change->confirmPasswordTextF->setText("new12345");
        GuiFixture::tap(change->nextBtn);

        const auto reset = m_service.waitForRequest("resetpwd");
        QVERIFY(reset);
        // Both password fields are sent as MD5 digests, along with the mobile stored for the
        // member.
        QCOMPARE(reset->keys(), QStringList({"access_token", "mobile", "password", "repeatPassword"}));
        QCOMPARE(reset->value("mobile"), QString("13800138000"));
        QCOMPARE(reset->value("password"), KVTMD5::md5("new12345"));
        QCOMPARE(reset->value("repeatPassword"), KVTMD5::md5("new12345"));
        const auto logout = m_service.waitForRequest("logout");
        QVERIFY(logout);
        QCOMPARE(logout->value("uid"), QString("10001"));
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(change->view()) == "修改成功"; }));
        // A successful change clears the shared model's uid after the logout request carries
        // "10001".
        QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QString(""));

        QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTLoginController *>(f.topScreen()); }));
        auto *login = qobject_cast<KVTLoginController *>(f.topScreen());
        QVERIFY(login->fromGestureView());
        QVERIFY(login->hidesBottomBarWhenPushed());
        const auto token = m_service.waitForRequest("accesstoken");
        QVERIFY(token);
        // The token request sends the device token given to AccountSession::reset as imei, and the
        // answer's token becomes the shared model's access_token.
        QCOMPARE(token->value("imei"), QString("dev-token"));
        QVERIFY(GuiFixture::waitFor([] { return KVTUserModel::sharedUserModel()->access_token() == "fresh-token"; }));

        // Saved: the logout survives a restart; the settings stay.
        KVTUserModel::resetSharedForTesting();
        // Reloading the shared model from storage still gives an empty uid, while the per-uid
        // setting keeps its mobile.
        QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QString(""));
        QCOMPARE(KVTSetting::userSettingWithUid("10001")->user().mobile, QString("13800138000"));
    }

    void refusedChangeStaysLoggedIn_data()
    {
        // A 200 answer with errorCode 1 shows its errorMessage. A 500 plain "down" answer shows no
        // toast.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << QByteArray(R"({"errorCode":1,"errorMessage":"新密码不能与旧密码相同"})") << 200
                                 << "新密码不能与旧密码相同";
        QTest::newRow("transport failure, silent") << QByteArray("down") << 500 << "";
    }

    void refusedChangeStaysLoggedIn()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, toast);
        m_service.enqueue("resetpwd", FakeService::Answer::raw(body, "application/json", status));
        GuiFixture f;
        auto *change = openChange(f, "new12345", "new12345");
        GuiFixture::tap(change->nextBtn);
        QVERIFY(m_service.waitForRequest("resetpwd"));
        QVERIFY(GuiFixture::waitFor([&] { return !change->progressOverlay(); }));
        GuiFixture::settle();
        QCOMPARE(Toast::currentText(change->view()), toast);
        // In both rows no logout is sent and the uid stays "10001".
        QCOMPARE(m_service.requestCountOnceAnswered("logout"), 0);
        QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QString("10001"));
    }

    void backItemSkipsTheConfirmation()
    {
        GuiFixture f;
        Screen *opener = nullptr;
        auto *change = changeThroughConfirmation(f, &opener);
        QVERIFY(change);
        auto *back = qobject_cast<QAbstractButton *>(change->leftBarItem());
        QVERIFY(back);
        GuiFixture::tap(back);
        GuiFixture::settle();
        QCOMPARE(f.topScreen(), opener);
    }
};

QTEST_MAIN(TestConfirmPassword)
#include "tst_confirmpassword.moc"
