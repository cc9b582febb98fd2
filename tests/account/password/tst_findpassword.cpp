/*
 * Tests the two-step find-password flow. Step one checks a mobile number with the service. Step
 * two requests a code, takes the code, a new password and its repetition, and sends the reset.
 * CodeScreenSession starts the fake service once and resets it before each test. ManualTicker lets
 * a test advance the countdown with tickAll and check how many tickers are running. A final test
 * saves each password screen as a picture and checks its layout.
 */
#include "account/password/KVTFindPasswordController.h"
#include "CodeScreenSession.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "LocalRefusal.h"
#include "ManualTicker.h"
#include "account/password/KVTFindPasswordStep2Controller.h"
#include "app/KVTTabBarController.h"
#include "platform/AppWindow.h"
#include "platform/FilteredLineEdit.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTMD5.h"
#include "service/KVTUserModel.h"
#include "ui/VerificationCodeCountdown.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestFindPassword : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Pushes step two from the storyboard with its mobile property set, by default the stored
    // member's number.
    KVTFindPasswordStep2Controller *openStep2(GuiFixture &f, const QString &mobile = "13800138000")
    {
        return f.push<KVTFindPasswordStep2Controller>("Login", "FindPasswordStep2", {{"mobile", mobile}});
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(CodeScreenSession::start(m_service)); }
    void init() { CodeScreenSession::reset(m_service); }

    void step1_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << "" << "请输入手机号码";
        QTest::newRow("bad") << "12800138000" << "手机号码格式不正确!";
        QTest::newRow("unknown") << "13800138009" << "该手机号尚未注册";
        QTest::newRow("known") << "13800138000" << "";
    }

    void step1()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, toast);
        // Whether a request is expected follows KVTBaseMethod::isValidateMobile. The "empty" and
        // "bad" rows are refused before sending, so only "unknown" and "known" reach the service.
        const bool sends = KVTBaseMethod::isValidateMobile(mobile);
        // The known number gets a success envelope. Every other row queues an error envelope whose
        // message is the expected toast; in rows that never send, that answer is left unused.
        if (toast.isEmpty())
            m_service.enqueueEnvelope("checkMobile", QJsonObject{});
        else
            m_service.enqueue("checkMobile", FakeService::Answer::envelope(QJsonValue::Null, 1, toast));
        GuiFixture f;
        auto *step1 = f.push<KVTFindPasswordController>("Login", "FindPassword");
        step1->phoneTextF->setText(mobile);
        GuiFixture::tap(step1->nextBtn);
        if (sends) {
            const auto request = m_service.waitForRequest("checkMobile");
            QVERIFY(request);
            QCOMPARE(request->keys(), QStringList({"access_token", "mobile"}));
            QCOMPARE(request->value("mobile"), mobile);
        }
        if (!toast.isEmpty()) {
            QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(step1->view()) == toast; }));
            GuiFixture::settle();
            QCOMPARE(f.topScreen(), step1);
            // The count is 1 for the unknown number and 0 for the locally refused ones.
            QCOMPARE(m_service.requestCount("checkMobile"), sends ? 1 : 0);
        } else {
            QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTFindPasswordStep2Controller *>(f.topScreen()); }));
            // Step two receives the checked number as its mobile.
            QCOMPARE(qobject_cast<KVTFindPasswordStep2Controller *>(f.topScreen())->mobile(), mobile);
        }
    }

    void step2Checks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no code") << "" << "abc12345" << "abc12345" << "验证码不允许为空";
        QTest::newRow("no password") << "123456" << "" << "abc12345" << "请输入密码";
        QTest::newRow("no repetition") << "123456" << "abc12345" << "" << "请确认密码";
        QTest::newRow("equal but weak") << "123456" << "abcdefgh" << "abcdefgh" << "密码格式不正确！";
        QTest::newRow("weak repetition") << "123456" << "abc12345" << "abc" << "确认密码格式不正确！";
        QTest::newRow("differ") << "123456" << "abc12345" << "abc12346" << "请输入一致的密码";
    }

    void step2Checks()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, toast);
        GuiFixture f;
        auto *step2 = openStep2(f);
        step2->authCodeTextF->setText(code);
        step2->passwordTextF->setText(password);
        step2->confirmPasswordTextF->setText(repeat);
        LocalRefusal::check(m_service, step2, step2->nextBtn, toast, "resetpwd");
    }

    void codeRequestAndCountdown()
    {
        GuiFixture f;
        auto *step2 = openStep2(f);
        // An error code 5 answer. The button is disabled at the tap and enabled again once the
        // refusal arrives, with no ticker started.
        m_service.enqueue("phoneTest", FakeService::Answer::envelope(QJsonValue::Null, 5, "发送过于频繁"));
        GuiFixture::tap(step2->getAuthCodeBtn);
        QVERIFY(!step2->getAuthCodeBtn->isEnabled());
        auto request = m_service.waitForRequest("phoneTest");
        QVERIFY(request);
        QCOMPARE(request->keys(), QStringList({"access_token", "type", "business", "mobile"}));
        QCOMPARE(request->value("type"), QString("0"));
        QCOMPARE(request->value("business"), QString("forgot"));
        QCOMPARE(request->value("mobile"), QString("13800138000"));
        // A refusal makes the button usable again at once.
        QVERIFY(GuiFixture::waitFor([&] { return step2->getAuthCodeBtn->isEnabled(); }));
        QCOMPARE(Toast::currentText(step2->view()), QString("发送过于频繁"));
        QCOMPARE(ManualTicker::runningCount(), 0);

        GuiFixture g;
        auto *again = openStep2(g);
        m_service.enqueueEnvelope("phoneTest", QJsonObject{});
        GuiFixture::tap(again->getAuthCodeBtn);
        QVERIFY(m_service.waitForRequest("phoneTest"));
        // Success starts the countdown at 89.
        QVERIFY(GuiFixture::waitFor([&] { return again->getAuthCodeBtn->text() == "重新获取(89)"; }));
        QCOMPARE(Toast::currentText(again->view()), QString("验证码发送成功!"));
        // The disabled button takes no second tap.
        GuiFixture::tap(again->getAuthCodeBtn);
        GuiFixture::settle();
        QCOMPARE(m_service.requestCount("phoneTest"), 2);
        // One tick lowers the shown count by one, from 89 to 88.
        ManualTicker::tickAll();
        QCOMPARE(again->getAuthCodeBtn->text(), QString("重新获取(88)"));

        // Leaving ends the screen and its ticker with it.
        again->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
        QCOMPARE(ManualTicker::runningCount(), 0);
    }

    void lateCodeAnswerAfterLeavingDoesNothing()
    {
        // The answer is held back 200 by after(). The screen is popped and deleted first, and the
        // 400 wait lets the answer land on no screen, so no ticker starts.
        m_service.enqueue("phoneTest", FakeService::Answer::envelope(QJsonObject{}).after(200));
        GuiFixture f;
        QPointer<KVTFindPasswordStep2Controller> step2 = openStep2(f);
        GuiFixture::tap(step2->getAuthCodeBtn);
        QVERIFY(m_service.waitForRequest("phoneTest"));
        step2->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
        QVERIFY(!step2);
        GuiFixture::waitForInEventLoop([] { return false; }, 400);
        QCOMPARE(ManualTicker::runningCount(), 0);
    }

    void resetSendsItsListAndEndsOnANewShellLoggedOut()
    {
        m_service.enqueueEnvelope("resetpwd", QJsonObject{});
        GuiFixture f;
        QPointer<KVTTabBarController> oldShell = f.shell();
        auto *step2 = openStep2(f);
        step2->authCodeTextF->setText("123456");
        step2->passwordTextF->setText("new12345");
        step2->confirmPasswordTextF->setText("new12345");
        GuiFixture::tap(step2->nextBtn);
        const auto request = m_service.waitForRequest("resetpwd");
        QVERIFY(request);
        // Five keys are sent: both passwords as MD5 digests, the typed code and the step's mobile.
        QCOMPARE(request->keys(), QStringList({"access_token", "password", "repeatPassword", "phoneCode", "mobile"}));
        QCOMPARE(request->value("password"), KVTMD5::md5("new12345"));
        QCOMPARE(request->value("repeatPassword"), KVTMD5::md5("new12345"));
        QCOMPARE(request->value("phoneCode"), QString("123456"));
        QCOMPARE(request->value("mobile"), QString("13800138000"));
        // Success replaces the tab bar shell. The old one is deleted, so the QPointer goes null
        // once deferred deletes run in settle.
        QVERIFY(GuiFixture::waitFor([&] {
            GuiFixture::settle();
            return !oldShell;
        }));
        QVERIFY(f.shell());
        // The new shell has nothing presented above the root, and the uid is cleared.
        QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
        QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QString(""));
    }

    // Pictures for people to look at (KVT_SCREENSHOT_DIR) of the password screens.
    void screenshots()
    {
        const QString dir = GuiFixture::screenshotDir();
        // The test fails unless a screenshot directory is set.
        QVERIFY(!dir.isEmpty());
        const QList<std::pair<QString, QString>> screens{
            {"Login/SetPassword", "set-password"},         {"Login/FindPassword", "find-password-step1"},
            {"Login/FindPasswordStep2", "find-password-step2"}, {"Login/ConfirmPassword", "confirm-password"},
            {"Mine/changePassword", "change-password"}};
        for (const auto &[pair, name] : screens) {
            GuiFixture f;
            // Each key is split at its first slash into storyboard section and screen id.
            Screen *screen = Storyboard::instantiate(pair.section('/', 0, 0), pair.section('/', 1));
            f.topScreen()->navigationController()->pushViewController(screen, false);
            GuiFixture::settle();
            QVERIFY(f.window()->grab().save(dir + "/" + name + ".png"));
            // A form to fill: a titled page, fields and buttons whole inside
            // the window, no desktop scroll bar.
            QVERIFY2(!screen->title().isEmpty(), qPrintable(name));
            int fields = 0;
            for (QLineEdit *field : screen->view()->findChildren<QLineEdit *>())
                fields += field->isVisible() ? 1 : 0;
            QVERIFY2(fields >= 1, qPrintable(name));
            QList<QWidget *> controls;
            for (QLineEdit *field : screen->view()->findChildren<QLineEdit *>())
                controls << field;
            for (QPushButton *button : screen->view()->findChildren<QPushButton *>())
                controls << button;
            for (QWidget *control : std::as_const(controls)) {
                if (control->isVisible())
                    QVERIFY2(f.window()->rect().contains(QRect(control->mapTo(f.window(), QPoint()), control->size())),
                             qPrintable(name + " " + control->objectName()));
            }
            QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
        }
    }
};

QTEST_MAIN(TestFindPassword)
#include "tst_findpassword.moc"
