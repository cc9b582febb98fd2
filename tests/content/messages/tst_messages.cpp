/*
 * Drives the message screen through a fake service and checks both the requests it records and the
 * widget state that results. Each case pushes the screen with a queued first page of "readALLMes",
 * then taps tabs, rows and bar buttons. The cases cover which lists load and when, the manage
 * mode's bar, and the delete, mark-read and leave-unanswered paths. init resets the service and
 * sets the user id before every case, so queued answers and recorded requests start empty each
 * time. Lists are addressed by position, and the first case pins their type order.
 */
#include "content/messages/KVTMessageTableViewController.h"
#include "content/messages/KVTMineNewsController.h"
#include "content/news/KVTNewsButton.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "MemberRecords.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PagingScrollArea.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
// Shorthand for MemberRecords::messagePage, which wraps an array of message records into the page
// body queued for "readALLMes".
const auto page = &MemberRecords::messagePage;
} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // The first page is queued before the push because the first list asks as soon as the screen
    // is shown. value(0) yields null while no list exists yet, which avoids at(0) on an empty
    // list. On timeout this returns nullptr, so every caller QVERIFYs the result.
    KVTMineNewsController *open(GuiFixture &f, const QJsonArray &first)
    {
        m_service.enqueueEnvelope("readALLMes", page(first));
        auto *screen = f.pushPage<KVTMineNewsController>("PointMarket", "news", true);
        if (!GuiFixture::waitFor([&] { return screen->lists().value(0) && screen->lists().at(0)->list()->loadedPage() == 1; }))
            return nullptr;
        return screen;
    }

    // Taps through the viewport at the row's centre, so the table's own mouse handling runs. In
    // manage mode that toggles the row's selection.
    void tapRow(KVTMessageTableViewController *list, int row)
    {
        QTableView *table = list->tableView();
        GuiFixture::tap(table->viewport(), table->visualRect(list->listArray()->index(row)).center());
    }

    static QString colourOf(QLabel *label) { return label->styleSheet(); }

