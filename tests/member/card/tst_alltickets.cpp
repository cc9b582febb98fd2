/*
 * Tests the member tickets page, KVTVipTicketsController, against FakeService answers. open queues
 * a giftList answer, pushes the page and waits for the request and for the progress overlay to go.
 * The page lists only records of gift type "1", in answer order, as headers with gap rows between
 * them. Tapping a header either unfolds its rules or opens KVTAddOrderController, and coming back
 * to the page reads the list again. A failed reload shows a toast and keeps the rows already
 * shown.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "RequestFailures.h"
#include "MemberRecords.h"
#include "app/KVTTabBarController.h"
#include "member/booking/KVTAddOrderController.h"
#include "member/card/KVTVipTicketsCell.h"
#include "member/card/KVTVipTicketsController.h"
#include "member/card/KVTVipTicketsTable.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QTest>

using Row = KVTVipTicketsTable::Row;

namespace {
// The third argument of gift picks the label and use state: "1" is usable, "2" is used, "3" is
// expired, and any other value gives an empty label.
const auto gift = &MemberRecords::gift;
const auto shape = &MemberRecords::ticketsShape;
} // namespace

class TestAllTickets : public QObject
{
    Q_OBJECT

    FakeService m_service;

    KVTVipTicketsController *open(GuiFixture &f, const QJsonArray &list)
    {
        // Queued before the push so the answer is waiting when the page asks.
        m_service.enqueueEnvelope("giftList", QJsonObject{{"giftList", list}});
        auto *page = qobject_cast<KVTVipTicketsController *>(Storyboard::instantiate("Mine", "allTicket"));
        page->setMemberNum("M7");
        page->setHidesBottomBarWhenPushed(true);
        f.topScreen()->navigationController()->pushViewController(page);
        // QVERIFY returns from the enclosing function, which must return void; the lambda gives it
        // one, so a failure is recorded and open still returns the page.
        [&] { QVERIFY(m_service.waitForRequest("giftList")); }();
        [&] { QVERIFY(GuiFixture::waitFor([&] { return !page->progressOverlay(); })); }();
        return page;
    }

    static void tapHeader(KVTVipTicketsController *page, int row, bool useArea)
    {
        MemberRecords::tapTicketHeader(page->tableView(), page->rows(), row, useArea);
    }

private Q_SLOTS:
    void initTestCase() { m_service.useAsServiceBase(); }
    // Runs before every test: clears queued answers and requests, and sets a uid.
    void init()
    {
        m_service.reset();
        KVTUserModel::sharedUserModel()->setUid("u1");
    }

    void ticketsOnlyInAnswerOrder()
    {
        GuiFixture f;
        KVTVipTicketsController *page =
            open(f, {gift("V1", "2", "1"), gift("T1", "1", "1"), gift("T2", "1", "2"), gift("V2", "2", "3"),
                     gift("T3", "1", "1"), gift("T4", "1", "7"), gift("T5", "1", "3"), gift("V3", "2", "1")});
        // The member number M7 is not sent; the request has just these two keys.
        QCOMPARE(m_service.requestsFor("giftList").first().keys(), QStringList({"access_token", "userId"}));
        // Type "2" records V1–V3 are dropped; T1–T5 keep their answer order.
        QCOMPARE(shape(page->rows()), QString("H0_H1_H2_H3_H4"));
        const QStringList numbers{"T1", "T2", "T3", "T4", "T5"};
        const QStringList labels{"点击使用", "已使用", "点击使用", "", "已过期"};
        const QList<bool> usable{true, false, true, false, false};
        for (int section = 0; section < numbers.size(); ++section) {
            // Before any unfold, rows alternate header and gap, so section n's header is row 2n.
            const Row row = page->rows()->rowAs<Row>(section * 2);
            QCOMPARE(row.header.model.giftNumber, numbers[section]);
            QCOMPARE(row.header.ticketsLabel.toPlainText(), labels[section]);
            QCOMPARE(row.header.useState, usable[section]);
            QCOMPARE(row.header.giftType, QString("1"));
        }
        // Unfolding a used ticket shows its rules; its use area does nothing.
        tapHeader(page, 2, true);
        QCOMPARE(f.topScreen(), page);
        tapHeader(page, 2, false);
        QCOMPARE(shape(page->rows()), QString("H0_H1D_H2_H3_H4"));
        // Unfolding inserts a detail row at index 3, after header row 2.
        QCOMPARE(page->tableView()->visualRect(page->rows()->index(3)).height(), KVTVipTicketsController::kDetailHeight);
        QCOMPARE(page->tableView()->visualRect(page->rows()->index(1)).height(), KVTVipTicketsTable::kGapHeight);
    }

    // A rule too long for the row ends in "…" on its last whole line, in
    // the rule's colour; a short one stays as it is.
    void longTextsShowWholeLines()
    {
        QJsonObject record = gift("T1", "1", "1");
        record["useRule"] = QString("请至少提前24小时预约，").repeated(12);
        const KVTVipTicketsCell cell(KVTVipTicketsModel::listFromData(
                                         QJsonObject{{"giftList", QJsonArray{record}}}).constFirst());
        const int width = 300;
        const StyledText cut = KVTVipTicketsCell::firstLines(cell.rowLabel(), width, 2);
        const QString whole = cell.rowLabel().toPlainText();
        const QString shown = cut.toPlainText();
        QVERIFY(shown.endsWith("…"));
        // The cut text minus its ellipsis must be a prefix of the whole rule, so only whole lines
        // are kept.
        QVERIFY(whole.startsWith(shown.chopped(1)));
        QCOMPARE(cut.runs().last().color, cell.rowLabel().runs().last().color);
        QFont font;
        font.setPixelSize(13);
        const int lineHeight = StyledText("使用规则").sizeFor(font, width, true).height();
        // Two lines high, where one line is measured from a short text in the same 13 px font.
        QCOMPARE(cut.sizeFor(font, width, true).height(), 2 * lineHeight);
        QCOMPARE(KVTVipTicketsCell::firstLines(cell.contentLabel(), width, 2), cell.contentLabel());
    }

    void usingATicketOpensTheFormAndComingBackReadsAgain()
    {
        GuiFixture f;
        KVTVipTicketsController *page = open(f, {gift("T1", "1", "2"), gift("T2", "1", "1")});
        // Row 2 is T2, which is usable, so its use area opens the form.
        tapHeader(page, 2, true);
        auto *form = qobject_cast<KVTAddOrderController *>(f.topScreen());
        QVERIFY(form);
        QCOMPARE(form->model().giftNumber, QString("T2"));
        QCOMPARE(form->memberNum(), QString("M7"));
        // The tab bar is hidden because open sets hidesBottomBarWhenPushed.
        QVERIFY(f.shell()->isTabBarHidden());

        // Queued before the pop, because coming back starts a new giftList request; T2 now comes
        // back as used.
        m_service.enqueueEnvelope("giftList", QJsonObject{{"giftList", QJsonArray{gift("T2", "1", "2")}}});
        form->navigationController()->popViewControllerAnimated(false);
        QVERIFY(m_service.waitForRequest("giftList"));
        QVERIFY(GuiFixture::waitFor([&] { return shape(page->rows()) == "H0"; }));
        QVERIFY(!page->rows()->rowAs<Row>(0).header.useState);
    }

    void failuresKeepTheList_data()
    {
        // Supplies the body, status and toast columns for the failure rows.
        RequestFailures::addRows(4, "请稍后");
    }

    void failuresKeepTheList()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTVipTicketsController *page = open(f, {gift("T1", "1", "1")});
        m_service.enqueue("giftList", FakeService::Answer::raw(body, "application/json", status));
        auto *other = Storyboard::instantiate("Nowhere", "x");
        // Pushing another screen and popping back triggers the reload, which gets the failing
        // answer.
        page->navigationController()->pushViewController(other, false);
        page->navigationController()->popViewControllerAnimated(false);
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(page->view()) == toast; }));
        QVERIFY(GuiFixture::waitFor([&] { return !page->progressOverlay(); }));
        // The single header from the first load is still there after the failure.
        QCOMPARE(shape(page->rows()), QString("H0"));
    }
};

QTEST_MAIN(TestAllTickets)
#include "tst_alltickets.moc"
