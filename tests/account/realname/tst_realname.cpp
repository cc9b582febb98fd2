/*
 * Covers the real-name form: the order of its checks, its typing limits, how it behaves for each
 * opener, refusals, success with its delayed exit, a late answer after the screen has gone, the
 * hotline, and the masking on the identity page. login writes a session and, for a non-empty uid,
 * that member's settings. open either pushes the form or presents it inside a new navigation
 * controller, depending on from. initTestCase sets the DelayedStep pause to zero and installs a
 * URL handler that opens nothing, so dialling and exit pauses do not hold up or leave the test.
 * init wipes the documents directory and logs in kUid as unverified before every test.
 */
#include "account/realname/KVTRealNameAuthController.h"
#include "account/realname/KVTidentifyViewController.h"
#include "app/KVTNavigationController.h"
#include "app/KVTTabBarController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/FilteredLineEdit.h"
#include "platform/ImageButton.h"
#include "platform/DelayedStep.h"
#include "platform/Toast.h"
#include "platform/UrlOpener.h"
#include "service/AppConfig.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "ui/MaskedText.h"
#include "ui/STAlertView.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
const QString kUid = QStringLiteral("u1001");
// kCard passes the form's ID check; the same number ending in 5 fails it, as the "bad card" row
// shows.
const QString kCard = QStringLiteral("440306199001010014");
} // namespace

