/*
 * Walks a member from the card page through the gift list, the all-tickets screen and the booking
 * form to a confirmed reservation, and checks the parameters of every request the app sends along
 * the way. Each step queues a canned answer on the shared FakeService before the tap that makes
 * the request, then waits for that request and reads its parameters back. Screenshots are taken at
 * the points a member would stop and look. The gift fixtures build the same five-ticket list for
 * each read, and the last read after booking returns a single used ticket, so the row count drops
 * from five to one.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "MemberRecords.h"
#include "app/KVTTabBarController.h"
#include "member/booking/KVTAddOrderController.h"
#include "member/booking/NuvraPickerView.h"
#include "member/card/KVTMineVipController.h"
#include "member/card/KVTVipTicketsController.h"
#include "member/card/KVTVipTicketsTable.h"
#include "member/gifts/KVTGiftPacketController.h"
#include "platform/AppWindow.h"
#include "platform/DelayedStep.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "platform/WheelPicker.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

using Row = KVTVipTicketsTable::Row;

namespace {
// Builds one gift record: type "1" gets the lounge ticket name and any other type gets the points
// voucher name, while number and status pass through unchanged.
QJsonObject gift(const QString &number, const QString &type, const QString &status)
{
    return {{"name", type == "1" ? "机场贵宾厅服务券" : "商城 50 积分抵用券"},
            {"validStartTime", "2026-01-01"},
            {"validEndTime", "2027-12-31"},
            {"serviceContent", "国内机场贵宾厅一次，含茶点与快速安检"},
            {"useRule", "请至少提前24小时预约"},
            {"giftNumber", number},
            {"giftType", type},
            {"status", status}};
}

// Five gifts, three of them with status "1", which is the count the card's 可用(3) button waits for,
// and five rows in all for the all-tickets screen.
QJsonObject gifts()
{
    return {{"giftList", QJsonArray{gift("T1", "1", "1"), gift("T2", "1", "1"), gift("V1", "2", "1"),
                                    gift("T3", "1", "2"), gift("V2", "2", "3")}}};
}
} // namespace

// The member's road from the card to a booked service, every request
// checked on the way, with pictures of what the member sees.
class TestMemberRoad : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Shoots the key window rather than a single page, so pickers and toasts laid over the page
    // are in the picture.
    static void shoot(const QString &name) { PhoneShots::shoot(AppWindow::keyWindow(), name); }

    // Next year, same day and minute: far enough ahead.
    static void pickNextYear(KVTAddOrderController *form, QLineEdit *field)
    {
        // Tapping the field opens the form's one shared picker, which must show on the key window
        // itself rather than inside the form.
        GuiFixture::tap(field);
        NuvraPickerView *picker = form->nuvraPickerView();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->parentWidget(), AppWindow::keyWindow());
        WheelPicker *wheels = picker->pickerView();
        // The wheels get focus before the Down key, so the key moves the wheel the way a member's
        // press would.
        wheels->setFocus();
        QTest::keyClick(wheels, Qt::Key_Down);
        GuiFixture::tap(picker->chooseButton());
        // The chosen value is written into the field exactly as the picker formats it.
        QCOMPARE(field->text(), picker->string());
    }

private Q_SLOTS:
    // Runs once before both cases: no screenshot folder fails the run, delayed steps wait 50 ms,
    // all requests go to the fake service, and the booking member is stored so requests carry
    // userId u1 without the test setting it.
    void initTestCase()
    {
        QVERIFY(!GuiFixture::screenshotDir().isEmpty());
        DelayedStep::setDelayOverrideForTesting(50);
        m_service.useAsServiceBase();
        MemberRecords::storeBookingMember();
    }

    void fromTheCardToABookedService()
    {
        GuiFixture f;
        // Queued before the page is pushed, because the card asks for member info as it loads.
        m_service.enqueueEnvelope("memberInfo",
                                  QJsonObject{{"img", ""}, {"userName", "李明"}, {"cardId", "6230 0000 1234 5678"},
                                              {"content", "<h3>金卡会员权益</h3><p>机场贵宾厅服务，每年 3 次。</p>"},
                                              {"memberNum", "M20160001"}, {"sex", "0"}});
        // The member page pushes the card.
        auto *card = f.pushPage<KVTMineVipController>("Mine", "vip", true);
        // Null if no request of that name arrives; otherwise the parameters it was sent with.
        auto request = m_service.waitForRequest("memberInfo");
        QVERIFY(request);
        QCOMPARE(request->value("userId"), QString("u1"));
        // The member number only appears once the answer has been read, so the screenshot waits
        // for it.
        QVERIFY(GuiFixture::waitFor([&] { return card->memberNum() == "M20160001"; }));
        shoot("member_card_rights");

        m_service.enqueueEnvelope("giftList", gifts());
        GuiFixture::tap(card->giftsBtn());
        request = m_service.waitForRequest("giftList");
        QVERIFY(request);
        // Exactly these two parameters, nothing else.
        QCOMPARE(request->keys(), QStringList({"access_token", "userId"}));
        QVERIFY(GuiFixture::waitFor([&] { return card->usefulBtn()->text() == "可用(3)"; }));
        // With false the ticket header unfolds and a Detail row is inserted right below it, at
        // index 1; with true, as further down, the header's use action is tapped instead.
        MemberRecords::tapTicketHeader(card->tableView(), card->rows(), 0, false);
        QCOMPARE(card->rows()->rowAs<Row>(1).kind, Row::Detail);
        shoot("member_card_gifts");

        // The group's use area: every service ticket.
        m_service.enqueueEnvelope("giftList", gifts());
        // The card's use action pushes the all-tickets screen, which reads the list again; that is
        // why a second answer was queued just before.
        MemberRecords::tapTicketHeader(card->tableView(), card->rows(), 0, true);
        auto *all = qobject_cast<KVTVipTicketsController *>(f.topScreen());
        QVERIFY(all);
        QVERIFY(m_service.waitForRequest("giftList"));
        // All five gifts are listed here, whatever their status.
        QVERIFY(GuiFixture::waitFor([&] { return all->rows()->rowCount() == 5; }));
        MemberRecords::tapTicketHeader(all->tableView(), all->rows(), 0, false);
        QCOMPARE(all->rows()->rowAs<Row>(1).kind, Row::Detail);
        shoot("all_tickets_unfolded");

        // Using the first ticket opens the form.
        MemberRecords::tapTicketHeader(all->tableView(), all->rows(), 0, true);
        // The form is the new top screen and carries the member number read on the card.
        auto *form = qobject_cast<KVTAddOrderController *>(f.topScreen());
        QVERIFY(form);
        QCOMPARE(form->memberNum(), QString("M20160001"));
        pickNextYear(form, form->useTimeF());
        GuiFixture::tap(form->startFlyTimeF());
        // The picker slides in; the screenshot waits until its bottom edge is inside the window.
        QVERIFY(GuiFixture::waitFor([&] {
            return form->nuvraPickerView()->geometry().bottom() < AppWindow::keyWindow()->height();
        }));
        shoot("booking_form_with_picker");
        // Cancel closes the picker without choosing, and the start time is then picked properly.
        GuiFixture::tap(form->nuvraPickerView()->cancelButton());
        QVERIFY(GuiFixture::waitFor([&] { return !form->nuvraPickerView()->isVisible(); }));
        pickNextYear(form, form->startFlyTimeF());
        GuiFixture::type(form->flyNumF(), "MU5101");
        // Typed through an input method, as Chinese is.
        form->startCityF()->setText("上海");
        form->endCltyF()->setText("北京");
        form->needsF()->setText("轮椅");
        // No other service-area choice is made in the test, and the request later carries
        // outService "1".
        GuiFixture::tap(form->nationalBtn());

        // Two answers are queued in order: the booking confirmation, then the list read after the
        // form closes, in which T1 now has status "2".
        m_service.enqueueEnvelope("reservationConfirmed", QJsonObject());
        m_service.enqueueEnvelope("giftList", QJsonObject{{"giftList", QJsonArray{gift("T1", "1", "2")}}});
        GuiFixture::tap(form->confirmBtn());
        request = m_service.waitForRequest("reservationConfirmed");
        QVERIFY(request);
        QCOMPARE(request->value("userId"), QString("u1"));
        // The use time is sent as the field's text with ":00" seconds appended.
        QCOMPARE(request->value("useTime"), form->useTimeF()->text() + ":00");
        QCOMPARE(request->value("passengerName"), QString("李明"));
        QCOMPARE(request->value("idType"), QString("1"));
        QCOMPARE(request->value("passengerPhone"), QString("13800138000"));
        QCOMPARE(request->value("memberId"), QString("M20160001"));
        QCOMPARE(request->value("outService"), QString("1"));
        QCOMPARE(request->value("terminal"), QString("T1"));
        QCOMPARE(request->value("specialNeeds"), QString("轮椅"));
        QCOMPARE(request->value("giftNumber"), QString("T1"));
        // Success is shown as a toast on the key window.
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(AppWindow::keyWindow()) == "提交成功"; }));

        // The form goes by itself and the tickets are read again.
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() == all; }));
        QVERIFY(m_service.waitForRequest("giftList"));
        QVERIFY(GuiFixture::waitFor([&] { return all->rows()->rowCount() == 1; }));
        // The one remaining row is T1, read back with status "2", and its header is no longer
        // usable.
        QVERIFY(!all->rows()->rowAs<Row>(0).header.useState);
    }

    void giftPacks()
    {
        // Queued before the page exists, because pushing the gift packs page asks for the list at
        // once.
        m_service.enqueueEnvelope(
            "receiveGiftList",
            QJsonObject{{"giftList",
                         QJsonArray{QJsonObject{{"giftTypeId", "G1"}, {"name", "新会员礼包"}, {"giftValue", "100"},
                                                {"validStartTime", "2026.01.01"}, {"validEndTime", "2026.12.31"},
                                                {"useRule", "兑换商品时抵扣积分"}, {"suitableProduct", "积分商城全场"},
                                                {"isExist", "0"}},
                                    QJsonObject{{"giftTypeId", "G2"}, {"name", "生日礼包"}, {"giftValue", "200"},
                                                {"validStartTime", "2026.03.01"}, {"validEndTime", "2026.03.31"},
                                                {"useRule", "生日当月领取"}, {"suitableProduct", "数码类"},
                                                {"isExist", "1"}}}}});
        GuiFixture f;
        auto *packs = f.pushPage<KVTGiftPacketController>("Home", "GiftPacket", true);
        // Both packs are listed, the claimed one (isExist "1") as well as the unclaimed one.
        QVERIFY(GuiFixture::waitFor([&] { return packs->dataSource()->rowCount() == 2; }));
        shoot("gift_packs");
    }
};

// Builds the application and runs initTestCase first, then the two cases in the order declared;
// both share the one fake service.
QTEST_MAIN(TestMemberRoad)
#include "tst_memberroad.moc"
