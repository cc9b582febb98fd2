/*
 * Tests the member card screen and its gift lists against a fake service. Each GUI test queues a
 * member-info answer, pushes the card page, then queues gift-list answers and taps the gifts tab.
 * It then checks the two tab counts, the shape of the table model's rows and what header taps do.
 * Pure checks cover sorting records into tickets, vouchers and unusable ones, the header look for
 * each record state, and the texts of the detail cell. Every test queues an answer before the
 * action that sends its request, and init resets the service and sets the user id before each
 * test.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "RequestFailures.h"
#include "MemberRecords.h"
#include "app/KVTTabBarController.h"
#include "member/card/KVTMineVipController.h"
#include "member/card/KVTVipRightsCell.h"
#include "member/card/KVTVipTicketsController.h"
#include "member/card/KVTVipTicketsCell.h"
#include "member/card/KVTVipTicketsTable.h"
#include "service/JsonMapper.h"
#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"
#include "ui/KVTContractController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using Row = KVTVipTicketsTable::Row;

namespace {
// gift(number, type, state) builds one record. The sorting test shows that type "1" is a ticket
// and "2" a voucher, that state "1" is usable, and that states "2" and "3" end up in the unusable
// list.
const auto gift = &MemberRecords::gift;
// ticketsShape turns the model's rows into a string. In the tests "H<tag>" marks a section header,
// "D" an unfolded detail row and "_" a gap row.
const auto shape = &MemberRecords::ticketsShape;

// The memberNum default M7 is what the full ticket screen receives later, and sex "1" is the value
// behind the icon name checked in cardAndGiftTabs.
QJsonObject member(const QString &memberNum = "M7")
{
    return {{"img", ""}, {"userName", "李明"}, {"cardId", "6230"}, {"content", "<p>权益</p>"},
            {"memberNum", memberNum}, {"sex", "1"}};
}

// Three usable tickets, two usable vouchers, a usable record of another
// type, a used voucher and an expired ticket.
QJsonArray mixed()
{
    // The types are interleaved, so sorting has to keep input order within each list. The unusable
    // records also come in the order V2 then T4. X1, with type 9, goes into none of the three
    // lists, so the counts are 5 usable and 2 unusable.
    return {gift("T1", "1", "1"), gift("V1", "2", "1"), gift("T2", "1", "1"), gift("X1", "9", "1"),
            gift("V2", "2", "2"), gift("T3", "1", "1"), gift("V3", "2", "1"), gift("T4", "1", "3")};
}

// Copies every row of the model in order, read back as Row, so tests can inspect kinds and tags.
QList<Row> rowsOf(const RowListModel *model)
{
    QList<Row> rows;
    for (int i = 0; i < model->rowCount(); ++i)
        rows << model->rowAs<Row>(i);
    return rows;
}

} // namespace

// The fake service lives for the whole class and is reset in init. Each test builds its own
// GuiFixture.
class TestMemberCard : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // QVERIFY returns from the function it sits in, which cannot compile in a function returning a
    // pointer. The checks therefore sit in lambdas that are called at once, and a failure is still
    // recorded while the screen is returned.
    KVTMineVipController *open(GuiFixture &f, const QJsonObject &info = member())
    {
        m_service.enqueueEnvelope("memberInfo", info);
        auto *screen = f.pushPage<KVTMineVipController>("Mine", "vip", true);
        [&] { QVERIFY(m_service.waitForRequest("memberInfo")); }();
        [&] { QVERIFY(GuiFixture::waitFor([&] { return !screen->progressOverlay(); })); }();
        return screen;
    }

    // Waiting for the overlay before the tap keeps the tap from landing on an earlier request that
    // is still out. Waiting again after the request means the lists are built before the caller
    // inspects them.
    void giftsMode(KVTMineVipController *screen, const QJsonArray &list)
    {
        m_service.enqueueEnvelope("giftList", QJsonObject{{"giftList", list}});
        // The spinner of a request still out takes taps, as on the phone.
        QVERIFY(GuiFixture::waitFor([&] { return !screen->progressOverlay(); }));
        GuiFixture::tap(screen->giftsBtn());
        QVERIFY(m_service.waitForRequest("giftList"));
        QVERIFY(GuiFixture::waitFor([&] { return !screen->progressOverlay(); }));
    }

    // A linear scan for the header with the given section tag, returning -1 when none exists.
    // Unfolding inserts rows and shifts positions, so callers look the header up each time instead
    // of keeping indexes.
    static int rowOfHeader(const RowListModel *model, int tag)
    {
        const QList<Row> rows = rowsOf(model);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].kind == Row::Header && rows[i].header.tag == tag)
                return i;
        return -1;
    }

    // Waits until the header exists, then looks it up again for the tap. useArea chooses the
    // header's use area instead of its detail area; both are measured in the headers test.
    static void tapHeader(QListView *table, const RowListModel *model, int tag, bool useArea)
    {
        QVERIFY(GuiFixture::waitFor([&] { return rowOfHeader(model, tag) >= 0; }));
        MemberRecords::tapTicketHeader(table, model, rowOfHeader(model, tag), useArea);
    }

private Q_SLOTS:
    // Points the service base at the fake once for all tests in the class.
    void initTestCase() { m_service.useAsServiceBase(); }
    void init()
    {
        m_service.reset();
        // The member-info request carries this user id.
        KVTUserModel::sharedUserModel()->setUid("u1");
        // Every picture the card and its gifts draw is bundled or drawn in code.
        QTest::failOnWarning(QRegularExpression("^image not found"));
    }

    void sorting()
    {
        // Goes through the same JSON mapping the screen uses, then calls the static sort directly,
        // with no GUI involved.
        QList<KVTVipTicketsModel> records;
        for (const QJsonValue &v : mixed())
            records << JsonMapper::fromJson<KVTVipTicketsModel>(v.toObject());
        const KVTMineVipController::Sorted sorted = KVTMineVipController::sort(records);
        auto numbers = [](const QList<KVTVipTicketsModel> &list) {
            QStringList out;
            for (const auto &r : list)
                out << r.giftNumber;
            return out;
        };
        QCOMPARE(numbers(sorted.tickets), QStringList({"T1", "T2", "T3"}));
        QCOMPARE(numbers(sorted.vouchers), QStringList({"V1", "V3"}));
        // The unusable list mixes a used voucher and an expired ticket in input order; the usable
        // type 9 record appears nowhere.
        QCOMPARE(numbers(sorted.unuseful), QStringList({"V2", "T4"}));
    }

    void cardAndGiftTabs()
    {
        GuiFixture f;
        KVTMineVipController *screen = open(f);
        const auto info = m_service.requestsFor("memberInfo").first();
        // The member-info request carries exactly a token and the user id.
        QCOMPARE(info.keys(), QStringList({"access_token", "userId"}));
        QCOMPARE(screen->nameLabel()->text(), QString("李明"));
        QCOMPARE(screen->cardNumLabel()->text(), QString("6230"));
        QCOMPARE(screen->sexIconName(), QString("me@2_35"));
        QCOMPARE(screen->memberNum(), QString("M7"));
        // state() is true in the rights mode; giftsMode below flips it to false.
        QVERIFY(screen->state());
        QVERIFY(screen->rightsCell()->isVisible());
        QVERIFY(!screen->tabStrip()->isVisible());
        QCOMPARE(screen->rightsCell()->content(), QString("<p>权益</p>"));

        giftsMode(screen, mixed());
        QVERIFY(!screen->state());
        QVERIFY(screen->tabStrip()->isVisible());
        QVERIFY(screen->tableView()->isVisible());
        QVERIFY(!screen->noGiftView()->isVisible());
        // 5 is three tickets plus two usable vouchers, and 2 is V2 and T4.
        QCOMPARE(screen->usefulBtn()->text(), QString("可用(5)"));
        QCOMPARE(screen->unusefulBtn()->text(), QString("失效(2)"));
        // The group, then each voucher; gaps after every section (vouchers exist).
        QCOMPARE(shape(screen->rows()), QString("H0_H1_H2_"));
        // Section 0 groups all three tickets under T1, the first ticket. Its label counts them,
        // with the number in a larger run (25) than the unit (14).
        const Row group = screen->rows()->rowAs<Row>(0);
        QCOMPARE(group.header.model.giftNumber, QString("T1"));
        QCOMPARE(group.header.giftType, QString("1"));
        QVERIFY(group.header.useState);
        QCOMPARE(group.header.ticketsLabel.toPlainText(), QString("3张"));
        QCOMPARE(group.header.ticketsLabel.runs().at(0).pixelSize, 25);
        QCOMPARE(group.header.ticketsLabel.runs().at(1).pixelSize, 14);
        // The voucher section with tag 1 holds V1, and its label invites a use instead of
        // counting.
        const Row voucher = screen->rows()->rowAs<Row>(rowOfHeader(screen->rows(), 1));
        QCOMPARE(voucher.header.model.giftNumber, QString("V1"));
        QCOMPARE(voucher.header.giftType, QString("2"));
        QCOMPARE(voucher.header.ticketsLabel.toPlainText(), QString("点击使用"));

        // Switching tabs asks nothing.
        GuiFixture::tap(screen->unusefulBtn());
        // The unusable tab has one section per record, used V2 first and then expired T4, each
        // followed by a gap.
        QVERIFY(!screen->usefulState());
        QCOMPARE(shape(screen->rows()), QString("H0_H1_"));
        const Row used = screen->rows()->rowAs<Row>(0);
        QCOMPARE(used.header.ticketsLabel.toPlainText(), QString("已使用"));
        QVERIFY(!used.header.useState);
        // Row 2 is the second header because the gap row of section 0 sits at row 1.
        QCOMPARE(screen->rows()->rowAs<Row>(2).header.ticketsLabel.toPlainText(), QString("已过期"));
        GuiFixture::tap(screen->usefulBtn());
        // settle lets any stray request go out before the count. A count of 1 proves the tab
        // switches reused the lists already loaded.
        GuiFixture::settle();
        QCOMPARE(m_service.requestCount("giftList"), 1);

        // Every entry into the gifts mode asks again.
        GuiFixture::tap(screen->rightsBtn());
        QVERIFY(screen->rightsCell()->isVisible());
        // A single ticket forms the group alone, so there is no voucher section.
        giftsMode(screen, QJsonArray{gift("T1", "1", "1")});
        QCOMPARE(m_service.requestCount("giftList"), 2);
        // Tickets only: no gaps.
        QCOMPARE(shape(screen->rows()), QString("H0"));
        QCOMPARE(screen->usefulBtn()->text(), QString("可用(1)"));
    }

    void emptyGiftsShowTheNoGiftViewInBothTabs()
    {
        GuiFixture f;
        KVTMineVipController *screen = open(f);
        // An empty list gives zero counts and the no-gift view in both tabs.
        giftsMode(screen, QJsonArray());
        QVERIFY(screen->noGiftView()->isVisible());
        QCOMPARE(screen->usefulBtn()->text(), QString("可用(0)"));
        QCOMPARE(screen->unusefulBtn()->text(), QString("失效(0)"));
        GuiFixture::tap(screen->unusefulBtn());
        QVERIFY(screen->noGiftView()->isVisible());

        // A usable record of another type only: nothing listed, but rows exist.
        GuiFixture::tap(screen->rightsBtn());
        giftsMode(screen, QJsonArray{gift("X", "9", "1")});
        QCOMPARE(screen->usefulBtn()->text(), QString("可用(0)"));
        // A type 9 record forms no section, so the model stays empty even though the answer held a
        // record.
        QCOMPARE(screen->rows()->rowCount(), 0);
    }

    void aMissingOrWrongGiftListIsEmpty_data()
    {
        // All three bodies report success but carry no usable gift list: giftList missing,
        // giftList as a string, or no data at all.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("missing") << QByteArray(R"({"errorCode":0,"data":{}})");
        QTest::newRow("text") << QByteArray(R"({"errorCode":0,"data":{"giftList":"none"}})");
        QTest::newRow("no data") << QByteArray(R"({"errorCode":0})");
    }

    void aMissingOrWrongGiftListIsEmpty()
    {
        QFETCH(QByteArray, body);
        GuiFixture f;
        KVTMineVipController *screen = open(f);
        // A raw answer sends the body exactly as written, without the envelope.
        m_service.enqueue("giftList", FakeService::Answer::raw(body, "application/json"));
        GuiFixture::tap(screen->giftsBtn());
        // The test waits on the view instead of the request, because the view is the visible
        // result of treating the list as empty.
        QVERIFY(GuiFixture::waitFor([&] { return screen->noGiftView()->isVisible(); }));
        QCOMPARE(screen->rows()->rowCount(), 0);
    }

    void failuresToastAndChangeNothing_data()
    {
        // Adds body, status and toast columns, which the next test fetches.
        RequestFailures::addRows(4, "请稍后");
    }

    void failuresToastAndChangeNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTMineVipController *screen = open(f);
        // Loads the mixed list first and goes back to rights, so that the failing second load has
        // earlier lists it might replace.
        giftsMode(screen, mixed());
        GuiFixture::tap(screen->rightsBtn());
        m_service.enqueue("giftList", FakeService::Answer::raw(body, "application/json", status));
        GuiFixture::tap(screen->giftsBtn());
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == toast; }));
        QVERIFY(GuiFixture::waitFor([&] { return !screen->progressOverlay(); }));
        // The counts and shape still match the first load, so a failed load keeps the previous
        // lists.
        QCOMPARE(screen->usefulBtn()->text(), QString("可用(5)"));
        QCOMPARE(shape(screen->rows()), QString("H0_H1_H2_"));
    }

    void unfolding()
    {
        GuiFixture f;
        KVTMineVipController *screen = open(f);
        giftsMode(screen, mixed());
        QListView *table = screen->tableView();
        // The group unfolds the first ticket.
        tapHeader(table, screen->rows(), 0, false);
        QVERIFY(screen->isVisible());
        QCOMPARE(shape(screen->rows()), QString("H0D_H1_H2_"));
        QCOMPARE(screen->rows()->rowAs<Row>(1).model.giftNumber, QString("T1"));
        // A voucher unfolds itself.
        tapHeader(table, screen->rows(), 2, false);
        QCOMPARE(shape(screen->rows()), QString("H0D_H1_H2D_"));
        // The header is looked up again because T1's detail row moved every later row down by one.
        QCOMPARE(screen->rows()->rowAs<Row>(rowOfHeader(screen->rows(), 2) + 1).model.giftNumber, QString("V3"));
        // Tapping the group again folds only the group, and the voucher section stays open.
        tapHeader(table, screen->rows(), 0, false);
        QCOMPARE(shape(screen->rows()), QString("H0_H1_H2D_"));
        // Expired records unfold too; their use area does nothing.
        GuiFixture::tap(screen->unusefulBtn());
        // On an expired record the use area leaves the card on top; the detail area then unfolds
        // that section.
        tapHeader(table, screen->rows(), 1, true);
        QCOMPARE(f.topScreen(), screen);
        tapHeader(table, screen->rows(), 1, false);
        QCOMPARE(shape(screen->rows()), QString("H0_H1D_"));

        // Vouchers only: the first voucher is section 0 and unfolds itself.
        GuiFixture::tap(screen->rightsBtn());
        giftsMode(screen, QJsonArray{gift("V1", "2", "1"), gift("V2", "2", "1")});
        // Selects the usable tab, which the previous step had left for the unusable one.
        GuiFixture::tap(screen->usefulBtn());
        // Without tickets there is no group, and each voucher is its own section.
        QCOMPARE(shape(screen->rows()), QString("H0_H1_"));
        tapHeader(table, screen->rows(), 0, false);
        QCOMPARE(shape(screen->rows()), QString("H0D_H1_"));
        QCOMPARE(screen->rows()->rowAs<Row>(1).model.giftNumber, QString("V1"));
        // Here section 0 is unfolded, yet isVisible() is false, unlike after unfolding the ticket
        // group earlier.
        QVERIFY(!screen->isVisible());
    }

    void usingTheGroupOpensAllTicketsAndAVoucherTheMall()
    {
        GuiFixture f;
        KVTMineVipController *screen = open(f);
        giftsMode(screen, mixed());
        // Queued before the tap so that a gift-list request sent after opening the next screen has
        // an answer.
        m_service.enqueueEnvelope("giftList", QJsonObject{{"giftList", mixed()}});
        // The group's use area pushes the full ticket screen, passing the member number and hiding
        // the tab bar.
        tapHeader(screen->tableView(), screen->rows(), 0, true);
        auto *all = qobject_cast<KVTVipTicketsController *>(f.topScreen());
        QVERIFY(all);
        QCOMPARE(all->memberNum(), QString("M7"));
        QVERIFY(f.shell()->isTabBarHidden());

        // Back on the card: rights, usable tab, folded, member data again.
        m_service.enqueueEnvelope("memberInfo", member());
        all->navigationController()->popViewControllerAnimated(false);
        QVERIFY(screen->state());
        QVERIFY(screen->usefulState());
        QVERIFY(!screen->isVisible());
        QVERIFY(screen->rightsCell()->isVisible());
        QVERIFY(m_service.waitForRequest("memberInfo"));

        // A QPointer stays valid to compare even if the old shell is deleted. Using a voucher
        // replaces the window's root with a new tab bar controller on the point market tab.
        QPointer<KVTTabBarController> oldShell(f.shell());
        giftsMode(screen, mixed());
        tapHeader(screen->tableView(), screen->rows(), 1, true);
        auto *shell = qobject_cast<KVTTabBarController *>(f.window()->rootViewController());
        QVERIFY(shell);
        QVERIFY(shell != oldShell);
        QCOMPARE(shell->selectedIndex(), int(KVTTabBarController::PointMarket));
    }

    void aLateGiftAnswerInTheRightsModeKeepsTheRights()
    {
        GuiFixture f;
        KVTMineVipController *screen = open(f);
        // The answer arrives 150 ms late, so the switch back to rights happens while the request
        // is still out.
        m_service.enqueue("giftList",
                          FakeService::Answer::envelope(QJsonObject{{"giftList", QJsonArray()}}).after(150));
        GuiFixture::tap(screen->giftsBtn());
        // The gifts spinner takes taps; the switch back comes from code here.
        screen->rightsBtn()->click();
        QVERIFY(m_service.waitForRequest("giftList"));
        // The unusable count reading 0 proves the late answer was applied to the lists. The state,
        // the rights cell and the hidden no-gift view then show it did not switch the mode.
        QVERIFY(GuiFixture::waitFor([&] { return screen->unusefulBtn()->text() == "失效(0)" && !screen->progressOverlay(); }));
        GuiFixture::settle();
        QVERIFY(screen->state());
        QVERIFY(screen->rightsCell()->isVisible());
        QVERIFY(!screen->noGiftView()->isVisible());
    }

    void rightsFetchNothing()
    {
        QJsonObject info = member();
        // The image and the link both point at the fake service, so any fetch of them would be
        // counted.
        info["content"] = QString("<p>权益</p><img src=\"%1\"/><a href=\"%1\">链接</a>")
                              .arg(m_service.urlForPath("picture.png"));
        GuiFixture f;
        KVTMineVipController *screen = open(f, info);
        // A predicate that is always false turns this into a 200 ms wait that keeps the event loop
        // running.
        GuiFixture::waitForInEventLoop([] { return false; }, 200);
        QCOMPARE(m_service.requestCount("picture.png"), 0);
        QVERIFY(screen->rightsCell()->toPlainText().contains("权益"));
        // The rights text shows, but fetches nothing and opens no links.
        QVERIFY(!screen->rightsCell()->openLinks());
    }

    void cardNoticeOncePerAnswer()
    {
        GuiFixture f;
        KVTMineVipController *screen = open(f);
        // Delaying the answer by 100 ms keeps the first request out while the second click
        // happens.
        m_service.enqueue("cardNotice",
                          FakeService::Answer::envelope(QJsonObject{{"pact_title", "持卡须知"}, {"pact_cont", "<p>须知</p>"}})
                              .after(100));
        screen->gradesRuleBtnClick();
        screen->gradesRuleBtnClick();
        const auto request = m_service.waitForRequest("cardNotice");
        QVERIFY(request);
        // The notice request sends only the token.
        QCOMPARE(request->keys(), QStringList({"access_token"}));
        KVTContractController *page = nullptr;
        QVERIFY(GuiFixture::waitFor([&] { return (page = qobject_cast<KVTContractController *>(f.topScreen())); }));
        QCOMPARE(page->title(), QString("持卡须知"));
        QCOMPARE(page->content(), QString("<p>须知</p>"));
        GuiFixture::settle();
        // Two clicks during one pending request produce a single request and one contract page.
        QCOMPARE(m_service.requestCount("cardNotice"), 1);
    }

    void headers_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("useState");
        QTest::addColumn<QString>("giftType");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("arrow");
        QTest::addColumn<QColor>("label");
        const QJsonObject ticket = gift("T", "1", "1");
        const QJsonObject voucher = gift("V", "2", "1");
        // Empty strings and removed keys are tested apart because they give different texts. Start
        // only and a missing end key give no text, both empty or both missing give the long-term
        // text, and end only gives the until form.
        QJsonObject startOnly = ticket;
        startOnly["validEndTime"] = "";
        QJsonObject endOnly = ticket;
        endOnly["validStartTime"] = "";
        QJsonObject none = ticket;
        none["validStartTime"] = "";
        none["validEndTime"] = "";
        QJsonObject missing = ticket;
        missing.remove("validStartTime");
        missing.remove("validEndTime");
        QJsonObject missingEnd = ticket;
        missingEnd.remove("validEndTime");
        QJsonObject other = gift("X", "9", "1");
        QTest::newRow("usable ticket") << ticket << true << "1" << "有效期: 2026-01-01至2026-12-31" << "me@2_104"
                                       << true << QColor(71, 204, 199);
        QTest::newRow("usable voucher") << voucher << true << "2" << "有效期: 2026-01-01至2026-12-31" << "me@2_113"
                                        << false << QColor(249, 167, 52);
        QTest::newRow("start only") << startOnly << true << "1" << "" << "me@2_104" << true << QColor(71, 204, 199);
        QTest::newRow("end only") << endOnly << true << "1" << "有效期: 截止至2026-12-31" << "me@2_104" << true
                                  << QColor(71, 204, 199);
        QTest::newRow("no dates") << none << true << "1" << "有效期: 长期有效" << "me@2_104" << true
                                  << QColor(71, 204, 199);
        QTest::newRow("date keys missing") << missing << true << "1" << "有效期: 长期有效" << "me@2_104" << true
                                           << QColor(71, 204, 199);
        QTest::newRow("end key missing") << missingEnd << true << "1" << "" << "me@2_104" << true
                                         << QColor(71, 204, 199);
        QTest::newRow("used ticket") << gift("T", "1", "2") << false << "" << "有效期: 2026-01-01至2026-12-31"
                                     << "me@2_125" << false << QColor(168, 166, 170);
        QTest::newRow("expired voucher") << gift("V", "2", "3") << false << "2" << "有效期: 2026-01-01至2026-12-31"
                                         << "me@2_125" << false << QColor(168, 166, 170);
        // This row passes giftType "1" with a type 9 record and gets the ticket background, but
        // neither the arrow nor a label colour. Those two therefore follow the record, not the
        // giftType field.
        QTest::newRow("usable, other type") << other << true << "1" << "有效期: 2026-01-01至2026-12-31" << "me@2_104"
                                            << false << QColor();
    }

    void headers()
    {
        QFETCH(QJsonObject, record);
        QFETCH(bool, useState);
        QFETCH(QString, giftType);
        QFETCH(QString, time);
        QFETCH(QString, background);
        QFETCH(bool, arrow);
        QFETCH(QColor, label);
        KVTVipHeaderFooterView header;
        header.model = JsonMapper::fromJson<KVTVipTicketsModel>(record);
        header.useState = useState;
        header.giftType = giftType;
        QCOMPARE(KVTVipHeaderFooterView::timeText(header.model), time);
        QCOMPARE(KVTVipHeaderFooterView::numberText(header.model), "编号: " + record["giftNumber"].toString());
        QCOMPARE(header.backgroundImage(), background);
        QCOMPARE(header.showsArrow(), arrow);
        QCOMPARE(header.ticketsLabelColor(), label);
        const QRect rect(0, 0, 375, KVTVipHeaderFooterView::kHeight);
        // The use area starts at x 280, which is 375 - 35 + 10 - 70, and is 80 wide and 92 high.
        // The detail area spans from 0 to 295.
        QCOMPARE(header.useArea(rect), QRect(375 - 35 + 10 - 70, 0, 80, 92));
        QCOMPARE(header.detailArea(rect), QRect(0, 0, 375 - 80, 92));
        // The tickets label is 50 wide for usable records and 63 wide otherwise.
        QCOMPARE(header.ticketsLabelRect(rect, false).width(), useState ? 50 : 63);
    }

    void detailRows()
    {
        KVTVipTicketsModel ticket = JsonMapper::fromJson<KVTVipTicketsModel>(gift("T", "1", "1"));
        KVTVipTicketsCell cell(ticket);
        // The rule label has a prefix run and a coloured value run, and the content label prefix
        // depends on the type.
        QCOMPARE(cell.rowLabel().toPlainText(), QString("使用规则: 规则T"));
        QCOMPARE(cell.rowLabel().runs().at(1).color, QColor(245, 93, 118));
        QCOMPARE(cell.rowLabel().runs().at(1).text, QString("规则T"));
        QCOMPARE(cell.contentLabel().toPlainText(), QString("服务内容: 内容T"));
        QCOMPARE(cell.contentLabel().runs().at(1).color, QColor(106, 106, 106));
        KVTVipTicketsCell voucher(JsonMapper::fromJson<KVTVipTicketsModel>(gift("V", "2", "1")));
        QCOMPARE(voucher.contentLabel().toPlainText(), QString("使用范围: 内容V"));
        // A voucher's rule label holds only one run, and a type 9 record gets an empty rule label.
        QCOMPARE(voucher.rowLabel().runs().size(), 1);
        KVTVipTicketsCell other(JsonMapper::fromJson<KVTVipTicketsModel>(gift("X", "9", "1")));
        QVERIFY(other.rowLabel().isEmpty());
    }
};

QTEST_MAIN(TestMemberCard)
#include "tst_membercard.moc"
