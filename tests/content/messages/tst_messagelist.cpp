/*
 * Qt Test suite for the message list, its cells' date text and the message detail page, against a
 * FakeService answering "readALLMes", "markMoreRead" and "deleteMes". The pure helpers
 * getShowTime, createTimeText and mesIdsOf are checked from data tables. The other tests push a
 * list from the PointMarket storyboard, feed it pages built from MemberRecords, and drive it
 * through row taps, manage-mode calls and AlertPanel buttons. The list's change block appends
 * (unread, any) pairs to m_reports and its manage block counts calls; init resets these, the
 * completion counter, the service and the user id.
 */
#include "content/messages/KVTMessageCellTableViewCell.h"
#include "content/messages/KVTMessageDetailViewController.h"
#include "content/messages/KVTMessageTableViewController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "MemberRecords.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"
#include "ui/STAlertView.h"

#include <QJsonArray>
#include <QTableView>
#include <QTest>

namespace {
// Shorthand for MemberRecords::messagePage, which wraps a row array as the answer body for
// "readALLMes".
const auto page = &MemberRecords::messagePage;
// Makes count rows with consecutive ids starting at from, all with the given status; messages(11,
// 10) yields ids 11 to 20. Status "1" is read and "0" is unread.
QJsonArray messages(int from, int count, const QString &status = "1")
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(MemberRecords::message(from + i, status));
    return list;
}

QDateTime shanghai(const QString &text)
{
    // Parses the ISO text and moves it into Asia/Shanghai, the zone displayTime passes to
    // getShowTime; the instant itself is unchanged.
    return QDateTime::fromString(text, Qt::ISODate).toTimeZone(QTimeZone("Asia/Shanghai"));
}
} // namespace

class TestMessageList : public QObject
{
    Q_OBJECT

    FakeService m_service;
    // Every (unread, any) pair the list reports through its change block, in order. In
    // barStateFollowsTheSelection, unread is true when the selection holds an unread row and any
    // is true when the selection is not empty.
    QList<std::pair<bool, bool>> m_reports;
    // How many times the list's manage block has run.
    int m_manageEnded = 0;
    // How many times a completion passed to deleteMessage or cancelMark has run.
    int m_handled = 0;

    KVTMessageTableViewController *open(GuiFixture &f, const QJsonArray &rows, const QString &mesType = "2")
    {
        auto *list =
            qobject_cast<KVTMessageTableViewController *>(Storyboard::instantiate("PointMarket", "MessageTable"));
        list->setMesType(mesType);
        // Both blocks are set before the push so that no report from the first load is missed.
        list->setChangeBlock([this](bool unread, bool any) { m_reports.append({unread, any}); });
        list->setManageBlock([this] { ++m_manageEnded; });
        f.topScreen()->navigationController()->pushViewController(list);
        m_service.enqueueEnvelope("readALLMes", page(rows));
        list->refreshData();
        // On timeout this returns nullptr, so the caller's QVERIFY(list) fails. The default
        // mesType "2" is the value tapOnAMessage expects in markMoreRead.
        if (!GuiFixture::waitFor([&] { return list->list()->loadedPage() == 1; }))
            return nullptr;
        m_service.waitForRequest("readALLMes");
        return list;
    }

    void tapRow(KVTMessageTableViewController *list, int row)
    {
        QTableView *table = list->tableView();
        // The tap lands at the centre of the row's rectangle in viewport coordinates, where the
        // table takes mouse input.
        GuiFixture::tap(table->viewport(), table->visualRect(list->listArray()->index(row)).center());
    }

    AlertPanel *panel(GuiFixture &f)
    {
        const QList<AlertPanel *> panels = AlertPanel::visiblePanels(f.window());
        // The last visible panel is taken as the topmost; null when none is shown.
        return panels.isEmpty() ? nullptr : panels.last();
    }

private Q_SLOTS:
    void initTestCase() { m_service.useAsServiceBase(); }
    void init()
    {
        m_service.reset();
        m_reports.clear();
        m_manageEnded = 0;
        m_handled = 0;
        KVTUserModel::sharedUserModel()->setUid("u1");
    }