private Q_SLOTS:
    // Set once for the whole run; init only resets the queue and the request log.
    void initTestCase() { m_service.useAsServiceBase(); }
    void init()
    {
        m_service.reset();
        // Every case runs with the same non-empty user id.
        KVTUserModel::sharedUserModel()->setUid("u1");
    }

    void tabsLoadWhenFirstShownOnly()
    {
        GuiFixture f;
        KVTMineNewsController *screen = open(f, QJsonArray{MemberRecords::message(1, "0")});
        QVERIFY(screen);
        QCOMPARE(screen->title(), QString("我的消息"));
        // The predicate is never true, so this just runs the event loop for 100 ms. Any stray
        // request is recorded before the count is taken.
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        QCOMPARE(m_service.requestCount("readALLMes"), 1);
        const auto first = m_service.requestsFor("readALLMes").first();
        QCOMPARE(first.value("mesType"), QString("0"));
        QCOMPARE(first.value("pageIndex"), QString("1"));
        QCOMPARE(screen->selectedButton()->text(), QString("全部"));
        QVERIFY(screen->selectedButton()->isSelected());

        // Lists in order with their types.
        QStringList types;
        for (KVTMessageTableViewController *list : screen->lists())
            types << list->mesType();
        // Tab index and type differ: tab 1 asks with mesType "2", and tab 3 asks with "1".
        QCOMPARE(types, QStringList({"0", "2", "3", "1"}));

        // Queued before the click, so the second list's first request gets this one message.
        m_service.enqueueEnvelope("readALLMes", page(QJsonArray{MemberRecords::message(2, "1")}));
        screen->labelClick(1);
        const auto second = m_service.waitForRequest("readALLMes", 5000);
        QVERIFY(second);
        QVERIFY(m_service.waitForRequest("readALLMes"));
        QCOMPARE(m_service.requestsFor("readALLMes").last().value("mesType"), QString("2"));
        // The second list shows the single queued row.
        QVERIFY(GuiFixture::waitFor([&] { return screen->lists().at(1)->listArray()->rowCount() == 1; }));

        // Holding messages, neither asks again when shown.
        screen->labelClick(0);
        screen->labelClick(1);
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        // Still 2: lists that already hold rows do not ask again when shown.
        QCOMPARE(m_service.requestCount("readALLMes"), 2);
    }

    // While a drag turns the lists, the one coming in loads and shows its
    // rows as it slides in; letting go there asks nothing more.
    void aDraggedNeighbourSlidesInWithItsRows()
    {
        GuiFixture f;
        KVTMineNewsController *screen = open(f, QJsonArray{MemberRecords::message(1, "0")});
        QVERIFY(screen);
        m_service.enqueueEnvelope("readALLMes",
                                  page(QJsonArray{MemberRecords::message(2, "1"), MemberRecords::message(3, "0")}));
        PagingScrollArea *pages = screen->bodyScrollView();
        QWidget *port = pages->viewport();
        // One page is the viewport's width, and the drag starts 40 px in from its right edge.
        const int width = port->width();
        QWidget *rows = screen->lists().at(0)->tableView()->viewport();
        // The list moves with the pages: the finger's points are the screen's.
        const QPoint from = rows->mapToGlobal(QPoint(width - 40, 150));
        const QPoint to = from - QPoint(width / 2, 0);
        // Presses and moves without releasing, leaving the pages held half-way.
        GuiFixture::dragAndHold(rows, from, to);
        // Held half-way, the second list has asked for its messages and shows them.
        KVTMessageTableViewController *next = screen->lists().at(1);
        // QTRY_COMPARE polls, since the request is sent while the drag is held.
        QTRY_COMPARE(m_service.requestCount("readALLMes"), 2);
        QCOMPARE(m_service.requestsFor("readALLMes").last().value("mesType"), QString("2"));
        QVERIFY(GuiFixture::waitFor([&] { return next->listArray()->rowCount() == 2; }));
        // Only the part of the incoming list that lies inside the viewport is checked.
        const QRect shown = QRect(next->view()->mapTo(port, QPoint(0, 0)), next->view()->size()) & port->rect();
        QVERIFY(!shown.isEmpty());
        const QImage shot = port->grab(shown).toImage();
        // Every second pixel in each direction is sampled, and those darker than gray 160 are
        // counted. More than 50 dark samples means rows were painted rather than a blank page. The
        // count is printed on failure.
        int inked = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                inked += qGray(shot.pixel(x, y)) < 160;
        QVERIFY2(inked > 50, qPrintable(QString::number(inked)));

        // Released at the held point; half a page is enough to settle on page 1.
        QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, rows->mapFromGlobal(to));
        QCOMPARE(pages->currentPage(), 1);
        GuiFixture::waitForInEventLoop([] { return false; }, 150);
        QCOMPARE(m_service.requestCount("readALLMes"), 2);
    }

    void manageModeSelectsTheCurrentListOnly()
    {
        GuiFixture f;
        KVTMineNewsController *screen = open(f, QJsonArray{MemberRecords::message(1, "0"), MemberRecords::message(2, "1")});
        QVERIFY(screen);
        // Both messages carry status "1", which the mark-read case shows is the read state.
        m_service.enqueueEnvelope("readALLMes", page(QJsonArray{MemberRecords::message(3, "1"), MemberRecords::message(4, "1")}));
        screen->labelClick(1);
        QVERIFY(GuiFixture::waitFor([&] { return screen->lists().at(1)->listArray()->rowCount() == 2; }));

        // The same bar item cycles its job: the first tap enters manage mode, the next selects
        // all, and the one after clears the selection.
        GuiFixture::tap(screen->manageItem());
        QCOMPARE(screen->manageItem()->text(), QString("全选"));
        QVERIFY(screen->tabView()->isVisible());
        QCOMPARE(screen->tabView()->height(), KVTMineNewsController::kManageBarHeight);
        QCOMPARE(screen->leftBarItem()->objectName(), QString("cancelItem"));
        GuiFixture::tap(screen->manageItem());
        QCOMPARE(screen->manageItem()->text(), QString("取消全选"));
        // Select-all touches only the current list (index 1); list 0's row stays unselected.
        QVERIFY(screen->lists().at(1)->listArray()->rowAs<KVTMyMessageModel>(0).isselect);
        QVERIFY(screen->lists().at(1)->listArray()->rowAs<KVTMyMessageModel>(1).isselect);
        QVERIFY(!screen->lists().at(0)->listArray()->rowAs<KVTMyMessageModel>(0).isselect);
        // Only read messages selected: delete only.
        QVERIFY(!screen->signButton()->isEnabled());
        QVERIFY(screen->deleteButton()->isEnabled());
        // Image names are compared as they stand.
        QCOMPARE(screen->signImageName(), QString("a@2"));
        QCOMPARE(screen->delImageName(), QString("me@2_19"));

        GuiFixture::tap(screen->manageItem());
        QCOMPARE(screen->manageItem()->text(), QString("全选"));
        QVERIFY(!screen->lists().at(1)->listArray()->rowAs<KVTMyMessageModel>(0).isselect);
        QVERIFY(!screen->deleteButton()->isEnabled());

        // The cancel item leaves manage mode and brings the back button back.
        GuiFixture::tap(screen->leftBarItem());
        QCOMPARE(screen->manageItem()->text(), QString("管理"));
        QVERIFY(!screen->tabView()->isVisible());
        // Leaving manage mode also takes the current list out of edit mode.
        QVERIFY(!screen->lists().at(1)->isEdit());
        QCOMPARE(screen->leftBarItem()->objectName(), QString("backButton"));
    }

    void barFollowsTheSelectionAndTheCurrentList()
    {
        GuiFixture f;
        KVTMineNewsController *screen = open(f, QJsonArray{MemberRecords::message(1, "0"), MemberRecords::message(2, "1")});
        QVERIFY(screen);
        GuiFixture::tap(screen->manageItem());
        KVTMessageTableViewController *all = screen->lists().at(0);
        // Row 0 is message 1 with status "0", so the selection holds an unread message and marking
        // is offered.
        tapRow(all, 0);
        QVERIFY(screen->signButton()->isEnabled());
        QVERIFY(screen->deleteButton()->isEnabled());
        QCOMPARE(screen->signImageName(), QString("me@2_17"));
        // The colour is found through its #rrggbb name inside the label's stylesheet.
        QVERIFY(screen->signLabel()->styleSheet().contains(QColor(114, 180, 251).name()));
        // Row 0 is deselected and row 1, already read, is selected: marking is disabled but
        // deleting stays enabled.
        tapRow(all, 0);
        tapRow(all, 1);
        QVERIFY(!screen->signButton()->isEnabled());
        QVERIFY(screen->signLabel()->styleSheet().contains(QColor(228, 228, 228).name()));
        QVERIFY(screen->deleteButton()->isEnabled());

        // Another list is current: the bar shows its (empty) selection.
        m_service.enqueueEnvelope("readALLMes", page(QJsonArray{MemberRecords::message(3, "0")}));
        // List 2 has no selection, so the bar disables delete at once.
        screen->labelClick(2);
        QVERIFY(!screen->deleteButton()->isEnabled());
        // Its answer lands within this test, not on the next one's stub.
        QVERIFY(GuiFixture::waitFor([&] { return screen->lists().at(2)->list()->loadedPage() == 1; }));
        // The manage item follows the newly current list, which is not in manage mode.
        QCOMPARE(screen->manageItem()->text(), QString("管理"));
        screen->labelClick(0);
        // Returning to list 0 brings back its kept selection.
        QVERIFY(screen->deleteButton()->isEnabled());
    }

    void deleteRemovesRowsAndEndsManageMode()
    {
        GuiFixture f;
        KVTMineNewsController *screen = open(f, QJsonArray{MemberRecords::message(1, "0"), MemberRecords::message(2, "1"), MemberRecords::message(3, "1")});
        QVERIFY(screen);
        KVTMessageTableViewController *all = screen->lists().at(0);
        GuiFixture::tap(screen->manageItem());
        // Rows 0 and 2 are messages 1 and 3.
        tapRow(all, 0);
        tapRow(all, 2);
        // An empty envelope answers the delete.
        m_service.enqueueEnvelope("deleteMes", QJsonValue());
        GuiFixture::tap(screen->deleteButton());
        QList<AlertPanel *> panels = AlertPanel::visiblePanels(f.window());
        QCOMPARE(panels.size(), 1);
        QCOMPARE(panels.first()->title(), QString("确定要删除吗？"));
        // Button 1 confirms; no request goes out before this.
        panels.first()->clickButton(1);
        const auto request = m_service.waitForRequest("deleteMes");
        QVERIFY(request);
        // Ids are joined with commas in row order, and the type is that of the list they came
        // from.
        QCOMPARE(request->value("mesIds"), QString("1,3"));
        QCOMPARE(request->value("mesType"), QString("0"));
        // Only message 2 remains once the delete is answered.
        QVERIFY(GuiFixture::waitFor([&] { return all->listArray()->rowCount() == 1; }));
        QCOMPARE(all->listArray()->rowAs<KVTMyMessageModel>(0).message_id, QString("2"));
        QCOMPARE(Toast::currentText(all->toastHost()), QString("删除成功"));
        QCOMPARE(screen->manageItem()->text(), QString("管理"));
        QVERIFY(!all->isEdit());
        QVERIFY(!screen->deleteButton()->isEnabled());
    }

    void markReadFromTheBar()
    {
        GuiFixture f;
        KVTMineNewsController *screen = open(f, QJsonArray{MemberRecords::message(1, "0"), MemberRecords::message(2, "0")});
        QVERIFY(screen);
        KVTMessageTableViewController *all = screen->lists().at(0);
        GuiFixture::tap(screen->manageItem());
        // Row 1 is message 2, which is unread.
        tapRow(all, 1);
        m_service.enqueueEnvelope("markMoreRead", QJsonValue());
        GuiFixture::tap(screen->signButton());
        AlertPanel *panel = AlertPanel::visiblePanels(f.window()).value(0);
        QVERIFY(panel);
        QCOMPARE(panel->title(), QString("确定要标记为已读吗？"));
        panel->clickButton(1);
        QCOMPARE(m_service.waitForRequest("markMoreRead")->value("mesIds"), QString("2"));
        // Once marked, the selection holds only read messages, so sign disables.
        QVERIFY(GuiFixture::waitFor([&] { return !screen->signButton()->isEnabled(); }));
        // Only the selected row changes status; row 0 keeps "0".
        QCOMPARE(all->listArray()->rowAs<KVTMyMessageModel>(1).status, QString("1"));
        QCOMPARE(all->listArray()->rowAs<KVTMyMessageModel>(0).status, QString("0"));
        // Marking keeps manage mode.
        QCOMPARE(screen->manageItem()->text(), QString("全选"));
    }

    void leavingClosesAConfirmationUnanswered()
    {
        GuiFixture f;
        KVTMineNewsController *screen = open(f, QJsonArray{MemberRecords::message(1, "0")});
        QVERIFY(screen);
        GuiFixture::tap(screen->manageItem());
        tapRow(screen->lists().at(0), 0);
        GuiFixture::tap(screen->deleteButton());
        // A QPointer is used because leaving the page may delete the panel.
        QPointer<AlertPanel> panel = AlertPanel::visiblePanels(f.window()).value(0);
        QVERIFY(panel);
        screen->navigationController()->pushViewController(Storyboard::instantiate("More", "aboutus"), false);
        GuiFixture::settle();
        // Either the panel was deleted or it was hidden; both count as closed.
        QVERIFY(!panel || !panel->isVisible());
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        // Closing it unanswered sends no delete.
        QCOMPARE(m_service.requestCount("deleteMes"), 0);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