class TestRealName : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Resets the shared model, then sets and saves uid and token. An empty uid returns before any
    // settings are written, so the "nobody logged in" case has no settings at all. isVerify
    // defaults to "0".
    void login(const QString &uid, const QString &isVerify = QStringLiteral("0"))
    {
        KVTUserModel::resetSharedForTesting();
        KVTUserModel *session = KVTUserModel::sharedUserModel();
        session->setUid(uid);
        session->setAccess_token(QStringLiteral("stored-token"));
        KVTUserModel::saveModel(session);
        if (uid.isEmpty())
            return;
        KVTSetting setting;
        setting.user().uid = uid;
        setting.user().mobile = QStringLiteral("13800138000");
        setting.user().isVerify = isVerify;
        setting.save();
    }

    // PUSHBACK pushes the form onto the current navigation stack; every other value of from
    // presents it inside a new KVTNavigationController. The settle lets the form appear before the
    // test touches it.
    KVTRealNameAuthController *open(GuiFixture &f, const QString &from, const QString &idNum = QString())
    {
        auto *form = new KVTRealNameAuthController;
        form->setFrom(from);
        form->setIDNum(idNum);
        if (from == QLatin1String("PUSHBACK"))
            f.topScreen()->navigationController()->pushViewController(form, false);
        else
            f.topScreen()->presentViewController(new KVTNavigationController(form), false);
        GuiFixture::settle();
        return form;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
        DelayedStep::setDelayOverrideForTesting(0);
        UrlOpener::setHandler([](const QUrl &) { return true; });
    }

    void init()
    {
        m_service.reset();
        QDir(AppConfig::shared().documentsDir()).removeRecursively();
        login(kUid);
    }

    // success raises the pause to 500 ms, so it is put back to zero after every test.
    void cleanup()
    {
        DelayedStep::setDelayOverrideForTesting(0);
        GuiFixture::settle();
    }

    // "no name, bad card" shows that the name is checked before the card: the card's format error
    // never surfaces.
    void checksRunInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing") << "" << "" << "请输入真实姓名！";
        QTest::newRow("no name, bad card") << "" << "123" << "请输入真实姓名！";
        QTest::newRow("no card") << "张三" << "" << "请输入身份证号码！";
        QTest::newRow("bad card") << "张三" << "440306199001010015" << "请输入正确的身份证格式!";
    }

    void checksRunInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, card);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTRealNameAuthController *form = open(f, "PUSHBACK");
        form->nameTextF->setText(name);
        form->IDTextF->setText(card);
        GuiFixture::tap(form->nextBtn);
        QCOMPARE(Toast::currentText(form->view()), toast);
        QCOMPARE(m_service.requestCountOnceAnswered("realnameVerify"), 0);
    }

    // Pasting twenty digits leaves the field empty, so an over-long paste is refused whole rather
    // than cut. Typing nineteen characters keeps eighteen. The name holds thirty characters and
    // refuses a thirty-first typed one, while backspace still removes one.
    void typingLimits()
    {
        GuiFixture f;
        KVTRealNameAuthController *form = open(f, "PUSHBACK");
        f.window()->activateWindow();
        QGuiApplication::clipboard()->setText(QString(20, QChar('1')));
        form->IDTextF->setFocus();
        form->IDTextF->paste();
        QVERIFY(form->IDTextF->text().isEmpty());
        GuiFixture::type(form->IDTextF, "4403061990010100149");
        QCOMPARE(form->IDTextF->text(), QString("440306199001010014"));
        QTest::keyClick(form->IDTextF, Qt::Key_Backspace);
        QCOMPARE(form->IDTextF->text().size(), 17);

        form->nameTextF->setText(QString(30, QChar(u'名')));
        QCOMPARE(form->nameTextF->text().size(), 30);
        form->nameTextF->setFocus();
        form->nameTextF->end(false);
        QTest::keyClicks(form->nameTextF, "a");
        QCOMPARE(form->nameTextF->text().size(), 30);
        QTest::keyClick(form->nameTextF, Qt::Key_Backspace);
        QCOMPARE(form->nameTextF->text().size(), 29);
    }

    // locked: only from KFROMCHP with a valid ID card number is the number shown and made
    // read-only; the sixteen-digit number that is not an ID card is left out and the field stays
    // editable. skip: a right bar item exists for every opener except PUSHBACK.
    void openedFrom_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("skip");
        QTest::newRow("pushed back") << "PUSHBACK" << "" << false << false;
        QTest::newRow("registration") << "FROMREGISTER" << "" << false << true;
        QTest::newRow("card activation, a card number") << "KFROMCHP" << kCard << true << true;
        QTest::newRow("card activation, not a card number") << "KFROMCHP" << "6200001234567890" << false << true;
    }

    void openedFrom()
    {
        QFETCH(QString, from);
        QFETCH(QString, idNum);
        QFETCH(bool, locked);
        QFETCH(bool, skip);
        GuiFixture f;
        Screen *opener = f.topScreen();
        KVTRealNameAuthController *form = open(f, from, idNum);
        QCOMPARE(form->IDTextF->isReadOnly(), locked);
        QCOMPARE(form->IDTextF->text(), locked ? idNum : QString());
        QCOMPARE(bool(form->rightBarItem), skip);
        QCOMPARE(form->rightBarItems().isEmpty(), !skip);

        // Back closes the whole presented stack, or pops.
        GuiFixture::tap(form->backItem);
        GuiFixture::settle();
        QCOMPARE(f.topScreen(), opener);
        QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
    }

    // A code 2 refusal shows an alert and a code 1 refusal a toast. The message contains HTML tags
    // and is expected verbatim in both.
    void refusals_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("alert");
        QTest::newRow("code 2: an alert") << 2 << true;
        QTest::newRow("code 1: a toast") << 1 << false;
    }

    void refusals()
    {
        QFETCH(int, code);
        QFETCH(bool, alert);
        m_service.enqueue("realnameVerify",
                          FakeService::Answer::envelope(QJsonValue::Null, code, "<b>姓名与身份证不符</b>"));
        GuiFixture f;
        KVTRealNameAuthController *form = open(f, "PUSHBACK");
        form->nameTextF->setText("张三");
        form->IDTextF->setText(kCard);
        GuiFixture::tap(form->nextBtn);
        // Waiting until the request is counted and the overlay is gone ensures the refusal has
        // been handled before it is inspected.
        QVERIFY(GuiFixture::waitFor([&] { return m_service.requestCount("realnameVerify") == 1 && !form->progressOverlay(); }));
        if (alert) {
            QVERIFY(form->alert());
            AlertPanel *panel = form->alert()->alertView();
            QVERIFY(panel->title().isEmpty());
            QCOMPARE(panel->message(), QString("<b>姓名与身份证不符</b>"));
            QCOMPARE(panel->buttonTitles(), QStringList{"确定"});
            panel->clickButton(0);
        } else {
            QCOMPARE(Toast::currentText(form->view()), QString("<b>姓名与身份证不符</b>"));
        }
        QCOMPARE(f.topScreen(), form);
        // A refusal leaves the member unverified, keeps the form open and keeps what was typed.
        QCOMPARE(KVTSetting::userSettingWithUid(kUid)->user().isVerify, QString("0"));
        QCOMPARE(form->nameTextF->text(), QString("张三"));
    }

    // An isVerify of "2" ends as "1" after success, like "0". With no uid logged in, the request
    // carries no uid key and no settings are checked.
    void success_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("isVerify");
        QTest::addColumn<QString>("from");
        QTest::newRow("unverified, pushed back") << kUid << "0" << "PUSHBACK";
        QTest::newRow("odd value, pushed back") << kUid << "2" << "PUSHBACK";
        QTest::newRow("registration") << kUid << "" << "FROMREGISTER";
        QTest::newRow("nobody logged in") << "" << "" << "PUSHBACK";
    }

    void success()
    {
        QFETCH(QString, uid);
        QFETCH(QString, isVerify);
        QFETCH(QString, from);
        login(uid, isVerify);
        // Long enough to see the toast before the screen goes, short for a test.
        DelayedStep::setDelayOverrideForTesting(500);
        m_service.enqueueEnvelope("realnameVerify", QJsonObject{});
        GuiFixture f;
        Screen *opener = f.topScreen();
        QPointer<Screen> oldShell = f.shell();
        KVTRealNameAuthController *form = open(f, from);
        // Choosing woman is checked on the form only: the expected keys hold no sex field.
        form->womanBtnClick();
        QVERIFY(!form->isMan());
        form->nameTextF->setText("张三");
        // A fifteen-digit ID number passes the local checks.
        form->IDTextF->setText("130503670401001");
        GuiFixture::tap(form->nextBtn);
        // While it is out: a second tap is ignored and the screen cannot be left.
        QVERIFY(form->isRequesting());
        QVERIFY(!form->backItem->isEnabled());
        if (form->rightBarItem)
            QVERIFY(!form->rightBarItem->isEnabled());
        // A direct second call while the request is out must not add a request; the count of 1
        // below confirms this.
        form->nextBtnClick();
        const auto request = m_service.waitForRequest("realnameVerify");
        QVERIFY(request);
        QStringList keys{"access_token", "name", "identify"};
        if (!uid.isEmpty())
            keys << "uid";
        QCOMPARE(request->keys(), keys);
        QCOMPARE(request->value("identify"), QString("130503670401001"));
        QCOMPARE(request->value("name"), QString("张三"));
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(form->view()) == "实名认证成功！"; }));
        QCOMPARE(f.topScreen(), form); // the member sees the outcome first
        QCOMPARE(m_service.requestCount("realnameVerify"), 1);
        if (!uid.isEmpty())
            QCOMPARE(KVTSetting::userSettingWithUid(uid)->user().isVerify, QString("1"));
        // After the (here shortened) pause.
        if (from == "PUSHBACK") {
            // A pushed form pops back to its opener once the pause has passed.
            QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() == opener; }));
        } else {
            // From registration, the old shell is destroyed and a tab bar controller becomes the
            // root with nothing presented over it.
            QVERIFY(GuiFixture::waitFor([&] { return !oldShell; }));
            QVERIFY(qobject_cast<KVTTabBarController *>(f.window()->rootViewController()));
            QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
        }
    }

    void lateAnswerDiesWithTheScreen()
    {
        // The answer is delayed 200 ms so that it arrives after the form has been popped.
        m_service.enqueue("realnameVerify", FakeService::Answer::envelope(QJsonObject{}).after(200));
        GuiFixture f;
        KVTRealNameAuthController *form = open(f, "PUSHBACK");
        form->nameTextF->setText("张三");
        form->IDTextF->setText(kCard);
        GuiFixture::tap(form->nextBtn);
        QVERIFY(m_service.waitForRequest("realnameVerify"));
        form->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
        GuiFixture::waitForInEventLoop([] { return false; }, 400); // the answer arrives meanwhile
        // The late success must not mark the member verified once the form is gone.
        QCOMPARE(KVTSetting::userSettingWithUid(kUid)->user().isVerify, QString("0"));
    }

    void hotline()
    {
        QUrl dialled;
        // The handler records the URL instead of opening it; the no-op handler is put back at the
        // end so later tests do not write into this local.
        UrlOpener::setHandler([&dialled](const QUrl &url) { dialled = url; return true; });
        GuiFixture f;
        KVTRealNameAuthController *form = open(f, "PUSHBACK");
        QVERIFY(form->phoneLabel->text().contains("400-000-0000"));
        form->telButton();
        AlertPanel *panel = form->alert()->alertView();
        QCOMPARE(panel->title(), QString("温馨提示"));
        QCOMPARE(panel->message(), QString("是否拨打客服热线\n400-000-0000"));
        QCOMPARE(panel->buttonTitles(), (QStringList{"取消", "拨打"}));
        panel->clickButton(1);
        // The dial button opens a tel URL with the hyphens taken out of the displayed number.
        QCOMPARE(dialled, QUrl("tel:4000000000"));
        UrlOpener::setHandler([](const QUrl &) { return true; });
    }

    // Names: one character becomes "**" plus it; two become "*" plus the last; three become "**"
    // plus the last; four keep the first two, then "**", then the last. Characters outside the
    // basic plane count as one each. Cards of fifteen or more digits keep the first six and the
    // last three with eight stars between, whatever the hidden length: both "130503670401001" and
    // kCard show exactly eight stars. The shorter cards here are shown unchanged.
    void masks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("shownCard");
        QTest::newRow("one character") << "张" << "123" << "**张" << "123";
        QTest::newRow("two characters") << "张三" << "12345678901234" << "*三" << "12345678901234";
        QTest::newRow("three characters") << "欧阳娜" << "130503670401001" << "**娜" << "130503********001";
        QTest::newRow("four characters") << "欧阳娜娜" << kCard << "欧阳**娜" << "440306********014";
        QTest::newRow("outside the basic plane") << "𠀀𠀁𠀂𠀃" << kCard << "𠀀𠀁**𠀃" << "440306********014";
        QTest::newRow("empty name") << "" << kCard << "" << "440306********014";
    }

    void masks()
    {
        QFETCH(QString, name);
        QFETCH(QString, card);
        QFETCH(QString, shownName);
        QFETCH(QString, shownCard);
        KVTUser user;
        user.realName = name;
        user.cardNumber = card;
        GuiFixture f;
        auto *page = new KVTidentifyViewController;
        page->setUser(user);
        f.topScreen()->navigationController()->pushViewController(page, false);
        GuiFixture::settle();
        QCOMPARE(page->realNameText(), shownName);
        QCOMPARE(page->cardNumberText(), shownCard);
    }

    // Here the user arrives through the "user" property with no real name, and both texts are
    // expected empty. In the empty-name row of masks, which goes through setUser, the masked card
    // is still shown.
    void identityPageWithoutAName()
    {
        KVTUser user;
        user.cardNumber = kCard;
        GuiFixture f;
        auto *page = new KVTidentifyViewController;
        page->setProperty("user", QVariant::fromValue(user));
        f.topScreen()->navigationController()->pushViewController(page, false);
        GuiFixture::settle();
        QVERIFY(page->realNameText().isEmpty());
        QVERIFY(page->cardNumberText().isEmpty());
    }
};

QTEST_MAIN(TestRealName)
#include "tst_realname.moc"