    void displayTime_data()
    {
        QTest::addColumn<QString>("sendtime");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("shown");
        // Worked cases against 15:00 on 10 May: same day shows HH:mm, the day before shows "昨天",
        // older days and the same date a year earlier show MM/dd.
        const QDateTime tenth = shanghai("2016-05-10T15:00:00+08:00");
        QTest::newRow("today") << "2016-05-10  09:05:00" << tenth << "09:05";
        QTest::newRow("yesterday") << "2016-05-09  23:59:59" << tenth << "昨天";
        QTest::newRow("two days ago") << "2016-05-08  10:00:00" << tenth << "05/08";
        QTest::newRow("same day a year before") << "2015-05-10  09:05:00" << tenth << "05/10";
        QTest::newRow("last day of the month before, read on the 1st")
            << "2016-05-31  20:00:00" << shanghai("2016-06-01T08:00:00+08:00") << "05/31";
        // 23:30 UTC on 9 May is 07:30 on 10 May in Shanghai, so the 07:00 message counts as today
        // and shows its time.
        QTest::newRow("now given in another zone") << "2016-05-10  07:00:00"
                                                   << QDateTime::fromString("2016-05-09T23:30:00Z", Qt::ISODate)
                                                   << "07:00";
        // A send time must have two spaces between date and time; a single space, an impossible
        // date, empty text or free text all give an empty string.
        QTest::newRow("one blank") << "2016-05-10 09:05:00" << tenth << "";
        QTest::newRow("no such day") << "2016-02-30  09:05:00" << tenth << "";
        QTest::newRow("empty") << "" << tenth << "";
        QTest::newRow("text") << "昨天下午" << tenth << "";
    }

    void displayTime()
    {
        QFETCH(QString, sendtime);
        QFETCH(QDateTime, now);
        QFETCH(QString, shown);
        QCOMPARE(KVTMessageTableViewController::getShowTime(sendtime, now, QTimeZone("Asia/Shanghai")), shown);
    }

    void detailDate_data()
    {
        QTest::addColumn<QString>("sendtime");
        QTest::addColumn<QString>("shown");
        // The readable form is yyyy年MM月dd日; a slash-separated date gives an empty string.
        QTest::newRow("readable") << "2016-05-09  23:59:59" << "2016年05月09日";
        QTest::newRow("unreadable") << "2016/05/09" << "";
    }

    void detailDate()
    {
        QFETCH(QString, sendtime);
        QFETCH(QString, shown);
        QCOMPARE(KVTMessageCellTableViewCell::createTimeText(sendtime), shown);
    }

