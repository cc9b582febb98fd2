/*
 * Drives the set-password screen through a GUI fixture against a fake service and checks four
 * things: the local checks, the "secondRegister" request's fields and their order, that nothing is
 * sent twice while a request is out, and the outcome on success, refusal or transport failure.
 * Every test opens the screen with the open helper, which pushes it from the "Login" storyboard
 * with its inputs set as named properties. init gives each test a fresh fake service and a
 * logged-out session, so a uid of "" means nobody was logged in. On success the gesture screen is
 * expected over the root, with the new member's session and settings stored and no trace of the
 * password in the settings file.
 */
#include "account/password/KVTSetPasswordController.h"
#include "AccountSession.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "LocalRefusal.h"
#include "platform/AdvertisingIdentifier.h"
#include "platform/AppWindow.h"
#include "platform/FilteredLineEdit.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Toast.h"
#include "service/AppConfig.h"
#include "service/KVTMD5.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// The "data" of a successful secondRegister answer. Its uid "20001" is what later checks expect in
// the shared user model and as the name of the settings file.
const QJsonObject kNewMember{{"uid", "20001"}, {"userName", "新会员"}, {"mobile", "13900001111"}, {"isVerify", "0"}};

// Arguments for open. A null QString ({}) leaves the matching property unset, while "" sets it to
// an empty string; the invitation rows rely on that difference.
struct Opener
{
    QString from;
    QString mobile;
    QString inviteCode;
    QString IDNum;
    QString cardType;
};
} // namespace
// Needed so Opener can be a QTest data column in parametersInOrder_data.
Q_DECLARE_METATYPE(Opener)

class TestSetPassword : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Always sets from and mobile; inviteCode, IDNum and cardType are set only when not null. For
    // example, {"FROMREGISTER", "13900001111", "", {}, {}} sets inviteCode to "" and leaves IDNum
    // and cardType unset.
    KVTSetPasswordController *open(GuiFixture &f, const Opener &o)
    {
        // The openers set properties by name.
        QVariantMap properties{{"from", o.from}, {"mobile", o.mobile}};
        if (!o.inviteCode.isNull())
            properties.insert("inviteCode", o.inviteCode);
        if (!o.IDNum.isNull())
            properties.insert("IDNum", o.IDNum);
        if (!o.cardType.isNull())
            properties.insert("cardType", o.cardType);
        return f.push<KVTSetPasswordController>("Login", "SetPassword", properties);
    }

