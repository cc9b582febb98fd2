/*
 * Tests the activation half of the register-and-activate screen. It covers the document-type list
 * and double taps on it, the local ID check and the "verifyCardInCIS" request with the routes its
 * answers take, and step 2's local checks, code request ("phoneTest") and mobile check
 * ("verifyMobileInCIS"). CodeScreenSession starts the fake service once and resets it before each
 * test. Step 2 and set-password screens are either reached through the flow or pushed directly
 * with their inputs as named properties. ManualTicker::runningCount shows whether a code countdown
 * was started.
 */
#include "account/password/KVTSetPasswordController.h"
#include "account/register/KVTActivateController.h"
#include "account/register/KVTActivateStep2Controller.h"
#include "account/register/KVTRegisterAndActivateController.h"
#include "CodeScreenSession.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "LocalRefusal.h"
#include "ManualTicker.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationContainer.h"
#include "platform/Toast.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {
const QString kId = QStringLiteral("110101199003070011");
} // namespace

class TestActivate : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Tapping the centre of the second tab of the segment control switches the screen to its
    // activation part before any test uses it.
    KVTRegisterAndActivateController *open(GuiFixture &f)
    {
        auto *c = f.push<KVTRegisterAndActivateController>("Login", "RegisterAndActivate");
        GuiFixture::tap(c->segmentControl, c->segmentControl->tabRect(1).center());
        return c;
    }

    // Opens the list, then taps the centre of the row in the list's viewport coordinates.
    static void choose(KVTActivateController *a, int row)
    {
        GuiFixture::tap(a->listBtn);
        QListView *list = a->typeTableView;
        GuiFixture::tap(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
    }

    // By default step 2 opens with index "1" and kId as IDNum.
    KVTActivateStep2Controller *openStep2(GuiFixture &f, const QString &index = "1", const QString &id = kId)
    {
        return f.push<KVTActivateStep2Controller>("Login", "ActivateStep2", {{"index", index}, {"IDNum", id}});
    }

private Q_SLOTS:
    // If the session cannot start, every test in the class fails here.
    void initTestCase() { QVERIFY(CodeScreenSession::start(m_service)); }
    void init() { CodeScreenSession::reset(m_service); }

    // The default type code is 1. The list shows four rows at a fixed geometry, and tapping the
    // button again does not close it; only a choice does. Row 2 gives the passport label and code
    // 3, so the code is not just the row number.
    void dropDownStaysOpenUntilAChoice()
    {
        GuiFixture f;
        KVTActivateController *a = open(f)->activateCon();
        QCOMPARE(a->index(), 1);
        QVERIFY(!a->typeTableView->isVisible());
        GuiFixture::tap(a->listBtn);
        QVERIFY(a->isOpen());
        QVERIFY(a->typeTableView->isVisible());
        QCOMPARE(a->typeTableView->model()->rowCount(), 4);
        QCOMPARE(a->typeTableView->geometry(), QRect(15, 17, 92, 180));
        GuiFixture::tap(a->listBtn);
        QVERIFY(a->typeTableView->isVisible());
        choose(a, 2);
        QVERIFY(!a->isOpen());
        QVERIFY(!a->typeTableView->isVisible());
        QCOMPARE(a->typeL->text(), QString("护照"));
        QCOMPARE(a->index(), 3);
    }

    // Two rows for each type name: a second tap on the same spot, and a second tap on the number
    // field.
    void doubleTapOnADocumentTypeActsOnce_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("onTheField"); // the second tap on the number field
        for (int row = 0; row < KVTActivateController::typeNames().size(); ++row) {
            const QByteArray name = KVTActivateController::typeNames().at(row).toUtf8();
            QTest::addRow("%s", name.constData()) << row << false;
            // Nothing that takes focus lies under the list: a member going
            // on to the number field at once is what gives one focus.
            QTest::addRow("%s, then the number field", name.constData()) << row << true;
        }
    }

    // The second tap of a double tap on a type lands where the list was:
    // it reopens nothing, presses nothing beneath and gives no field the
    // keyboard, however often the list is opened; nor does a tap on the
    // number field as quick. The member typed the number first and tapped
    // the title, so the field was the last to lose focus; a key typed after
    // each double tap reaches no field.
    void doubleTapOnADocumentTypeActsOnce()
    {
        QFETCH(int, row);
        QFETCH(bool, onTheField);
        GuiFixture f;
        KVTRegisterAndActivateController *c = open(f);
        KVTActivateController *a = c->activateCon();
        GuiFixture::settle();
        NavigationBar *bar = c->navigationController()->navigationBar();
        // The middle of the bar horizontally, and vertically the centre of the lower kBarHeight
        // band of the kHeight-tall bar. Clicking there takes focus away from the field, as each
        // round checks.
        const QPoint title(bar->width() / 2, NavigationBar::kHeight - NavigationBar::kBarHeight / 2);
        GuiFixture::clickInWindow(a->numerTextF);
        QCOMPARE(QApplication::focusWidget(), a->numerTextF);
        // "E1234" is typed first so that every round can prove the number field kept it and gained
        // nothing.
        GuiFixture::typeAtFocus(f.window(), QStringLiteral("E1234"));
        // The fields are collected once and snapshotted before each double tap, so a stray "z" in
        // any of them fails the test and names that field.
        const QList<QLineEdit *> fields = c->view()->findChildren<QLineEdit *>();
        const auto texts = [&fields] {
            QStringList all;
            for (QLineEdit *field : fields)
                all << field->text();
            return all;
        };
        QListView *list = a->typeTableView;
        // Three rounds show that reopening the list does not change the outcome.
        for (int round = 1; round <= 3; ++round) {
            const QByteArray inRound = "round " + QByteArray::number(round);
            GuiFixture::clickInWindow(bar, title);
            QVERIFY2(!QApplication::focusWidget(), inRound);
            GuiFixture::clickInWindow(a->listBtn);
            QVERIFY2(list->isVisible(), inRound);
            const QStringList textsBefore = texts();
            const QPoint at = list->viewport()->mapTo(f.window(), list->visualRect(list->model()->index(row, 0)).center());
            const QPoint second = onTheField ? a->numerTextF->mapTo(f.window(), a->numerTextF->rect().center()) : at;
            // The two taps come 80 ms apart; the second lands where the row was or on the number
            // field.
            GuiFixture::quickTapsInWindow(f.window(), at, second, 80);
            GuiFixture::settle();
            // With no field focused, this key must change no text.
            GuiFixture::typeAtFocus(f.window(), QStringLiteral("z"));

            QVERIFY2(!list->isVisible(), inRound);
            QVERIFY2(!a->isOpen(), inRound);
            QCOMPARE(a->typeL->text(), KVTActivateController::typeNames().at(row));
            QCOMPARE(a->index(), KVTActivateController::codeForRow(row));
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(!focus, inRound + ": focus went to " + (focus ? focus->objectName().toUtf8() : QByteArray()));
            const QStringList textsAfter = texts();
            for (int i = 0; i < fields.size(); ++i) {
                QVERIFY2(textsAfter.at(i) == textsBefore.at(i),
                         inRound + ": the key went to " + fields.at(i)->objectName().toUtf8());
                QVERIFY2(!fields.at(i)->hasSelectedText(), qPrintable(fields.at(i)->objectName()));
            }
            // Besides the choice, the double tap must raise no toast or alert and must not leave
            // the screen; no card check is ever sent.
            QVERIFY(Toast::currentText(a->view()).isEmpty());
            QVERIFY(AlertPanel::visiblePanels(f.window()).isEmpty());
            QCOMPARE(f.topScreen(), c);
        }
        QCOMPARE(a->numerTextF->text(), QString("E1234"));
        QCOMPARE(m_service.requestCountOnceAnswered("verifyCardInCIS"), 0);
    }

    // An empty sent means the number is refused locally with the ID format toast. Row -1 keeps the
    // default identity card. The other types skip the ID check entirely: the travel permit sends
    // even an empty number with code "5", and the passport number is sent with its spaces as
    // typed.
    void cardTypesAndTheIdentityCheck_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sent"); // empty: refused locally
        QTest::newRow("default, identity card") << -1 << kId << "1";
        QTest::newRow("identity card, bad number") << 0 << "110101199003070012" << "";
        QTest::newRow("identity card, empty") << 0 << "" << "";
        QTest::newRow("officer's card, anything") << 1 << "军字123" << "2";
        QTest::newRow("passport as typed") << 2 << " e12345678 " << "3";
        QTest::newRow("travel permit sends 5") << 3 << "" << "5";
    }

    void cardTypesAndTheIdentityCheck()
    {
        QFETCH(int, row);
        QFETCH(QString, number);
        QFETCH(QString, sent);
        // Every row that reaches the service gets a code 1 refusal, whose message then shows as a
        // toast.
        m_service.enqueue("verifyCardInCIS", FakeService::Answer::envelope(QJsonValue::Null, 1, "未查询到会员卡"));
        GuiFixture f;
        KVTActivateController *a = open(f)->activateCon();
        if (row >= 0)
            choose(a, row);
        a->numerTextF->setText(number);
        GuiFixture::tap(a->nextBtn);
        if (sent.isEmpty()) {
            QCOMPARE(Toast::currentText(a->view()), QString("请输入正确的身份证格式!"));
            QCOMPARE(m_service.requestCountOnceAnswered("verifyCardInCIS"), 0);
            return;
        }
        const auto request = m_service.waitForRequest("verifyCardInCIS");
        QVERIFY(request);
        QCOMPARE(request->keys(), QStringList({"access_token", "cardType", "cardId", "registPhone"}));
        QCOMPARE(request->value("cardType"), sent);
        QCOMPARE(request->value("cardId"), number);
        // Entered directly: no mobile from registration.
        QCOMPARE(request->value("registPhone"), QString(""));
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(a->view()) == "未查询到会员卡"; }));
    }

    // data is the JSON text of the answer's "data". It is wrapped in brackets and read back as the
    // first array element, so a scalar such as null parses, since QJsonDocument needs an object or
    // array at the top. Code 0 goes to step 2, with cardType taken from data or "1" when it is
    // missing or empty. Code 4 alerts, then opens set-password. Code 2 alerts and stays. Any other
    // code shows a toast.
    void cardCheckAnswers_data()
    {
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QByteArray>("data"); // JSON of "data"
        QTest::addColumn<QString>("registPhone");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("cardType");
        QTest::newRow("found") << 0 << QByteArray("{}") << "" << "step2" << "1";
        QTest::newRow("found, service names the type") << 0 << QByteArray(R"({"cardType":3})") << "" << "step2" << "3";
        QTest::newRow("found, empty type") << 0 << QByteArray(R"({"cardType":""})") << "" << "step2" << "1";
        QTest::newRow("bound, entered directly") << 4 << QByteArray(R"({"cardType":"2"})") << "" << "setPassword" << "";
        QTest::newRow("bound, from registration") << 4 << QByteArray("null") << "13900001111" << "setPassword" << "";
        QTest::newRow("activated already") << 2 << QByteArray("null") << "" << "inform" << "";
        QTest::newRow("not found") << 1 << QByteArray(R"({"cardType":"2"})") << "" << "toast" << "";
        QTest::newRow("other code") << 7 << QByteArray("null") << "" << "toast" << "";
    }

    void cardCheckAnswers()
    {
        QFETCH(int, errorCode);
        QFETCH(QByteArray, data);
        QFETCH(QString, registPhone);
        QFETCH(QString, outcome);
        QFETCH(QString, cardType);
        m_service.enqueue("verifyCardInCIS",
                          FakeService::Answer::envelope(QJsonDocument::fromJson("[" + data + "]").array().at(0),
                                                        errorCode, "服务说明"));
        GuiFixture f;
        auto *c = open(f);
        KVTActivateController *a = c->activateCon();
        if (!registPhone.isEmpty())
            a->setRegistPhone(registPhone);
        a->numerTextF->setText(kId);
        GuiFixture::tap(a->nextBtn);
        const auto request = m_service.waitForRequest("verifyCardInCIS");
        QVERIFY(request);
        // registPhone is sent as set from registration, or as "" when the number was entered
        // directly.
        QCOMPARE(request->value("registPhone"), registPhone);

        if (outcome == "step2") {
            QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTActivateStep2Controller *>(f.topScreen()); }));
            auto *step2 = qobject_cast<KVTActivateStep2Controller *>(f.topScreen());
            QCOMPARE(step2->index(), cardType);
            QCOMPARE(step2->IDNum(), kId);
        } else if (outcome == "toast") {
            QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(a->view()) == "服务说明"; }));
            QVERIFY(AlertPanel::visiblePanels(f.window()).isEmpty());
            QCOMPARE(f.topScreen(), c);
        } else {
            // Codes 2 and 4 show the service's message in an alert with an empty title and one
            // button; the route splits only after that button is pressed.
            AlertPanel *panel = f.waitForAlert();
            QVERIFY(panel);
            QCOMPARE(panel->title(), QString());
            QCOMPARE(panel->message(), QString("服务说明"));
            QCOMPARE(panel->buttonTitles(), QStringList({"确定"}));
            panel->clickButton(0);
            GuiFixture::settle();
            if (outcome == "inform") {
                QCOMPARE(f.topScreen(), c);
            } else {
                auto *set = qobject_cast<KVTSetPasswordController *>(f.topScreen());
                QVERIFY(set);
                QCOMPARE(set->from(), QString("KFROMCHP"));
                QCOMPARE(set->mobile(), registPhone);
                // Even when entered directly, mobile must be an empty string rather than null,
                // since a null property is left unset.
                QVERIFY(!set->mobile().isNull());
                QCOMPARE(set->IDNum(), kId);
                // The card type is not handed on after code 4, even when data names one, as in the
                // "bound, entered directly" row.
                QVERIFY(set->cardType().isEmpty());
            }
        }
    }

    // The checks run in order: the mobile must be present, then well formed (ten digits fails),
    // then the code present, then the agreement ticked.
    void step2Checks_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing") << "" << "" << false << "请输入手机号码";
        QTest::newRow("bad mobile, full-width mark") << "1390000111" << "123456" << true << "手机号码格式不正确！";
        QTest::newRow("no code") << "13900001111" << "" << true << "验证码不允许为空";
        QTest::newRow("not agreed") << "13900001111" << "123456" << false << "请阅读并同意《卡维拓会员服务协议》!";
    }

    void step2Checks()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, code);
        QFETCH(bool, agree);
        QFETCH(QString, toast);
        GuiFixture f;
        auto *step2 = openStep2(f);
        step2->phoneTextF->setText(mobile);
        step2->authCodeTextF->setText(code);
        if (agree)
            GuiFixture::tap(step2->agreeImg);
        LocalRefusal::check(m_service, step2, step2->nextBtn, toast, "verifyMobileInCIS");
    }

    void step2CodeRequest_data()
    {
        QTest::addColumn<int>("errorCode");
        QTest::newRow("sent") << 0;
        QTest::newRow("mobile not the card's") << 2;
        QTest::newRow("refused") << 9;
    }

    void step2CodeRequest()
    {
        QFETCH(int, errorCode);
        m_service.enqueue("phoneTest", FakeService::Answer::envelope(QJsonObject{}, errorCode, "服务说明"));
        GuiFixture f;
        // Index "5" and id "H1234567" are expected back verbatim as the request's cardType and
        // cardId.
        auto *step2 = openStep2(f, "5", "H1234567");
        step2->phoneTextF->setText("13900001111");
        GuiFixture::tap(step2->getAuthCodeBtn);
        // The button is disabled and the overlay shown as soon as it is tapped, before any answer
        // arrives.
        QVERIFY(!step2->getAuthCodeBtn->isEnabled());
        QVERIFY(step2->progressOverlay());
        const auto request = m_service.waitForRequest("phoneTest");
        QVERIFY(request);
        QCOMPARE(request->keys(), QStringList({"access_token", "mobile", "type", "business", "cardType", "cardId"}));
        QCOMPARE(request->value("mobile"), QString("13900001111"));
        QCOMPARE(request->value("type"), QString("0"));
        QCOMPARE(request->value("business"), QString("activation"));
        QCOMPARE(request->value("cardType"), QString("5"));
        QCOMPARE(request->value("cardId"), QString("H1234567"));
        QVERIFY(GuiFixture::waitFor([&] { return !step2->progressOverlay(); }));
        // On success the button shows a countdown starting at 89, a success toast appears and
        // exactly one ticker runs. On failure the button is enabled again and no ticker runs. Code
        // 2 shows an alert with a single close button and stays on step 2; other codes show the
        // message as a toast.
        if (errorCode == 0) {
            QCOMPARE(step2->getAuthCodeBtn->text(), QString("重新获取(89)"));
            QCOMPARE(Toast::currentText(step2->view()), QString("验证码发送成功!"));
            QCOMPARE(ManualTicker::runningCount(), 1);
            return;
        }
        QVERIFY(step2->getAuthCodeBtn->isEnabled());
        QCOMPARE(ManualTicker::runningCount(), 0);
        if (errorCode == 2) {
            AlertPanel *panel = f.waitForAlert();
            QVERIFY(panel);
            QCOMPARE(panel->buttonTitles(), QStringList({"关闭"}));
            panel->clickButton(0);
            GuiFixture::settle();
            QCOMPARE(f.topScreen(), step2);
        } else {
            QCOMPARE(Toast::currentText(step2->view()), QString("服务说明"));
        }
    }

    void step2MobileCheck_data()
    {
        QTest::addColumn<int>("errorCode");
        QTest::newRow("accepted") << 0;
        QTest::newRow("mobile not the card's") << 2;
        QTest::newRow("wrong code") << 3;
    }

    // On acceptance, set-password opens with from FROMACTIVATE, the typed mobile and code, IDNum
    // from step 2's id, and cardType from its index ("3" here). Code 2 shows an alert with a
    // single close button; any other refusal shows the message as a toast.
    void step2MobileCheck()
    {
        QFETCH(int, errorCode);
        m_service.enqueue("verifyMobileInCIS", FakeService::Answer::envelope(QJsonObject{}, errorCode, "服务说明"));
        GuiFixture f;
        auto *step2 = openStep2(f, "3", "E12345678");
        step2->phoneTextF->setText("13900001111");
        step2->authCodeTextF->setText("123456");
        GuiFixture::tap(step2->agreeImg);
        GuiFixture::tap(step2->nextBtn);
        const auto request = m_service.waitForRequest("verifyMobileInCIS");
        QVERIFY(request);
        QCOMPARE(request->keys(),
                 QStringList({"access_token", "mobile", "phoneCode", "type", "business", "cardType", "cardId"}));
        QCOMPARE(request->value("phoneCode"), QString("123456"));
        QCOMPARE(request->value("business"), QString("activation"));
        QCOMPARE(request->value("cardType"), QString("3"));
        QCOMPARE(request->value("cardId"), QString("E12345678"));
        if (errorCode == 0) {
            QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTSetPasswordController *>(f.topScreen()); }));
            auto *set = qobject_cast<KVTSetPasswordController *>(f.topScreen());
            QCOMPARE(set->from(), QString("FROMACTIVATE"));
            QCOMPARE(set->mobile(), QString("13900001111"));
            QCOMPARE(set->IDNum(), QString("E12345678"));
            QCOMPARE(set->cardType(), QString("3"));
            QCOMPARE(set->authCode(), QString("123456"));
        } else if (errorCode == 2) {
            AlertPanel *panel = f.waitForAlert();
            QVERIFY(panel);
            QCOMPARE(panel->buttonTitles(), QStringList({"关闭"}));
            panel->clickButton(0);
        } else {
            QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(step2->view()) == "服务说明"; }));
        }
    }
};

QTEST_MAIN(TestActivate)
#include "tst_activate.moc"