    void asksNothingUntilShownThenPagesOfTen()
    {
        GuiFixture f;
        auto *list =
            qobject_cast<KVTMessageTableViewController *>(Storyboard::instantiate("PointMarket", "MessageTable"));
        list->setMesType("3");
        f.topScreen()->navigationController()->pushViewController(list);
        // A never-true condition makes this a plain 100 ms wait, showing that the push alone sends
        // no request.
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        QCOMPARE(m_service.requestCount("readALLMes"), 0);

        m_service.enqueueEnvelope("readALLMes", page(messages(1, 10)));
        list->refreshData();
        const auto first = m_service.waitForRequest("readALLMes");
        QVERIFY(first);
        // Keys must appear in exactly this order; pages are 1-based with ten rows each.
        QCOMPARE(first->keys(), QStringList({"access_token", "userId", "mesType", "pageIndex", "pageSize"}));
        QCOMPARE(first->value("userId"), QString("u1"));
        QCOMPARE(first->value("mesType"), QString("3"));
        QCOMPARE(first->value("pageIndex"), QString("1"));
        QCOMPARE(first->value("pageSize"), QString("10"));
        QVERIFY(GuiFixture::waitFor([&] { return list->listArray()->rowCount() == 10; }));

        // Holding messages, showing the list again asks for nothing.
        list->refreshData();
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        QCOMPARE(m_service.requestCount("readALLMes"), 1);

        // A failed load-more asks for the same page again.
        m_service.enqueue("readALLMes", FakeService::Answer::raw("x", "text/plain", 500));
        // After the 500 answer, the next load-more asks for page 2 again instead of moving on to
        // page 3.
        list->footerMore();
        QCOMPARE(m_service.waitForRequest("readALLMes")->value("pageIndex"), QString("2"));
        QVERIFY(GuiFixture::waitFor([&] { return !list->list()->isBusy(); }));
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(list->toastHost()) == "呀！网络开小差了~"; }));
        m_service.enqueueEnvelope("readALLMes", page(messages(11, 10)));
        list->footerMore();
        QCOMPARE(m_service.waitForRequest("readALLMes")->value("pageIndex"), QString("2"));
        QVERIFY(GuiFixture::waitFor([&] { return list->listArray()->rowCount() == 20; }));
        // A short page of five rows is appended as page 3, giving 25 rows.
        m_service.enqueueEnvelope("readALLMes", page(messages(21, 5)));
        list->footerMore();
        QCOMPARE(m_service.waitForRequest("readALLMes")->value("pageIndex"), QString("3"));
        QVERIFY(GuiFixture::waitFor([&] { return list->listArray()->rowCount() == 25; }));
    }

    void reloadKeepsRowsUntilItsPageArrives()
    {
        GuiFixture f;
        KVTMessageTableViewController *list = open(f, messages(1, 3));
        QVERIFY(list);
        m_service.enqueue("readALLMes", FakeService::Answer::envelope(page(messages(7, 1))).after(150));
        list->headRefreshing();
        // The manage block has run twice by now.
        QCOMPARE(m_manageEnded, 2);
        // The old three rows stay until the 150 ms answer arrives, which then replaces them with
        // the single row id 7 instead of appending it.
        QCOMPARE(list->listArray()->rowCount(), 3);
        QVERIFY(GuiFixture::waitFor([&] { return list->listArray()->rowCount() == 1; }));
        QCOMPARE(list->listArray()->rowAs<KVTMyMessageModel>(0).message_id, QString("7"));
    }

    void withoutAMemberTheRequestGoesOutAllTheSame_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::newRow("empty") << "";
        QTest::newRow("missing") << QString();
    }

    // Whether the uid is empty or null, the request is still sent, with an empty userId, and a
    // login toast is shown alongside the empty view.
    void withoutAMemberTheRequestGoesOutAllTheSame()
    {
        QFETCH(QString, uid);
        KVTUserModel::sharedUserModel()->setUid(uid);
        GuiFixture f;
        KVTMessageTableViewController *list = open(f, QJsonArray());
        QVERIFY(list);
        QCOMPARE(Toast::currentText(list->toastHost()), QString("您没有登陆，请先登录"));
        const FakeService::Request request = m_service.requestsFor("readALLMes").first();
        QCOMPARE(request.keys(), QStringList({"access_token", "userId", "mesType", "pageIndex", "pageSize"}));
        QCOMPARE(request.value("userId"), QString(""));
        QVERIFY(list->emptyView()->isVisible());
        QCOMPARE(list->emptyView()->text(), QString("您还没有相关的信息哦~"));
    }

    void tapOnAMessage_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("marks");
        QTest::newRow("unread") << "0" << true;
        QTest::newRow("read") << "1" << false;
    }

    void tapOnAMessage()
    {
        QFETCH(QString, status);
        QFETCH(bool, marks);
        GuiFixture f;
        // Row 1 is id 7 with the row's status; row 0 is a read message that only shifts the tapped
        // row's position.
        KVTMessageTableViewController *list = open(f, QJsonArray{MemberRecords::message(5, "1"), MemberRecords::message(7, status)});
        QVERIFY(list);
        m_service.enqueueEnvelope("markMoreRead", QJsonValue());
        tapRow(list, 1);
        auto *detail = qobject_cast<KVTMessageDetailViewController *>(list->navigationController()->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->messageModel().message_id, QString("7"));
        QCOMPARE(detail->title(), QString("消息详情"));
        // Opening an unread row marks it with its own id and the list's mesType, and its status
        // turns "1" once the answer arrives. Opening a read row sends nothing.
        if (marks) {
            const auto request = m_service.waitForRequest("markMoreRead");
            QVERIFY(request);
            QCOMPARE(request->keys(), QStringList({"access_token", "userId", "mesIds", "mesType"}));
            QCOMPARE(request->value("mesIds"), QString("7"));
            QCOMPARE(request->value("mesType"), QString("2"));
            QVERIFY(GuiFixture::waitFor([&] { return list->listArray()->rowAs<KVTMyMessageModel>(1).status == "1"; }));
        } else {
            GuiFixture::waitForInEventLoop([] { return false; }, 100);
            QCOMPARE(m_service.requestCount("markMoreRead"), 0);
        }
    }

    void mesIds_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("mesIds");
        QTest::newRow("one") << QStringList{"7"} << "7";
        QTest::newRow("two") << QStringList{"7", "9"} << "7,9";
        // Ids are joined with commas; an empty selection and a row with an empty id both give "",
        // which the list refuses.
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("without an id") << QStringList{""} << "";
    }

    void mesIds()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, mesIds);
        QList<KVTMyMessageModel> selected;
        QJsonArray rows;
        for (const QString &id : ids) {
            KVTMyMessageModel m;
            m.message_id = id;
            selected << m;
            // The record's id is overwritten so that rows with an empty id can be loaded as well.
            QJsonObject object = MemberRecords::message(0);
            object["message_id"] = id;
            rows.append(object);
        }
        QCOMPARE(KVTMessageTableViewController::mesIdsOf(selected), mesIds);

        // Through the list: nothing to send is refused with a toast.
        GuiFixture f;
        KVTMessageTableViewController *list = open(f, rows);
        QVERIFY(list);
        list->editing(true);
        list->allSelect();
        m_service.enqueueEnvelope("deleteMes", QJsonValue());
        list->deleteMessage([this] { ++m_handled; });
        // With no ids, deletion stops at a toast: no confirmation panel and no request.
        if (mesIds.isEmpty()) {
            QCOMPARE(Toast::currentText(list->toastHost()), QString("请选择要删除的消息"));
            QVERIFY(!panel(f));
            GuiFixture::waitForInEventLoop([] { return false; }, 100);
            QCOMPARE(m_service.requestCount("deleteMes"), 0);
        } else {
            QVERIFY(panel(f));
            QCOMPARE(panel(f)->title(), QString("确定要删除吗？"));
            // Button 1 is the confirming one, "确定", as markReadNeedsASelection shows.
            panel(f)->clickButton(1);
            QCOMPARE(m_service.waitForRequest("deleteMes")->value("mesIds"), mesIds);
        }
    }

    void markReadNeedsASelection()
    {
        GuiFixture f;
        KVTMessageTableViewController *list = open(f, messages(1, 2, "0"));
        QVERIFY(list);
        list->editing(true);
        // With nothing selected, cancelMark stops at a toast and opens no panel.
        list->cancelMark({});
        QCOMPARE(Toast::currentText(list->toastHost()), QString("请选择要标为已读的消息"));
        QVERIFY(!panel(f));

        list->allSelect();
        m_service.enqueueEnvelope("markMoreRead", QJsonValue());
        list->cancelMark([this] { ++m_handled; });
        QCOMPARE(panel(f)->title(), QString("确定要标记为已读吗？"));
        QCOMPARE(panel(f)->buttonTitles(), QStringList({"取消", "确定"}));
        panel(f)->clickButton(1);
        QCOMPARE(m_service.waitForRequest("markMoreRead")->value("mesIds"), QString("1,2"));
        // Once the answer arrives, the selection still holds both rows but none is unread, so the
        // report becomes (false, true). The completion is not run on this path.
        QVERIFY(GuiFixture::waitFor([&] { return m_reports.last() == std::make_pair(false, true); }));
        QCOMPARE(list->listArray()->rowAs<KVTMyMessageModel>(0).status, QString("1"));
        QCOMPARE(m_handled, 0);
    }

    void barStateFollowsTheSelection()
    {
        GuiFixture f;
        KVTMessageTableViewController *list = open(f, QJsonArray{MemberRecords::message(1, "0"), MemberRecords::message(2, "1"), MemberRecords::message(3, "1")});
        QVERIFY(list);
        list->editing(true);
        tapRow(list, 1);
        // Selecting the read row alone reports (false, true); adding the unread row reports (true,
        // true); clearing both reports (false, false).
        QCOMPARE(m_reports.last(), std::make_pair(false, true));
        tapRow(list, 0);
        QCOMPARE(m_reports.last(), std::make_pair(true, true));
        tapRow(list, 0);
        tapRow(list, 1);
        QCOMPARE(m_reports.last(), std::make_pair(false, false));
        list->allSelect();
        QCOMPARE(m_reports.last(), std::make_pair(true, true));
        list->cancelAllSelect();
        QCOMPARE(m_reports.last(), std::make_pair(false, false));
        // Manage taps never open a message.
        QCOMPARE(list->navigationController()->topViewController(), list);

        // Leaving manage mode keeps the selection for the next time.
        tapRow(list, 2);
        list->editing(false);
        list->editing(true);
        QVERIFY(list->listArray()->rowAs<KVTMyMessageModel>(2).isselect);
    }

    void deleteRemovesItsRowsByIdAndEndsManageMode()
    {
        GuiFixture f;
        KVTMessageTableViewController *list = open(f, messages(1, 3));
        QVERIFY(list);
        list->editing(true);
        tapRow(list, 0);
        tapRow(list, 2);
        // Rows 1 and 3 are selected; the delete answer is held 100 ms so the rows can be replaced
        // before it arrives.
        m_service.enqueue("deleteMes", FakeService::Answer::envelope(QJsonValue()).after(100));
        list->deleteMessage([this] { ++m_handled; });
        panel(f)->clickButton(1);
        QVERIFY(m_service.waitForRequest("deleteMes"));
        // Rows move meanwhile (a reload arrives first): found by id, not position.
        list->listArray()->setRows({QVariant::fromValue(KVTMyMessageModel::fromJson(MemberRecords::message(3))),
                                    QVariant::fromValue(KVTMyMessageModel::fromJson(MemberRecords::message(9))),
                                    QVariant::fromValue(KVTMyMessageModel::fromJson(MemberRecords::message(1)))});
        QVERIFY(GuiFixture::waitFor([&] { return m_handled == 1; }));
        QCOMPARE(list->listArray()->rowCount(), 1);
        // Ids 3 and 1 are removed wherever they now sit, leaving id 9; the completion runs once,
        // the selection report is (false, false), and the empty view stays hidden.
        QCOMPARE(list->listArray()->rowAs<KVTMyMessageModel>(0).message_id, QString("9"));
        QCOMPARE(Toast::currentText(list->toastHost()), QString("删除成功"));
        QCOMPARE(m_reports.last(), std::make_pair(false, false));
        QVERIFY(!list->emptyView()->isVisible());

        // Deleting the last one shows the empty view.
        list->allSelect();
        m_service.enqueueEnvelope("deleteMes", QJsonValue());
        list->deleteMessage([this] { ++m_handled; });
        panel(f)->clickButton(1);
        QVERIFY(GuiFixture::waitFor([&] { return m_handled == 2; }));
        QCOMPARE(list->listArray()->rowCount(), 0);
        // Removing the last row brings up the empty view.
        QVERIFY(list->emptyView()->isVisible());
    }

    // An error answer shows its errorMessage, keeps both rows and never runs the completion.
    void refusedDeleteKeepsRows()
    {
        GuiFixture f;
        KVTMessageTableViewController *list = open(f, messages(1, 2));
        QVERIFY(list);
        list->editing(true);
        list->allSelect();
        m_service.enqueue("deleteMes",
                          FakeService::Answer::raw(R"({"errorCode":4,"errorMessage":"删除失败"})", "application/json"));
        list->deleteMessage([this] { ++m_handled; });
        panel(f)->clickButton(1);
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(list->toastHost()) == "删除失败"; }));
        QCOMPARE(list->listArray()->rowCount(), 2);
        QCOMPARE(m_handled, 0);
    }

    void confirmationClosesUnansweredWhenTheListGoes()
    {
        GuiFixture f;
        KVTMessageTableViewController *list = open(f, messages(1, 2));
        QVERIFY(list);
        list->editing(true);
        list->allSelect();
        list->deleteMessage([this] { ++m_handled; });
        // Held in a QPointer because the panel may be destroyed when it closes, which the check
        // after the push allows for.
        QPointer<AlertPanel> up = panel(f);
        QVERIFY(up);
        list->navigationController()->pushViewController(Storyboard::instantiate("More", "aboutus"), false);
        GuiFixture::settle();
        QVERIFY(!up || !up->isVisible());
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        // Leaving the screen closes the confirmation without an answer, so no delete request goes
        // out and both rows remain.
        QCOMPARE(m_service.requestCount("deleteMes"), 0);
        QCOMPARE(list->listArray()->rowCount(), 2);
    }
};

QTEST_MAIN(TestMessageList)
#include "tst_messagelist.moc"
