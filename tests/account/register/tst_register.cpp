/*
 * Qt Test GUI tests for the register-and-activate container and its registration and activation
 * children. Each test opens the container through GuiFixture and fills or taps the registration
 * form. It scripts answers on a FakeService by request name, then checks the requests sent, the
 * toasts, alert panels and pushed screens, the countdown tickers and the layout. The FakeService
 * member and the KVTUserModel singleton are shared by every test. initTestCase starts the
 * code-screen session once and init resets it before each test and data row. Answers are queued
 * before the tap that triggers their request.
 */
#include "account/register/KVTActivateController.h"
#include "CodeScreenSession.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "LocalRefusal.h"
#include "ManualTicker.h"
#include "account/password/KVTSetPasswordController.h"
#include "account/register/KVTActivateStep2Controller.h"
#include "account/register/KVTRegisterAndActivateController.h"
#include "account/register/KVTRegisterController.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/AppConfig.h"
#include "service/KVTUserModel.h"
#include "ui/AgreementRow.h"
#include "ui/KVTContractController.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

class TestRegister : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Pushes the container from the "Login" storyboard. The isFromLogin flag is passed only when
    // fromLogin is true; otherwise the parameter map is empty, as tokenFetchOnAppearing needs.
    KVTRegisterAndActivateController *open(GuiFixture &f, bool fromLogin = true)
    {
        return f.push<KVTRegisterAndActivateController>("Login", "RegisterAndActivate",
                                                        fromLogin ? QVariantMap{{"isFromLogin", true}} : QVariantMap{});
    }

    static void fill(KVTRegisterController *r, const QString &mobile, const QString &code, const QString &invite,
                     bool agree)
    {
        r->phoneTextF->setText(mobile);
        r->authCodeTextF->setText(code);
        r->inviteTextF->setText(invite);
        // The tick is tapped only when its state differs from the one wanted, so the box ends in
        // the requested state whatever it started as.
        if (agree != r->isAgree())
            GuiFixture::tap(r->agreeImg);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(CodeScreenSession::start(m_service)); }
    // Qt calls init before every test function and every data row, so each row starts from a
    // freshly reset session on the shared service.
    void init() { CodeScreenSession::reset(m_service); }

    void opensOnRegistration()
    {
        GuiFixture f;
        auto *c = open(f);
        QCOMPARE(f.topScreen(), c);
        QCOMPARE(c->segmentControl->currentIndex(), 0);
        QCOMPARE(c->shownChild(), c->registerCon());
        QVERIFY(c->registerCon()->isAppeared());
        QVERIFY(!c->activateCon()->view()->isVisible());
        // Tapping the centre of tab 1 is the user's way to switch segments; it must make the
        // activation child both current and visible.
        GuiFixture::tap(c->segmentControl, c->segmentControl->tabRect(1).center());
        QCOMPARE(c->shownChild(), c->activateCon());
        QVERIFY(c->activateCon()->view()->isVisible());
        // An index with no matching segment must leave the activation child shown rather than
        // switch or clear it.
        c->segmentedChangeView(7);
        QCOMPARE(c->shownChild(), c->activateCon());
    }

    void nextChecksRunInOrder_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("toast");
        // Each row satisfies every check before the one it expects to fail. "nothing" leaves both
        // the mobile and the agreement unmet yet expects the mobile toast, so the mobile check
        // runs first. "no code" agrees but gives no code, so the code check comes before the
        // agreement check.
        QTest::newRow("nothing") << "" << "" << false << "请输入手机号码";
        QTest::newRow("no code") << "13900001111" << "" << true << "验证码不允许为空";
        QTest::newRow("not agreed") << "13900001111" << "123456" << false << "请阅读并同意《卡维拓会员服务协议》!";
    }

    void nextChecksRunInOrder()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, code);
        QFETCH(bool, agree);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTRegisterController *r = open(f)->registerCon();
        fill(r, mobile, code, "", agree);
        // Hands the refusal check the expected toast and the request name, firstRegister.
        LocalRefusal::check(m_service, r, r->nextBtn, toast, "firstRegister");
    }

    void tickingTwiceLeavesItUnticked()
    {
        GuiFixture f;
        KVTRegisterController *r = open(f)->registerCon();
        fill(r, "13900001111", "123456", "", false);
        // Starting unticked, the first tap ticks and the second unticks, so the next tap must
        // still be refused for want of agreement.
        GuiFixture::tap(r->agreeImg);
        GuiFixture::tap(r->agreeImg);
        QVERIFY(!r->isAgree());
        GuiFixture::tap(r->nextBtn);
        QCOMPARE(Toast::currentText(r->view()), QString("请阅读并同意《卡维拓会员服务协议》!"));
    }

    void firstRegisterOutcomes_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("invite");
        QTest::addColumn<int>("errorCode");
        // Unlike the code button, Next applies no local format check to the mobile; "1234" is
        // still sent, and the queued error code 3 decides the outcome.
        QTest::newRow("invalid mobile still goes to the service") << "1234" << "" << 3;
        QTest::newRow("accepted") << "13900001111" << "INV9" << 0;
        QTest::newRow("accepted without invitation") << "13900001111" << "" << 0;
        QTest::newRow("card holder") << "13900000002" << "" << 2;
    }

    void firstRegisterOutcomes()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, invite);
        QFETCH(int, errorCode);
        // The queued message text is what the toast or alert must show, whatever the error code.
        m_service.enqueue("firstRegister", FakeService::Answer::envelope(QJsonObject{}, errorCode, "服务说明"));
        GuiFixture f;
        auto *c = open(f);
        KVTRegisterController *r = c->registerCon();
        fill(r, mobile, "123456", invite, true);
        GuiFixture::tap(r->nextBtn);
        // Ignored while the first is out; the container cannot be left meanwhile.
        r->nextStepBtnClick();
        // The back item stays disabled until the request is answered.
        QVERIFY(!c->leftBarItem()->isEnabled());
        const auto request = m_service.waitForRequest("firstRegister");
        QVERIFY(request);
        // The keys are compared as an exact list, so an added, missing or reordered field fails
        // the test.
        QCOMPARE(request->keys(), QStringList({"access_token", "mobile", "phoneCode", "inviteCode"}));
        QCOMPARE(request->value("mobile"), mobile);
        QCOMPARE(request->value("phoneCode"), QString("123456"));
        QCOMPARE(request->value("inviteCode"), invite);

        if (errorCode == 0) {
            // Success pushes the set-password screen, carrying the mobile, code and invitation,
            // with the origin marked FROMREGISTER.
            QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTSetPasswordController *>(f.topScreen()); }));
            auto *set = qobject_cast<KVTSetPasswordController *>(f.topScreen());
            QCOMPARE(set->mobile(), mobile);
            QCOMPARE(set->authCode(), QString("123456"));
            QCOMPARE(set->inviteCode(), invite);
            QCOMPARE(set->from(), QString("FROMREGISTER"));
        } else if (errorCode == 2) {
            AlertPanel *panel = f.waitForAlert();
            QVERIFY(panel);
            QCOMPARE(panel->title(), QString());
            QCOMPARE(panel->message(), QString("服务说明"));
            QCOMPARE(panel->buttonTitles(), QStringList({"确定"}));
            panel->clickButton(0);
            GuiFixture::settle();
            QCOMPARE(c->segmentControl->currentIndex(), 1);
            QCOMPARE(c->shownChild(), c->activateCon());
            QCOMPARE(c->activateCon()->registPhone(), mobile);
        } else {
            // Any other non-zero code only toasts the service's message and keeps the container on
            // top.
            QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(r->view()) == "服务说明"; }));
            QCOMPARE(f.topScreen(), c);
        }
        GuiFixture::settle();
        // One request after settling proves the second click in the test sent nothing.
        QCOMPARE(m_service.requestCount("firstRegister"), 1);
    }

    void codeChecksAndRequest_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << "" << "请输入手机号码";
        QTest::newRow("bad") << "23800138000" << "手机号码格式不正确!";
        QTest::newRow("good") << "13900001111" << "";
    }

    void codeChecksAndRequest()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, toast);
        // An answer is queued for every row, but in the refused rows no request may be answered.
        m_service.enqueueEnvelope("phoneTest", QJsonObject{});
        GuiFixture f;
        KVTRegisterController *r = open(f)->registerCon();
        r->phoneTextF->setText(mobile);
        GuiFixture::tap(r->getAuthCodeBtn);
        if (!toast.isEmpty()) {
            QCOMPARE(Toast::currentText(r->view()), toast);
            QVERIFY(r->getAuthCodeBtn->isEnabled());
            QCOMPARE(m_service.requestCountOnceAnswered("phoneTest"), 0);
            return;
        }
        // The button is disabled at once, before the answer arrives, and no progress overlay
        // covers the form.
        QVERIFY(!r->getAuthCodeBtn->isEnabled());
        QVERIFY(!r->progressOverlay());
        const auto request = m_service.waitForRequest("phoneTest");
        QVERIFY(request);
        QCOMPARE(request->keys(), QStringList({"access_token", "mobile", "business", "type"}));
        QCOMPARE(request->value("mobile"), mobile);
        QCOMPARE(request->value("business"), QString("register"));
        QCOMPARE(request->value("type"), QString("0"));
        // Only the service's answer starts the countdown shown on the button, which stays disabled
        // while it runs.
        QVERIFY(GuiFixture::waitFor([&] { return r->getAuthCodeBtn->text() == "重新获取(89)"; }));
        QCOMPARE(Toast::currentText(r->view()), QString("验证码发送成功!"));
        QVERIFY(!r->getAuthCodeBtn->isEnabled());
    }

    void codeRefusals_data()
    {
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<int>("status");
        QTest::newRow("card holder") << 2 << 200;
        QTest::newRow("refused") << 1 << 200;
        QTest::newRow("transport failure") << 0 << 500;
    }

    void codeRefusals()
    {
        QFETCH(int, errorCode);
        QFETCH(int, status);
        // Status 200 rows return an envelope with null data and the row's error code. The other
        // row returns a plain-text body with status 500, standing for a failed transport.
        if (status == 200)
            m_service.enqueue("phoneTest", FakeService::Answer::envelope(QJsonValue::Null, errorCode, "服务说明"));
        else
            m_service.enqueue("phoneTest", FakeService::Answer::raw("down", "text/plain", status));
        GuiFixture f;
        auto *c = open(f);
        KVTRegisterController *r = c->registerCon();
        r->phoneTextF->setText("13900000002");
        GuiFixture::tap(r->getAuthCodeBtn);
        QVERIFY(m_service.waitForRequest("phoneTest"));
        // Every refusal re-enables the button and leaves no ticker running, so the user can ask
        // again at once.
        QVERIFY(GuiFixture::waitFor([&] { return r->getAuthCodeBtn->isEnabled(); }));
        QCOMPARE(ManualTicker::runningCount(), 0);
        if (errorCode == 2) {
            AlertPanel *panel = f.waitForAlert();
            QVERIFY(panel);
            QCOMPARE(panel->buttonTitles(), QStringList({"确定"}));
            panel->clickButton(0);
            GuiFixture::settle();
            QCOMPARE(c->shownChild(), c->activateCon());
            QCOMPARE(c->activateCon()->registPhone(), QString("13900000002"));
        } else {
            // A transport failure shows a fixed network toast instead of a service message, and no
            // row in this branch may raise an alert.
            QCOMPARE(Toast::currentText(r->view()), status == 200 ? QString("服务说明") : QString("呀！网络开小差了~"));
            QVERIFY(AlertPanel::visiblePanels(f.window()).isEmpty());
        }
    }

    void leavingStopsTheCountdownAndDropsLateAnswers()
    {
        GuiFixture f;
        auto *c = open(f);
        KVTRegisterController *r = c->registerCon();
        m_service.enqueueEnvelope("phoneTest", QJsonObject{});
        r->phoneTextF->setText("13900001111");
        GuiFixture::tap(r->getAuthCodeBtn);
        // The countdown must be running before the screen is left, or the checks below would prove
        // nothing.
        QVERIFY(GuiFixture::waitFor([&] { return ManualTicker::runningCount() == 1; }));

        // Another screen over the container: the registration step has left.
        m_service.enqueue("agreement", FakeService::Answer::envelope(QJsonObject{{"pact_title", "协议"}, {"pact_cont", "<p>正文</p>"}}));
        GuiFixture::tap(r->agreementBtn);
        QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTContractController *>(f.topScreen()); }));
        // Pushing the contract page counts as leaving, which stops the ticker, re-enables the
        // button and puts the count back at 90.
        QCOMPARE(ManualTicker::runningCount(), 0);
        QVERIFY(r->getAuthCodeBtn->isEnabled());
        QCOMPARE(r->seconds(), 90);

        // Back again: a code asked for and answered after leaving counts no more.
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
        // The answer is delayed 200 ms, so it arrives only after the contract page has been pushed
        // again below.
        m_service.enqueue("phoneTest", FakeService::Answer::envelope(QJsonObject{}).after(200));
        GuiFixture::tap(r->getAuthCodeBtn);
        QVERIFY(m_service.waitForRequest("phoneTest"));
        m_service.enqueue("agreement", FakeService::Answer::envelope(QJsonObject{{"pact_title", "协议"}}));
        GuiFixture::tap(r->agreementBtn);
        QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTContractController *>(f.topScreen()); }));
        // Spinning the event loop for 400 ms lets the delayed answer arrive. It must not start a
        // countdown on a step that has left.
        GuiFixture::waitForInEventLoop([] { return false; }, 400);
        QCOMPARE(ManualTicker::runningCount(), 0);
        QVERIFY(r->getAuthCodeBtn->isEnabled());
    }

    void agreementOpensTheDocumentPage()
    {
        m_service.enqueueEnvelope("agreement", QJsonObject{{"pact_title", "卡维拓会员服务协议"}, {"pact_cont", "<p>条款</p>"}});
        GuiFixture f;
        KVTRegisterController *r = open(f)->registerCon();
        GuiFixture::tap(r->agreementBtn);
        const auto request = m_service.waitForRequest("agreement");
        QVERIFY(request);
        // The agreement request carries the access token only.
        QCOMPARE(request->keys(), QStringList({"access_token"}));
        QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTContractController *>(f.topScreen()); }));
        auto *page = qobject_cast<KVTContractController *>(f.topScreen());
        QCOMPARE(page->title(), QString("卡维拓会员服务协议"));
        QCOMPARE(page->content(), QString("<p>条款</p>"));
        // The contract page is pushed with the bottom bar hidden.
        QVERIFY(page->hidesBottomBarWhenPushed());
    }

    void tokenFetchOnAppearing_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("fetches");
        // A stored token means no fetch. Without one, an empty device token fetches but a null
        // QString does not, so the two cases must stay distinct.
        QTest::newRow("token stored") << "tok" << "" << false;
        QTest::newRow("no token, device token empty") << "" << "" << true;
        QTest::newRow("no token, device token missing") << "" << QString() << false;
    }

    void tokenFetchOnAppearing()
    {
        QFETCH(QString, token);
        QFETCH(QString, device);
        QFETCH(bool, fetches);
        KVTUserModel::sharedUserModel()->setAccess_token(token);
        KVTUserModel::sharedUserModel()->setDevice_token(device);
        // The home tab under the fixture follows the same rule when it appears,
        // so a fetching row sees two fetches; both are awaited so that none
        // arrives during the next row.
        const int homeFetches = m_service.requestCount("accesstoken") + (fetches ? 1 : 0);
        GuiFixture f;
        // The home tab's fetch is awaited first, so the count taken before opening the container
        // is settled.
        QVERIFY(GuiFixture::waitFor([&] { return m_service.requestCount("accesstoken") >= homeFetches; }));
        open(f, false);
        if (fetches)
            QVERIFY(GuiFixture::waitFor([&] { return m_service.requestCount("accesstoken") == homeFetches + 1; }));
        else
            GuiFixture::waitForInEventLoop([] { return false; }, 300);
        QCOMPARE(m_service.requestCount("accesstoken"), homeFetches + (fetches ? 1 : 0));
    }

    void agreementRowWholeAndTappable_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("step2");
        QTest::newRow("registration 320") << QSize(320, 568) << false;
        QTest::newRow("registration 375") << QSize(375, 667) << false;
        QTest::newRow("activation step 2 320") << QSize(320, 568) << true;
        QTest::newRow("activation step 2 375") << QSize(375, 667) << true;
    }

    // Tick, text and link lie whole inside the form's margins, the link in
    // its colour, and each answers a click where it shows.
    void agreementRowWholeAndTappable()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, step2);
        struct Restore
        {
            QSize size = MainScreen::size();
            ~Restore() { MainScreen::setSize(size); }
        } restore;
        MainScreen::setSize(screen);
        GuiFixture f;
        KVTRegisterController *r = nullptr;
        KVTActivateStep2Controller *s2 = nullptr;
        AgreementRow *row = nullptr;
        if (step2) {
            // Step 2 is pushed with the index and IDNum parameters its screen reads.
            s2 = f.push<KVTActivateStep2Controller>("Login", "ActivateStep2", {{"index", "1"}, {"IDNum", "1"}});
            row = s2->agreementRow;
        } else {
            r = open(f)->registerCon();
            row = r->agreementRow;
        }
        GuiFixture::settle();
        QWidget *window = f.window();
        QCOMPARE(window->width(), screen.width());
        QList<QRect> parts;
        for (QWidget *part : {static_cast<QWidget *>(row->tick()), static_cast<QWidget *>(row->text()),
                              static_cast<QWidget *>(row->link())}) {
            QVERIFY(part->isVisible());
            const QRect at(part->mapTo(window, QPoint()), part->size());
            // For a 320-wide screen a part must start at x 30 or more and end with right() below
            // 291, that is at 290 or less.
            QVERIFY2(at.left() >= 30 && at.right() < screen.width() - 30 + 1,
                     qPrintable(QString("%1 at %2..%3").arg(part->objectName()).arg(at.left()).arg(at.right())));
            // std::as_const keeps the range loop from detaching the list. Each part is compared
            // with the ones before it, so no two overlap.
            for (const QRect &other : std::as_const(parts))
                QVERIFY(!other.intersects(at));
            parts << at;
        }
        QCOMPARE(row->link()->text(), AgreementRow::agreementName());
        // The link must be at least as wide as its text's advance, so the name is never clipped.
        QVERIFY(row->link()->width() >= row->link()->fontMetrics().horizontalAdvance(AgreementRow::agreementName()));
        // Only the name is in the link colour.
        const auto inks = [](QWidget *w) {
            const QImage image = w->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) == AgreementRow::linkColor())
                        return true;
            return false;
        };
        QVERIFY(inks(row->link()));
        QVERIFY(!inks(row->text()));

        GuiFixture::clickInWindow(row->tick());
        // The tick must toggle agreement on whichever controller owns the row.
        QVERIFY(step2 ? s2->isAgree() : r->isAgree());
        if (step2) {
            Screen *shown = f.topScreen();
            GuiFixture::clickInWindow(row->link());
            QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != shown; }));
            // In step 2 the link opens a pushed screen whose urlString comes from the app
            // configuration, not a service request.
            QCOMPARE(f.topScreen()->property("urlString").toString(),
                     AppConfig::shared().value("web/activationAgreementUrl"));
        } else {
            m_service.enqueueEnvelope("agreement", QJsonObject{{"pact_title", "协议"}, {"pact_cont", "<p>条款</p>"}});
            GuiFixture::clickInWindow(row->link());
            QVERIFY(m_service.waitForRequest("agreement"));
        }
    }

    // Pictures for people to look at (KVT_SCREENSHOT_DIR): both segments,
    // the drop-down open, the countdown running and activation step 2.
    void screenshots()
    {
        const QString dir = GuiFixture::screenshotDir();
        // Without a screenshot directory the test fails rather than writing nowhere.
        QVERIFY(!dir.isEmpty());
        m_service.enqueueEnvelope("phoneTest", QJsonObject{});
        GuiFixture f;
        auto *c = open(f, false);
        KVTRegisterController *r = c->registerCon();
        fill(r, "13900001111", "", "", true);
        GuiFixture::tap(r->getAuthCodeBtn);
        QVERIFY(GuiFixture::waitFor([&] { return ManualTicker::runningCount() == 1; }));
        // The ticker is advanced by hand so the picture shows the countdown part-way through.
        for (int i = 0; i < 29; ++i)
            ManualTicker::tickAll();
        QVERIFY(f.window()->grab().save(dir + "/register.png"));
        QVERIFY(r->phoneTextF->isVisible() && r->inviteTextF->isVisible() && r->nextBtn->isVisible());
        QVERIFY(!r->getAuthCodeBtn->isEnabled());
        QVERIFY(r->agreementRow->isVisible() && r->agreementBtn->isVisible());
        // An empty list means no scroll bar shows anywhere in the window, so the form fits the
        // screen.
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());

        GuiFixture::tap(c->segmentControl, c->segmentControl->tabRect(1).center());
        c->activateCon()->numerTextF->setText("110101199003070011");
        GuiFixture::tap(c->activateCon()->listBtn);
        GuiFixture::settle();
        QVERIFY(f.window()->grab().save(dir + "/activate-step1.png"));
        // The form keeps the other forms' margins; the open drop-down its own frame.
        KVTActivateController *a = c->activateCon();
        const auto inWindow = [&](QWidget *w) { return QRect(w->mapTo(f.window(), QPoint()), w->size()); };
        QCOMPARE(inWindow(a->listBtn).left(), 30);
        QCOMPARE(inWindow(a->nextBtn).left(), 30);
        QCOMPARE(inWindow(a->nextBtn).right(), 344);
        QVERIFY(a->typeTableView->isVisible());
        // geometry() is relative to the drop-down's parent, so this pins its frame inside the form
        // rather than in the window.
        QCOMPARE(a->typeTableView->geometry(), QRect(15, 17, 92, 180));
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());

        // Step 2 is made straight from the storyboard and pushed without animation, so the grab
        // after settling shows it in place.
        Screen *step2 = Storyboard::instantiate("Login", "ActivateStep2");
        f.topScreen()->navigationController()->pushViewController(step2, false);
        GuiFixture::settle();
        QVERIFY(f.window()->grab().save(dir + "/activate-step2.png"));
        auto *s2 = qobject_cast<KVTActivateStep2Controller *>(step2);
        QVERIFY(s2->phoneTextF->isVisible() && s2->agreementRow->isVisible() && s2->nextBtn->isVisible());
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
    }
};

// QTEST_MAIN supplies main() with a QApplication for these widget tests. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestRegister)
#include "tst_register.moc"
