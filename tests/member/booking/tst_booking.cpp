/*
 * Tests the member's booking form for a ticket against the fake service. Each case pushes the form
 * from the storyboard with a fixed clock, a ticket and a member number, then fills it through the
 * same calls its pickers and fields use. It then checks what the member sees and the exact
 * reservationConfirmed request. initTestCase stores the booking member, whose name, document
 * number and phone prefill the form; it also makes every URL open succeed and shortens the delayed
 * pop after success to 50 ms. init resets the service and the user id before each case.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "MemberRecords.h"
#include "member/booking/KVTAddOrderController.h"
#include "member/booking/NuvraPickerView.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/DelayedStep.h"
#include "platform/FilteredLineEdit.h"
#include "platform/MainScreen.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "platform/UrlOpener.h"
#include "service/KVTUserModel.h"
#include "ui/Hotline.h"
#include "ui/STAlertView.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {
// The form's clock. A pick for 2026-06-12 09:30 is about 47 hours ahead and is accepted; a pick
// for 2026-06-11 10:00 is 23 h 59 m 30 s ahead and falls under the 24-hour rule.
const QDateTime kNow(QDate(2026, 6, 10), QTime(10, 0, 30));

// Sets the main screen size for one case and restores 375 × 667 when it goes out of scope, so
// later cases see the default width even after a failure.
struct ScreenSize
{
    explicit ScreenSize(QSize size) { MainScreen::setSize(size); }
    ~ScreenSize() { MainScreen::setSize(QSize(375, 667)); }
};

// A ticket whose number is sent as giftNumber; an empty number makes the booking incomplete.
KVTVipTicketsModel ticket(const QString &number = "T0001")
{
    KVTVipTicketsModel m;
    m.name = "机场贵宾厅服务券";
    m.giftNumber = number;
    m.giftType = "1";
    m.status = "1";
    return m;
}
} // namespace

class TestBooking : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // The model, member number and clock are all set before the push; a storyboard that returned
    // no form of this class would leave a null pointer here.
    KVTAddOrderController *openForm(GuiFixture &f, const QString &memberNum = "M1",
                                    const KVTVipTicketsModel &model = ticket())
    {
        auto *form = qobject_cast<KVTAddOrderController *>(Storyboard::instantiate("Mine", "addOrder"));
        form->setModel(model);
        form->setMemberNum(memberNum);
        form->setClock([] { return kNow; });
        form->setHidesBottomBarWhenPushed(true);
        f.topScreen()->navigationController()->pushViewController(form);
        return form;
    }

    // Name, document number and phone come prefilled from the stored member, so only the rest is
    // filled here. The first pick goes to the time of use, and flyTimeBtnClick points the next
    // pick at the departure time.
    static void fillAll(KVTAddOrderController *form)
    {
        form->didFinishPickView("2026-06-12 09:30"); // time of use
        form->flyTimeBtnClick();
        form->didFinishPickView("2026-06-12 11:45"); // departure
        form->flyNumF()->setText("MU5101");
        form->startCityF()->setText("上海");
        form->endCltyF()->setText("北京");
    }

    // Reads the toast on the key window, where the form's checks show theirs.
    static QString toast() { return Toast::currentText(AppWindow::keyWindow()); }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        MemberRecords::storeBookingMember();
        UrlOpener::setHandler([](const QUrl &) { return true; });
        DelayedStep::setDelayOverrideForTesting(50);
    }

    void init()
    {
        m_service.reset();
        // The user id is set again before each case because one case clears it.
        KVTUserModel::sharedUserModel()->setUid("u1");
    }

    void checksInOrderWithOneToastAtATime_data()
    {
        QTest::addColumn<QString>("emptied");
        // emptied is a field's object name; a "phone:" entry instead sets the phone to the text
        // after the prefix, here ten digits, which is not a mobile number.
        QTest::addColumn<QString>("toast");
        QTest::newRow("time of use") << "useTimeF" << "使用时间不能为空!";
        QTest::newRow("name") << "nameTextF" << "姓名不能为空!";
        QTest::newRow("document number") << "cardsNumF" << "证件号码不能为空!";
        QTest::newRow("phone") << "phoneNumF" << "联系电话不能为空!";
        QTest::newRow("phone not a mobile") << "phone:1380013800" << "手机号码格式不正确!";
        QTest::newRow("flight") << "flyNumF" << "航班号不能为空!";
        QTest::newRow("departure city") << "startCityF" << "出发城市不能为空!";
        QTest::newRow("arrival city") << "endCltyF" << "到达城市不能为空!";
        QTest::newRow("departure time") << "startFlyTimeF" << "起飞时间不能为空!";
    }

    void checksInOrderWithOneToastAtATime()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTAddOrderController *form = openForm(f);
        fillAll(form);
        // Fields are found by object name. Special needs are optional, since an empty value is
        // sent as "", so clearing them adds no toast of its own.
        if (emptied.startsWith("phone:"))
            form->phoneNumF()->setText(emptied.mid(6));
        else
            form->view()->findChild<QLineEdit *>(emptied)->clear();
        // Every check after the failing one fails too: only the first shows.
        form->needsF()->clear();
        GuiFixture::tap(form->confirmBtn());
        QCOMPARE(TestBooking::toast(), toast);
        // A second tap while the toast is up shows nothing new.
        form->phoneNumF()->clear();
        GuiFixture::tap(form->confirmBtn());
        // For rows after the phone, the phone check now fails first, so an unchanged toast shows
        // that the second tap added nothing while the first toast is up.
        QCOMPARE(TestBooking::toast(), toast);
        // Nothing is queued behind the shown toast either.
        QCOMPARE(Toast::pendingCount(AppWindow::keyWindow()), 0);
        QCOMPARE(m_service.requestCount("reservationConfirmed"), 0);
    }

    // Wherever the form is scrolled, the menu opens right under the
    // document-type row, on the form.
    void documentMenuUnderItsRow()
    {
        GuiFixture f;
        KVTAddOrderController *form = openForm(f);
        auto *scroll = form->view()->findChild<QScrollArea *>();
        auto *label = form->view()->findChild<QLabel *>("cardsLabel");
        // Checked with the form at the top and scrolled 120 px down; tapping card3000 each time
        // closes the menu for the next pass.
        for (int offset : {0, 120}) {
            scroll->verticalScrollBar()->setValue(offset);
            form->chooseCard();
            QVERIFY(form->cards()->isVisible());
            // The row is the label's grandparent; the menu's top must equal the row's bottom in
            // the form's coordinates.
            QWidget *row = label->parentWidget()->parentWidget();
            const QPoint rowBottom = row->mapTo(form->view(), QPoint(0, row->height()));
            QCOMPARE(form->cards()->mapTo(form->view(), QPoint()).y(), rowBottom.y());
            GuiFixture::tap(form->cards()->findChild<QPushButton *>("card3000"));
        }
    }

    void documentMenuOpensOnATapOnItsRow_data()
    {
        QTest::addColumn<QString>("where"); // title, chosen, glyph, blank
        QTest::addColumn<QPoint>("dragBy"); // none: a tap
        QTest::addColumn<bool>("opens");
        QTest::newRow("tap on the title") << "title" << QPoint() << true;
        QTest::newRow("tap on the chosen type") << "chosen" << QPoint() << true;
        QTest::newRow("tap on the glyph") << "glyph" << QPoint() << true;
        QTest::newRow("tap at the row's end") << "blank" << QPoint() << true;
        QTest::newRow("drag across the row") << "title" << QPoint(150, 0) << false;
        QTest::newRow("drag up over the row") << "chosen" << QPoint(0, -100) << false;
    }

    // Anywhere on the document-type row a tap opens the menu; a drag that
    // starts there does not.
    void documentMenuOpensOnATapOnItsRow()
    {
        QFETCH(QString, where);
        QFETCH(QPoint, dragBy);
        QFETCH(bool, opens);
        GuiFixture f;
        KVTAddOrderController *form = openForm(f);
        GuiFixture::settle();
        // The whole document-type row is the label's grandparent.
        auto *row = form->cardsLabel()->parentWidget()->parentWidget();
        QVERIFY(row);
        QWidget *target = row;
        QPoint at = row->rect().center();
        if (where == "title") {
            for (QLabel *label : row->findChildren<QLabel *>()) {
                if (label->text() == "证件类型")
                    target = label;
            }
            QVERIFY(target != row);
            at = target->rect().center();
        } else if (where == "chosen") {
            target = form->cardsLabel();
            at = target->rect().center();
        } else if (where == "glyph") {
            target = row->findChild<QPushButton *>("chooseCard");
            at = target->rect().center();
        } else {
            // "blank" is 5 px from the row's right end, halfway down.
            at = QPoint(row->width() - 5, row->height() / 2);
        }
        QVERIFY(!form->cards()->isVisible());
        // A null offset means a click; otherwise it is a drag from the same point by that offset.
        if (dragBy.isNull())
            GuiFixture::clickInWindow(target, at);
        else
            GuiFixture::drag(target, at, at + dragBy);
        GuiFixture::settle();
        QCOMPARE(form->cards()->isVisible(), opens);
    }

    void doubleTapOnADocumentTypeActsOnce_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("where"); // left, middle or right of the item, or its centre
        QTest::addColumn<int>("rounds");    // the menu opened this often on one form
        QTest::addColumn<bool>("typedFirst");
        // Each width with each document kind and each of three spots on its item: one round, with
        // no typing first.
        for (int width : {320, 375})
            for (int item = 0; item < KVTAddOrderController::cardKinds().size(); ++item)
                for (const char *where : {"left", "middle", "right"})
                    QTest::addRow("%d %s %s", width, qPrintable(KVTAddOrderController::cardKinds().at(item).name), where)
                        << width << item << QString::fromLatin1(where) << 1 << false;
        // The member typed in a field and tapped the title first, so focus
        // went nowhere; then the menu is opened three times.
        for (int width : {320, 375})
            for (int item = 0; item < KVTAddOrderController::cardKinds().size(); ++item)
                QTest::addRow("%d %s centre, after typing, three times", width,
                              qPrintable(KVTAddOrderController::cardKinds().at(item).name))
                    << width << item << QStringLiteral("centre") << 3 << true;
    }

    // The second tap of a double tap on a menu item (and its double click)
    // lands where the menu was: it chooses nothing more, focuses and selects
    // no field and switches nothing of the form beneath; a key typed next
    // reaches no field. Between rounds the member taps the title.
    void doubleTapOnADocumentTypeActsOnce()
    {
        QFETCH(int, width);
        QFETCH(int, item);
        QFETCH(QString, where);
        QFETCH(int, rounds);
        QFETCH(bool, typedFirst);
        // Set before the fixture so its window takes the width; the window width is checked right
        // after.
        const ScreenSize size(QSize(width, 568));
        GuiFixture f;
        QCOMPARE(f.window()->width(), width);
        KVTAddOrderController *form = openForm(f);
        GuiFixture::settle();
        NavigationBar *bar = form->navigationController()->navigationBar();
        // The title point is the bar's horizontal middle, half the bar's height above the bottom
        // of the navigation bar.
        const QPoint title(bar->width() / 2, NavigationBar::kHeight - NavigationBar::kBarHeight / 2);
        if (typedFirst) {
            GuiFixture::clickInWindow(form->flyNumF());
            QCOMPARE(QApplication::focusWidget(), form->flyNumF());
            GuiFixture::typeAtFocus(f.window(), QStringLiteral("MU5101"));
            GuiFixture::clickInWindow(bar, title);
            // Tapping the title takes focus from the field and gives it to no widget.
            QCOMPARE(QApplication::focusWidget(), nullptr);
        }
        // Checked state of the service and terminal buttons, compared before and after each round.
        const auto checkedButtons = [form] {
            QList<bool> checked;
            for (QPushButton *b : {form->nationalBtn(), form->internationalBtn(), form->t1Btn(), form->t2Btn(),
                                   form->t3Btn()})
                checked << b->isChecked();
            return checked;
        };
        const QList<QLineEdit *> fields = form->view()->findChildren<QLineEdit *>();
        const auto texts = [&fields] {
            QStringList all;
            for (QLineEdit *field : fields)
                all << field->text();
            return all;
        };
        // Snapshots of the form beneath, taken before any round; each round must leave them
        // unchanged.
        const QList<bool> checkedBefore = checkedButtons();
        const QString serviceBefore = form->flyServceType();
        const QString terminalBefore = form->flyNumType();

        for (int round = 1; round <= rounds; ++round) {
            const QByteArray inRound = "round " + QByteArray::number(round);
            if (round > 1)
                GuiFixture::clickInWindow(bar, title);
            GuiFixture::clickInWindow(form->cardsLabel());
            QVERIFY2(form->cards()->isVisible(), inRound);
            QWidget *focusBefore = QApplication::focusWidget();
            const QStringList textsBefore = texts();
            // Menu items are named card3000 plus the kind's index, e.g. card3002 for index 2.
            auto *button = form->cards()->findChild<QPushButton *>(QStringLiteral("card%1").arg(3000 + item));
            QVERIFY(button);
            // x is 4 px in from the left, 5 px in from the right, or the middle, e.g. 50 on an
            // item 100 px wide.
            const int x = where == "left" ? 4 : where == "right" ? button->width() - 5 : button->width() / 2;
            // A finger lands a little above an item's middle line.
            const int y = where == "centre" ? button->height() / 2 : button->height() / 3;
            const QPoint at = button->mapTo(f.window(), QPoint(x, y));
            QVERIFY(f.window()->rect().contains(at));
            GuiFixture::doubleTapInWindow(f.window(), at, 80);
            GuiFixture::settle();
            // A key typed after the double tap shows whether the second tap gave focus to any
            // field.
            GuiFixture::typeAtFocus(f.window(), QStringLiteral("z"));

            QVERIFY2(!form->cards()->isVisible(), inRound);
            QCOMPARE(form->cardsLabel()->text(), KVTAddOrderController::cardKinds().at(item).name);
            QCOMPARE(form->cardType(), KVTAddOrderController::cardKinds().at(item).code);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus == focusBefore,
                     inRound + ": focus went to " + (focus ? focus->objectName().toUtf8() : QByteArray("nothing")));
            const QStringList textsAfter = texts();
            for (int i = 0; i < fields.size(); ++i) {
                // Only the field focused before the double tap may change, since the typed key
                // goes to it; no field may be left with selected text.
                if (fields.at(i) != focusBefore)
                    QVERIFY2(textsAfter.at(i) == textsBefore.at(i),
                             inRound + ": the key went to " + fields.at(i)->objectName().toUtf8());
                QVERIFY2(!fields.at(i)->hasSelectedText(), qPrintable(fields.at(i)->objectName()));
            }
            QCOMPARE(checkedButtons(), checkedBefore);
            QCOMPARE(form->flyServceType(), serviceBefore);
            QCOMPARE(form->flyNumType(), terminalBefore);
            QVERIFY(!form->nuvraPickerView()->isVisible());
            QVERIFY(AlertPanel::visiblePanels(f.window()).isEmpty());
            QCOMPARE(f.topScreen(), form);
        }
        // The text typed before the rounds survives all of them.
        if (typedFirst)
            QCOMPARE(form->flyNumF()->text(), QString("MU5101"));
    }

    void theExactForm_data()
    {
        // choices is a list of words: one starting with 300 picks card plus that word from the
        // menu, and any other taps the button named word plus Btn. Untouched gives idType 1,
        // outService 2 and T1; card3002, national and t3 give 3, 1 and T3.
        QTest::addColumn<QString>("choices");
        QTest::addColumn<QString>("idType");
        QTest::addColumn<QString>("outService");
        QTest::addColumn<QString>("terminal");
        QTest::newRow("untouched") << "" << "1" << "2" << "T1";
        QTest::newRow("passport, domestic, T3") << "3002 national t3" << "3" << "1" << "T3";
        QTest::newRow("officer, back to international, T2") << "3001 national international t2" << "2" << "2" << "T2";
    }

    void theExactForm()
    {
        QFETCH(QString, choices);
        QFETCH(QString, idType);
        QFETCH(QString, outService);
        QFETCH(QString, terminal);
        GuiFixture f;
        KVTAddOrderController *form = openForm(f);
        fillAll(form);
        // Choices are applied in order, so "national international" ends on international.
        for (const QString &choice : choices.split(' ', Qt::SkipEmptyParts)) {
            if (choice.startsWith("300")) {
                form->chooseCard();
                QVERIFY(form->cards()->isVisible());
                GuiFixture::tap(form->cards()->findChild<QPushButton *>("card" + choice));
                QVERIFY(!form->cards()->isVisible());
            } else {
                GuiFixture::tap(form->view()->findChild<QPushButton *>(choice + "Btn"));
            }
        }
        m_service.enqueueEnvelope("reservationConfirmed", QJsonObject());
        GuiFixture::tap(form->confirmBtn());
        const auto request = m_service.waitForRequest("reservationConfirmed");
        QVERIFY(request);
        // Ordered list comparison: the keys must come in exactly this order.
        QCOMPARE(request->keys(),
                 QStringList({"access_token", "userId", "useTime", "passengerName", "idType", "idNumber",
                              "passengerPhone", "memberId", "outService", "terminal", "flightNumber",
                              "departureCity", "reachCity", "departureTime", "specialNeeds", "giftNumber"}));
        QCOMPARE(request->value("userId"), QString("u1"));
        // The picked time gains ":00" seconds in the request.
        QCOMPARE(request->value("useTime"), QString("2026-06-12 09:30:00"));
        // Name, document number and phone are the stored member's prefills.
        QCOMPARE(request->value("passengerName"), QString("李明"));
        QCOMPARE(request->value("idType"), idType);
        QCOMPARE(request->value("idNumber"), QString("310101199001011234"));
        QCOMPARE(request->value("passengerPhone"), QString("13800138000"));
        QCOMPARE(request->value("memberId"), QString("M1"));
        QCOMPARE(request->value("outService"), outService);
        QCOMPARE(request->value("terminal"), terminal);
        QCOMPARE(request->value("flightNumber"), QString("MU5101"));
        QCOMPARE(request->value("departureCity"), QString("上海"));
        QCOMPARE(request->value("reachCity"), QString("北京"));
        QCOMPARE(request->value("departureTime"), QString("2026-06-12 11:45:00"));
        QCOMPARE(request->value("specialNeeds"), QString(""));
        QCOMPARE(request->value("giftNumber"), QString("T0001"));
    }

    void aCutShortBookingIsNeverSent_data()
    {
        // Each row takes away one identifier the booking needs.
        QTest::addColumn<bool>("noUser");
        QTest::addColumn<bool>("noMember");
        QTest::addColumn<bool>("noNumber");
        QTest::newRow("no user id") << true << false << false;
        QTest::newRow("no member number") << false << true << false;
        QTest::newRow("no ticket number") << false << false << true;
    }

    void aCutShortBookingIsNeverSent()
    {
        QFETCH(bool, noUser);
        QFETCH(bool, noMember);
        QFETCH(bool, noNumber);
        GuiFixture f;
        KVTAddOrderController *form = openForm(f, noMember ? QString() : QString("M1"),
                                               ticket(noNumber ? QString() : QString("T9")));
        fillAll(form);
        // Cleared after the form has opened, so only the submit sees the missing user id.
        if (noUser)
            KVTUserModel::sharedUserModel()->setUid(QString());
        GuiFixture::tap(form->confirmBtn());
        // The form refuses with a toast, and no request reaches the service.
        QCOMPARE(toast(), QString("预约信息不完整"));
        QCOMPARE(m_service.requestCountOnceAnswered("reservationConfirmed"), 0);
    }

    void typedFieldsSurviveAScreenPresentedOverTheForm()
    {
        GuiFixture f;
        KVTAddOrderController *form = openForm(f);
        QCOMPARE(form->nameTextF()->text(), QString("李明"));
        form->nameTextF()->setText("王芳");
        form->cardsNumF()->setText("E1234567");
        // 3002 chooses the passport, shown by its label and sent as code "3".
        form->cardsBtnClick(3002);
        form->dateBtnClick();
        QVERIFY(form->nuvraPickerView()->isVisible());
        // The picker sits on the key window, not inside the form, so the form has to take it away
        // itself.
        QCOMPARE(form->nuvraPickerView()->parentWidget(), AppWindow::keyWindow());

        // The lock screen comes over everything and goes again.
        auto *lock = new PlaceholderScreen("Login", "gesture");
        // The lock screen hides the picker while it covers the form.
        f.window()->present(lock, false, {});
        QVERIFY(!form->nuvraPickerView()->isVisible());
        lock->dismissViewControllerAnimated(false);
        GuiFixture::settle();
        QVERIFY(form->isAppeared());
        QCOMPARE(form->nameTextF()->text(), QString("王芳"));
        QCOMPARE(form->cardsNumF()->text(), QString("E1234567"));
        QCOMPARE(form->phoneNumF()->text(), QString("13800138000"));
        QCOMPARE(form->cardsLabel()->text(), QString("护照"));
        QCOMPARE(form->cardType(), QString("3"));
    }

    void phoneFieldTakesElevenCharacters()
    {
        GuiFixture f;
        KVTAddOrderController *form = openForm(f);
        FilteredLineEdit *phone = form->phoneNumF();
        phone->setFocus();
        // The cursor goes to the end of the prefilled eleven-digit number, so the typed 9 would be
        // a twelfth character and is refused.
        phone->end(false);
        QTest::keyClicks(phone, "9");
        QCOMPARE(phone->text(), QString("13800138000"));
        // Backspace still works on a full field and leaves ten digits.
        QTest::keyClick(phone, Qt::Key_Backspace);
        QCOMPARE(phone->text(), QString("1380013800"));
    }

    void timesComeFromThePickerOnlyAndTooSoonCallsTheHotline()
    {
        GuiFixture f;
        KVTAddOrderController *form = openForm(f);
        // Both time fields are read-only; a tap on the time of use opens the picker aimed at that
        // field.
        QVERIFY(form->useTimeF()->isReadOnly());
        QVERIFY(form->startFlyTimeF()->isReadOnly());
        GuiFixture::tap(form->useTimeF());
        QVERIFY(form->isUseTime());
        QVERIFY(form->nuvraPickerView()->isVisible());
        form->didFinishPickView("2026-06-12 09:30");
        QCOMPARE(form->useTimeF()->text(), QString("2026-06-12 09:30"));

        // Under a day ahead: the field keeps its text and the alert offers the hotline.
        QList<QUrl> opened;
        // Records opened URLs so the hotline button can be checked, and still reports success.
        UrlOpener::setHandler([&](const QUrl &url) {
            opened << url;
            return true;
        });
        // 23 h 59 m 30 s after the form's clock, which is under a day, so the previous pick stays
        // and the alert appears.
        form->didFinishPickView("2026-06-11 10:00");
        QCOMPARE(form->useTimeF()->text(), QString("2026-06-12 09:30"));
        QVERIFY(form->alertView());
        AlertPanel *panel = form->alertView()->alertView();
        QCOMPARE(panel->title(), QString("温馨提示"));
        QCOMPARE(panel->message(),
                 QString("您预约的使用时间距离当前时间已不足24小时,请拨打客服热线 ") + Hotline::displayText());
        QCOMPARE(panel->buttonTitles(), QStringList({"取消", "拨打"}));
        panel->clickButton(1);
        // The call button opens the hotline's tel URL exactly once.
        QCOMPARE(opened, QList<QUrl>{Hotline::telUrl()});
        UrlOpener::setHandler([](const QUrl &) { return true; });

        // The same rule for the departure time.
        form->flyTimeBtnClick();
        QVERIFY(!form->isUseTime());
        // Before the form's clock, so the empty departure field stays empty and the same alert
        // appears.
        form->didFinishPickView("2026-06-10 08:00");
        QCOMPARE(form->startFlyTimeF()->text(), QString());
        QVERIFY(form->alertView());

        // Leaving the form takes the picker away.
        auto *next = new PlaceholderScreen("Mine", "x");
        // Pushing another screen over the form both hides the picker and takes it off the window.
        form->navigationController()->pushViewController(next, false);
        QVERIFY(!form->nuvraPickerView()->isVisible());
        QVERIFY(!form->nuvraPickerView()->parentWidget());
    }

    void successShowsThenPopsOnlyTheForm()
    {
        GuiFixture f;
        Screen *below = f.topScreen();
        KVTAddOrderController *form = openForm(f);
        fillAll(form);
        // The answer is held back 100 ms so the next confirm lands while the booking is still out.
        m_service.enqueue("reservationConfirmed", FakeService::Answer::envelope(QJsonObject()).after(100));
        GuiFixture::tap(form->confirmBtn());
        // While the booking is out a second confirm sends nothing and the
        // form cannot be left.
        form->confirmBtnClick();
        QVERIFY(!form->leftBarItem()->isEnabled());
        // trigger() reports that the back gesture did nothing while the booking is out.
        QVERIFY(!form->navigationController()->interactivePopGestureRecognizer()->trigger());
        QCOMPARE(f.topScreen(), form);
        QVERIFY(GuiFixture::waitFor([&] { return toast() == QString("提交成功"); }));
        QCOMPARE(m_service.requestCount("reservationConfirmed"), 1);
        // A confirm after success sends nothing more; the count checked below stays at one.
        form->confirmBtnClick();
        // Watches the form so its deletion after the pop can be checked.
        QPointer<KVTAddOrderController> alive(form);
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() == below; }));
        GuiFixture::settle();
        QCOMPARE(m_service.requestCount("reservationConfirmed"), 1);
        QVERIFY(!alive);
        // The back gesture, disabled during the booking, is enabled again for the screen below.
        QVERIFY(below->navigationController()->interactivePopGestureRecognizer()->isEnabled());
    }

    void theDelayedPopLeavesAScreenPushedMeanwhile()
    {
        GuiFixture f;
        KVTAddOrderController *form = openForm(f);
        fillAll(form);
        // A 300 ms pop delay leaves time to push another screen after success; the delay goes back
        // to 50 ms for later cases.
        DelayedStep::setDelayOverrideForTesting(300);
        m_service.enqueueEnvelope("reservationConfirmed", QJsonObject());
        GuiFixture::tap(form->confirmBtn());
        QVERIFY(GuiFixture::waitFor([&] { return form->isSubmitted(); }));
        DelayedStep::setDelayOverrideForTesting(50);
        auto *other = new PlaceholderScreen("Mine", "x");
        form->navigationController()->pushViewController(other, false);
        // Runs the event loop for 500 ms with a predicate that never holds, longer than the 300 ms
        // delay, so the delayed pop has had its chance to fire by the check.
        QVERIFY(GuiFixture::waitForInEventLoop([] { return false; }, 500) == false);
        QCOMPARE(f.topScreen(), other);
    }

    void refusalAndTransportKeepTheForm_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("onWindow");
        QTest::addColumn<QString>("toast");
        // A refusal's errorMessage is toasted on the window; a body that is not JSON with status
        // 500 gives the generic network toast on the form's view.
        QTest::newRow("refused") << QByteArray(R"({"errorCode":3,"errorMessage":"已预约"})") << 200 << true
                                 << "已预约";
        QTest::newRow("transport") << QByteArray("x") << 500 << false << "呀！网络开小差了~";
    }

    void refusalAndTransportKeepTheForm()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, onWindow);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTAddOrderController *form = openForm(f);
        fillAll(form);
        m_service.enqueue("reservationConfirmed", FakeService::Answer::raw(body, "application/json", status));
        GuiFixture::tap(form->confirmBtn());
        QWidget *host = onWindow ? static_cast<QWidget *>(AppWindow::keyWindow()) : form->view();
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(host) == toast; }));
        // After either failure the form is usable again: no overlay, not submitted, back button
        // and gesture on, and the typed flight kept.
        QVERIFY(!form->progressOverlay());
        QVERIFY(!form->isSubmitted());
        QCOMPARE(f.topScreen(), form);
        QVERIFY(form->leftBarItem()->isEnabled());
        QVERIFY(form->navigationController()->interactivePopGestureRecognizer()->isEnabled());
        QCOMPARE(form->flyNumF()->text(), QString("MU5101"));
    }
};

QTEST_MAIN(TestBooking)
#include "tst_booking.moc"