private Q_SLOTS:
    // A fake service that is not listening fails the whole run here, before any screen is opened.
    void initTestCase()
    {
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
    }

    // Resetting both the service and the session keeps queued answers and logins from leaking
    // between tests; the uid "" checks depend on the logout.
    void init()
    {
        m_service.reset();
        AccountSession::resetLoggedOut();
    }

    // Each row's toast shows which check wins when several fail. The password must be present,
    // then the repeat, then the format, then the match. So "abc"/"abd" gets the format toast
    // although the two also differ, and the letters-only "abcdefgh" fails the format even when
    // repeated.
    void checksRunInOrderAndSendNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing") << "" << "" << "请填写密码！";
        QTest::newRow("no repetition") << "abc12345" << "" << "请确认密码！";
        QTest::newRow("equal but weak") << "abcdefgh" << "abcdefgh" << "密码格式不正确！";
        QTest::newRow("weak and different") << "abc" << "abd" << "密码格式不正确！";
        QTest::newRow("differ") << "abc12345" << "abc12346" << "两次密码不一致";
    }

    // The fields are filled with setText rather than typed, so the typing filter cannot trim a
    // row's values before the checks see them.
    void checksRunInOrderAndSendNothing()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, toast);
        GuiFixture f;
        auto *set = open(f, {"FROMREGISTER", "13900001111", "", {}, {}});
        set->passWordTextF->setText(password);
        set->confirmPasswordTextF->setText(repeat);
        LocalRefusal::check(m_service, set, set->nextBtn, toast, "secondRegister");
    }

    void bothFieldsTakeTheTypingRule()
    {
        GuiFixture f;
        auto *set = open(f, {"FROMREGISTER", "13900001111", "", {}, {}});
        // Key events only reach the fields once the window is active; typing goes through the
        // field's filter, which setText does not.
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        for (FilteredLineEdit *field : {set->passWordTextF.data(), set->confirmPasswordTextF.data()}) {
            // Seventeen characters are typed but only the first sixteen are kept: the trailing "X"
            // is not accepted. Backspace still works afterwards, leaving fifteen characters.
            GuiFixture::type(field, "abcdefgh12345678X");
            QCOMPARE(field->text(), QString("abcdefgh12345678"));
            QTest::keyClick(field, Qt::Key_Backspace);
            QCOMPARE(field->text(), QString("abcdefgh1234567"));
        }
    }

    // A single space stands for a blank parameter in the request. For example, the empty
    // inviteCode "" and an unset IDNum are both expected as " ".
    void parametersInOrder_data()
    {
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<QStringList>("values");
        // mobile, inviteCode, business, cardId, cardType
        QTest::newRow("registration without invitation")
            << Opener{"FROMREGISTER", "13900001111", "", {}, {}}
            << QStringList{"13900001111", " ", "register", " ", " "};
        QTest::newRow("registration with invitation")
            << Opener{"FROMREGISTER", "13900001111", "INV9", {}, {}}
            << QStringList{"13900001111", "INV9", "register", " ", " "};
        QTest::newRow("activation step 2")
            << Opener{"FROMACTIVATE", "13900001111", {}, "110101199003070011", "5"}
            << QStringList{"13900001111", " ", "activation", "110101199003070011", "5"};
        QTest::newRow("card bound to a mobile")
            << Opener{"KFROMCHP", "13800138002", {}, "11010119900307002X", {}}
            << QStringList{"13800138002", " ", "activationTwo", "11010119900307002X", " "};
        // An empty mobile is sent as "" and is not turned into " " like the other blanks.
        QTest::newRow("card check entered directly")
            << Opener{"KFROMCHP", "", {}, "11010119900307002X", {}}
            << QStringList{"", " ", "activationTwo", "11010119900307002X", " "};
        // With an unrecognised from, business is sent blank as well.
        QTest::newRow("unknown flow") << Opener{"elsewhere", "13900001111", {}, {}, {}}
                                      << QStringList{"13900001111", " ", " ", " ", " "};
    }

    // The queued answer refuses with code 1 and a message, so after the request is checked the
    // screen stays, shows that message and logs nobody in.
    void parametersInOrder()
    {
        QFETCH(Opener, opener);
        QFETCH(QStringList, values);
        m_service.enqueue("secondRegister", FakeService::Answer::envelope(QJsonValue::Null, 1, "已注册"));
        GuiFixture f;
        auto *set = open(f, opener);
        set->passWordTextF->setText("abc12345");
        set->confirmPasswordTextF->setText("abc12345");
        GuiFixture::tap(set->nextBtn);
        const auto request = m_service.waitForRequest("secondRegister");
        QVERIFY(request);
        // The keys are compared as a list, so the order of the parameters matters as well as their
        // presence.
        QCOMPARE(request->keys(), QStringList({"access_token", "mobile", "password", "repeatPassword", "inviteCode",
                                               "channel", "idfa", "business", "cardId", "cardType"}));
        QCOMPARE(request->value("mobile"), values[0]);
        // Both password fields go out as the MD5 of what was entered, never as plain text.
        QCOMPARE(request->value("password"), KVTMD5::md5("abc12345"));
        QCOMPARE(request->value("repeatPassword"), KVTMD5::md5("abc12345"));
        QCOMPARE(request->value("inviteCode"), values[1]);
        QCOMPARE(request->value("channel"), QString("APPSTORE"));
        QCOMPARE(request->value("idfa"), AdvertisingIdentifier::uuidString());
        QCOMPARE(request->value("business"), values[2]);
        QCOMPARE(request->value("cardId"), values[3]);
        QCOMPARE(request->value("cardType"), values[4]);
        // No verification code is sent, not even in the activation flow.
        QVERIFY(!request->has("authCode") && !request->has("phoneCode"));
        // The blanks are the screen's own values from now on.
        QCOMPARE(set->inviteCode(), values[1]);
        QCOMPARE(set->cardType(), values[4]);

        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(set->view()) == "已注册"; }));
        QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QString(""));
        // After the refusal the password stays in the field, so the member can try again without
        // retyping it.
        QCOMPARE(set->passWordTextF->text(), QString("abc12345"));
    }

    // The answer is held back 300 ms, so the second submit falls while the first request is still
    // out.
    void secondSubmitWhileOutIsIgnored()
    {
        m_service.enqueue("secondRegister", FakeService::Answer::envelope(kNewMember).after(300));
        GuiFixture f;
        auto *set = open(f, {"FROMREGISTER", "13900001111", "", {}, {}});
        set->passWordTextF->setText("abc12345");
        set->confirmPasswordTextF->setText("abc12345");
        GuiFixture::tap(set->nextBtn);
        // Calling the slot directly bypasses the button, so a disabled button alone cannot be what
        // stops the second request.
        set->nextBtnClick();
        // Nor can the screen be left before the outcome shows.
        QVERIFY(set->leftBarItem());
        QVERIFY(!set->leftBarItem()->isEnabled());
        // The swipe-back gesture must not fire either while the request is out.
        QVERIFY(!set->navigationController()->interactivePopGestureRecognizer()->trigger());
        QVERIFY(m_service.waitForRequest("secondRegister"));
        QVERIFY(GuiFixture::waitFor([&] { return KVTUserModel::sharedUserModel()->uid() == "20001"; }));
        GuiFixture::settle();
        // Only after the answer has logged the member in and the event queue has settled is the
        // count checked, so a delayed second request would still be caught.
        QCOMPARE(m_service.requestCount("secondRegister"), 1);
    }

    // A real double click in window coordinates at the button's centre, where the second click may
    // land on whatever replaces the screen.
    void doubleClickOnDoneLeavesTheGestureGridAlone()
    {
        m_service.enqueueEnvelope("secondRegister", kNewMember);
        GuiFixture f;
        auto *set = open(f, {"FROMREGISTER", "13900001111", "", "110101199003070011", "1"});
        set->passWordTextF->setText("abc12345");
        set->confirmPasswordTextF->setText("abc12345");
        GuiFixture::doubleClickAt(f.window(), set->nextBtn->mapTo(f.window(), set->nextBtn->rect().center()));
        QVERIFY(GuiFixture::waitFor([&] { return f.window()->topPresentedViewController() != f.window()->rootViewController(); }));
        // The predicate never holds, so this simply runs the event loop for 400 ms to let any
        // stray second click or delayed work happen.
        GuiFixture::waitForInEventLoop([] { return false; }, 400);
        QCOMPARE(m_service.requestCount("secondRegister"), 1);
        // No dot was drawn on the grid, so it has nothing to complain about.
        Screen *gesture = f.window()->topPresentedViewController();
        // A placeholder would have no grid, so the real gesture screen is required before its
        // labels are inspected.
        QVERIFY(!qobject_cast<PlaceholderScreen *>(gesture));
        QVERIFY(gesture->isViewLoaded());
        // Any visible label carrying the minimum-connection warning fails the test and prints its
        // text.
        for (const QLabel *label : gesture->view()->findChildren<QLabel *>())
            QVERIFY2(!label->isVisible() || !label->text().contains("最少连接"), qPrintable(label->text()));
    }

    // flag names the gesture screen property expected true, and the other flag is expected false.
    // KFROMCHP sets isActivate, just like FROMACTIVATE.
    void successLogsInAndPresentsTheGestureScreen_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("flag");
        QTest::newRow("registration") << "FROMREGISTER" << "isRegister";
        QTest::newRow("activation") << "FROMACTIVATE" << "isActivate";
        QTest::newRow("card bound to a mobile") << "KFROMCHP" << "isActivate";
    }

    void successLogsInAndPresentsTheGestureScreen()
    {
        QFETCH(QString, from);
        QFETCH(QString, flag);
        m_service.enqueueEnvelope("secondRegister", kNewMember);
        GuiFixture f;
        // IDNum is passed so the test can check that the gesture screen receives it.
        auto *set = open(f, {from, "13900001111", "", "110101199003070011", "1"});
        set->passWordTextF->setText("abc12345");
        set->confirmPasswordTextF->setText("abc12345");
        GuiFixture::tap(set->nextBtn);
        QVERIFY(GuiFixture::waitFor([&] { return f.window()->topPresentedViewController() != f.window()->rootViewController(); }));

        Screen *gesture = f.window()->topPresentedViewController();
        auto *placeholder = qobject_cast<PlaceholderScreen *>(gesture);
        // If a PlaceholderScreen is shown, it must name the Gesture storyboard and
        // GestureViewController.
        if (placeholder) {
            QCOMPARE(placeholder->storyboard(), QString("Gesture"));
            QCOMPARE(placeholder->identifier(), QString("GestureViewController"));
        }
        // The gesture screen is presented directly, not wrapped in a navigation container.
        QVERIFY(!qobject_cast<NavigationContainer *>(gesture));
        QCOMPARE(gesture->property("type").toInt(), 1);
        QCOMPARE(gesture->property("fromWhere").toString(), from);
        QCOMPARE(gesture->property("IDNum").toString(), QString("110101199003070011"));
        QCOMPARE(gesture->property(flag.toLatin1()).toBool(), true);
        QCOMPARE(gesture->property(flag == "isRegister" ? "isActivate" : "isRegister").toBool(), false);

        // Logged in as a login does: session and that member's settings.
        KVTUserModel::resetSharedForTesting();
        // Dropping the shared model first means uid "20001" has to come back from what was saved,
        // not from memory.
        QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QString("20001"));
        const auto setting = KVTSetting::userSettingWithUid("20001");
        QCOMPARE(setting->user().mobile, QString("13900001111"));
        QVERIFY(setting->password().isEmpty());
        // The member's settings file, named by uid in the documents directory, must hold neither
        // the plain nor the hashed password and must not be readable by group or others.
        QFile file(QDir(AppConfig::shared().documentsDir()).filePath("20001"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(!stored.contains("abc12345"));
        QVERIFY(!stored.contains(KVTMD5::md5("abc12345").toUtf8()));
        QVERIFY(!(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    }

    void transportFailureKeepsEverything()
    {
        // A plain-text 500 answer stands for a transport failure rather than a service refusal.
        m_service.enqueue("secondRegister", FakeService::Answer::raw("oops", "text/plain", 500));
        GuiFixture f;
        auto *set = open(f, {"FROMREGISTER", "13900001111", "", {}, {}});
        set->passWordTextF->setText("abc12345");
        set->confirmPasswordTextF->setText("abc12345");
        GuiFixture::tap(set->nextBtn);
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(set->view()) == "呀！网络开小差了~"; }));
        // After the failure the progress overlay is gone, nobody is logged in and nothing is
        // presented, so the member can retry.
        QVERIFY(!set->progressOverlay());
        QCOMPARE(KVTUserModel::sharedUserModel()->uid(), QString(""));
        QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
    }
};

QTEST_MAIN(TestSetPassword)
#include "tst_setpassword.moc"
