/*
 * Covers the news centre at two levels. At the helper level it checks the synced title bar's
 * centring offset and scroll progress, and a tab button's look as selection and progress change.
 * At the screen level it checks the row of type tabs, the horizontally paged lists, and each
 * list's paging, refresh, error, empty and toast handling. init installs pagedNews as the
 * fallback, so any "newsList" request without a queued answer gets a page cut from 45 items of its
 * type. Answers queued with enqueue are used before the fallback, as the empty and failure cases
 * rely on. Types come from types(n), and each case opens the centre through openCentre.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "app/KVTTabBarController.h"
#include "content/news/KVTNewSCenterController.h"
#include "content/news/KVTNewsButton.h"
#include "content/news/KVTNewsTableViewController.h"
#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PagingScrollArea.h"
#include "platform/PlaceholderScreen.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/SyncedTitleBar.h"
#include "platform/Toast.h"

#include <QJsonArray>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

namespace {
// The toast shown for a transport failure such as status 500 with a non-JSON body.
const QString kNetworkFailure = QStringLiteral("呀！网络开小差了~");

// Made-up types with codes "t0", "t1", … and numbered names. The code is what goes out as the
// request's "type".
QList<KVTNewsTypeModel> types(int count)
{
    QList<KVTNewsTypeModel> list;
    for (int i = 0; i < count; ++i)
        list.append({QString("t%1").arg(i), QString("类型%1").arg(i)});
    return list;
}

QJsonObject item(const QString &type, int n)
{
    // Ids are "type-n", for example "t0-31". newsType becomes the title of the opened article, and
    // url its address.
    return {{"newId", QString("%1-%2").arg(type).arg(n)}, {"title", QString("新闻%1").arg(n)}, {"resume", "摘要"},
            {"newsType", "公告"}, {"smaImageUrl", ""}, {"url", QString("http://news/%1").arg(n)},
            {"createTime", "2026-12-01"}};
}

// A service that counts pages of the size asked for: 45 items per type.
std::optional<FakeService::Answer> pagedNews(const FakeService::Request &request)
{
    // Requests for other paths are left to the service's default.
    if (request.path != "newsList")
        return std::nullopt;
    const int index = request.value("pageIndex").toInt();
    const int size = request.value("pageSize").toInt();
    QJsonArray page;
    // Items (index-1)*size+1 up to min(45, index*size). Page 1 of 30 gives items 1–30, page 2 of
    // 20 gives 21–40, and page 3 of 20 gives 41–45. Beyond the end the loop is empty, which yields
    // an empty page.
    for (int n = (index - 1) * size + 1; n <= qMin(45, index * size); ++n)
        page.append(item(request.value("type"), n));
    return FakeService::Answer::envelope(page);
}
} // namespace

class TestNewsCentre : public QObject
{
    Q_OBJECT

    FakeService m_service;

    KVTNewSCenterController *openCentre(GuiFixture &f, const QList<KVTNewsTypeModel> &typeArray)
    {
        // The type array must be set before the push, because showing the screen builds one tab
        // and one list per type.
        auto *centre = qobject_cast<KVTNewSCenterController *>(Storyboard::instantiate("NewsCenter", "NewSCenter"));
        centre->setTypeArray(typeArray);
        f.topScreen()->navigationController()->pushViewController(centre, false);
        GuiFixture::settle();
        return centre;
    }

    // The list asked for its first page and shows its rows.
    bool firstPageShown(KVTNewsTableViewController *list)
    {
        // Both a request and 30 rows, the first page's size, are required.
        return m_service.waitForRequest("newsList")
               && GuiFixture::waitFor([&] { return list->dataSource()->rowCount() == 30; });
    }

    QList<FakeService::Request> newsRequests() const { return m_service.requestsFor("newsList"); }

    // Sends a purely horizontal angle delta with no pixel delta straight to the widget, whatever
    // the cursor position.
    static void wheelSideways(QWidget *widget, int delta)
    {
        const QPoint at = widget->rect().center();
        QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(delta, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &event);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // Opening an article pushes this placeholder, which the test can inspect.
        Storyboard::registerScreen("Home", "Web", [] { return new PlaceholderScreen("Home", "Web"); });
    }

    void init()
    {
        m_service.reset();
        m_service.setFallback(pagedNews);
    }

    void barOffset_data()
    {
        // The offset is centre minus half the bar, clamped to 0 … content − bar. For 290: 290 −
        // 188 = 102. For 530: 342 is clamped to 580 − 376 = 204. For 50 the result is negative and
        // becomes 0. Content narrower than the bar always gives 0.
        QTest::addColumn<double>("centre");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("contentWidth");
        QTest::addColumn<int>("offset");
        QTest::newRow("start") << 50.0 << 376 << 580 << 0;
        QTest::newRow("middle") << 290.0 << 376 << 580 << 102;
        QTest::newRow("end") << 530.0 << 376 << 580 << 204;
        QTest::newRow("buttons narrower than the bar") << 130.0 << 376 << 180 << 0;
    }

    void barOffset()
    {
        QFETCH(double, centre);
        QFETCH(int, barWidth);
        QFETCH(int, contentWidth);
        QFETCH(int, offset);
        QCOMPARE(SyncedTitleBar::centredOffset(centre, barWidth, contentWidth), offset);
    }

    void scrollProgress_data()
    {
        // With a 375 page, 656.25 / 375 = 1.75, giving index 1 and fraction 0.75. A negative
        // offset is clamped to page 0, fraction 0.
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("fraction");
        QTest::newRow("negative") << -50.0 << 0 << 0.0;
        QTest::newRow("first page") << 0.0 << 0 << 0.0;
        QTest::newRow("half-way") << 187.5 << 0 << 0.5;
        QTest::newRow("second page") << 375.0 << 1 << 0.0;
        QTest::newRow("past half") << 656.25 << 1 << 0.75;
    }

    void scrollProgress()
    {
        QFETCH(double, offset);
        QFETCH(int, index);
        QFETCH(double, fraction);
        const SyncedTitleBar::Progress p = SyncedTitleBar::progressAt(offset, 375);
        QCOMPARE(p.index, index);
        QCOMPARE(p.fraction, fraction);
    }

    void buttonLook()
    {
        // Unselected it is 16 pt, black, with its underline hidden. Selected it is 18 pt, red 255,
        // with a 2 px line at y 40 − 2 = 38.
        KVTNewsButton button(QRect(0, 0, 80, 40));
        QCOMPARE(button.fontSize(), 16.0);
        QCOMPARE(button.titleColor(), QColor(0, 0, 0));
        QVERIFY(button.line()->isHidden());
        button.setSelected(true);
        QCOMPARE(button.fontSize(), 18.0);
        QCOMPARE(button.red(), 255);
        QCOMPARE(button.titleColor(), QColor(255, 0, 0));
        QVERIFY(!button.line()->isHidden());
        QCOMPARE(button.line()->geometry(), QRect(0, 38, 80, 2));
        // Half-way progress: 16 + 2 × 0.5 = 17 pt, and 255 × 0.5 = 127.5, which gives red 127.
        button.adjust(0.5);
        QCOMPARE(button.fontSize(), 17.0);
        QCOMPARE(button.red(), 127);
        QCOMPARE(button.titleColor(), QColor(127, 0, 0));
        button.setSelected(false);
        QCOMPARE(button.fontSize(), 16.0);
        QVERIFY(button.line()->isHidden());
    }

    void noTypesNoButtonsNoRequests()
    {
        GuiFixture f;
        KVTNewSCenterController *centre = openCentre(f, {});
        QVERIFY(centre->labelsScrollView()->buttons().isEmpty());
        // With no buttons the content width is only the 10 px padding on each side.
        QCOMPARE(centre->labelsScrollView()->contentWidth(), 20);
        QVERIFY(!centre->selectedButton());
        QVERIFY(centre->newsLists().isEmpty());
        GuiFixture::waitForInEventLoop([] { return false; }, 150);
        QCOMPARE(m_service.requestCount("newsList"), 0);
        QCOMPARE(centre->title(), QString("资讯中心"));
        // The centre hides the tab bar.
        QVERIFY(f.shell()->isTabBarHidden());
    }

    void onlyShownListsAskOnce()
    {
        GuiFixture f;
        KVTNewSCenterController *centre = openCentre(f, types(8));
        SyncedTitleBar *bar = centre->labelsScrollView();
        QCOMPARE(bar->buttons().size(), 8);
        // Content width is 20 px of padding plus 80 px per button.
        QCOMPARE(bar->contentWidth(), 20 + 80 * 8);
        // Button 3 starts at 10 + 3 × 80 = 250.
        QCOMPARE(bar->buttons().at(3)->geometry(), QRect(10 + 240, 0, 80, bar->viewport()->height()));
        QCOMPARE(bar->buttons().at(3)->text(), QString("类型3"));
        // The first tab is selected at once and only its list asks.
        auto *first = qobject_cast<KVTNewsButton *>(bar->buttons().at(0));
        QCOMPARE(centre->selectedButton(), first);
        QCOMPARE(first->fontSize(), 18.0);
        QVERIFY(!first->line()->isHidden());
        const auto request = m_service.waitForRequest("newsList");
        QVERIFY(request);
        // The exact keys, in order.
        QCOMPARE(request->keys(), QStringList({"access_token", "type", "pageIndex", "pageSize"}));
        QCOMPARE(request->value("type"), QString("t0"));
        QCOMPARE(request->value("pageIndex"), QString("1"));
        QCOMPARE(request->value("pageSize"), QString("30"));
        // Lists other than the shown one have not even loaded their views.
        for (int i = 1; i < 8; ++i)
            QVERIFY(!centre->newsLists().at(i)->isViewLoaded());

        // A tap shows the page, asks once and centres the bar.
        GuiFixture::tap(bar->buttons().at(6));
        QCOMPARE(centre->contentsScrollView()->currentPage(), 6);
        QCOMPARE(bar->horizontalScrollBar()->value(),
                 SyncedTitleBar::centredOffset(10 + 80 * 6 + 40, bar->viewport()->width(), bar->contentWidth()));
        QVERIFY(first->line()->isHidden());
        const auto sixth = m_service.waitForRequest("newsList");
        QVERIFY(sixth);
        QCOMPARE(sixth->value("type"), QString("t6"));
        // The last tab scrolls the bar no further than its end.
        GuiFixture::tap(bar->buttons().at(7));
        QVERIFY(m_service.waitForRequest("newsList"));
        // Button 7's centre would overshoot, so the bar clamps at its end.
        QCOMPARE(bar->horizontalScrollBar()->value(), bar->contentWidth() - bar->viewport()->width());
        GuiFixture::tap(bar->buttons().at(0));
        QCOMPARE(bar->horizontalScrollBar()->value(), 0);
        GuiFixture::tap(bar->buttons().at(6));
        GuiFixture::waitForInEventLoop([] { return false; }, 150);
        // Three requests in all (t0, t6, t7); revisiting tabs 0 and 6 asks nothing.
        QCOMPARE(m_service.requestCount("newsList"), 3);
    }

    void swipesTurnPagesAndSelectTabs()
    {
        GuiFixture f;
        KVTNewSCenterController *centre = openCentre(f, types(3));
        KVTNewsTableViewController *list = centre->newsLists().at(0);
        QVERIFY(firstPageShown(list));
        PagingScrollArea *pages = centre->contentsScrollView();
        const int width = pages->viewport()->width();

        // Half-way between tabs 0 and 1 both are at 17, red 127.
        centre->labelsScrollView()->followOffset(width / 2.0);
        auto *b0 = qobject_cast<KVTNewsButton *>(centre->labelsScrollView()->buttons().at(0));
        auto *b1 = qobject_cast<KVTNewsButton *>(centre->labelsScrollView()->buttons().at(1));
        QCOMPARE(b0->fontSize(), 17.0);
        QCOMPARE(b0->red(), 127);
        QCOMPARE(b1->fontSize(), 17.0);
        QCOMPARE(b1->red(), 127);
        // Scrolling itself drives them.
        pages->horizontalScrollBar()->setValue(width / 4);
        QVERIFY(b1->red() > 0 && b1->red() < 127);
        // A step that jumps past a page edge leaves no title half red.
        auto *b2 = qobject_cast<KVTNewsButton *>(centre->labelsScrollView()->buttons().at(2));
        // Going from 1.5 straight to 2.0 crosses a page edge. Tab 1 must be reset fully, not left
        // at its half-way look.
        centre->labelsScrollView()->followOffset(width * 1.5);
        centre->labelsScrollView()->followOffset(width * 2.0);
        QCOMPARE(b0->red(), 0);
        QCOMPARE(b1->red(), 0);
        QCOMPARE(b1->fontSize(), 16.0);
        QCOMPARE(b2->red(), 255);
        // Back to page 0 before the drag.
        pages->horizontalScrollBar()->setValue(0);

        // A sideways drag over the list turns the page; the tab follows.
        QWidget *rows = list->tableView()->viewport();
        // A 200 px leftward drag with 10 px vertical drift, in 8 steps, counts as sideways.
        GuiFixture::drag(rows, QPoint(300, 200), QPoint(100, 210), 8);
        QCOMPARE(pages->currentPage(), 1);
        QCOMPARE(centre->labelsScrollView()->selectedIndex(), 1);
        const auto second = m_service.waitForRequest("newsList");
        QVERIFY(second);
        QCOMPARE(second->value("type"), QString("t1"));
        QCOMPARE(b1->fontSize(), 18.0);

        // Up-and-down drags and wheel turns stay the list's own.
        KVTNewsTableViewController *list1 = centre->newsLists().at(1);
        QVERIFY(GuiFixture::waitFor([&] { return list1->dataSource()->rowCount() == 30; }));
        // A 200 px upward drag with 10 px sideways drift stays with the list.
        GuiFixture::drag(list1->tableView()->viewport(), QPoint(200, 300), QPoint(190, 100), 8);
        QCOMPARE(pages->currentPage(), 1);
        // A wheel turn scrolls the list down, not the pages.
        GuiFixture::wheel(list1->tableView()->viewport(), -3);
        QCOMPARE(pages->currentPage(), 1);
        QVERIFY(list1->tableView()->verticalScrollBar()->value() > 0);

        // A sideways wheel turn over a list turns the page too.
        wheelSideways(list1->tableView()->viewport(), -120);
        QCOMPARE(pages->currentPage(), 2);
        QCOMPARE(centre->labelsScrollView()->selectedIndex(), 2);
        QVERIFY(m_service.waitForRequest("newsList"));
    }

    // While a drag turns the pages, the list coming in shows its rows as it
    // slides in, not a blank page; letting go there asks nothing more.
    void aDraggedNeighbourSlidesInWithItsRows()
    {
        GuiFixture f;
        KVTNewSCenterController *centre = openCentre(f, types(3));
        KVTNewsTableViewController *list = centre->newsLists().at(0);
        QVERIFY(firstPageShown(list));
        PagingScrollArea *pages = centre->contentsScrollView();
        QWidget *port = pages->viewport();
        const int width = port->width();

        QWidget *rows = list->tableView()->viewport();
        // The list moves with the pages: the finger's points are the screen's.
        const QPoint from = rows->mapToGlobal(QPoint(width - 40, 200));
        const QPoint to = from - QPoint(width / 2, 0);
        GuiFixture::dragAndHold(rows, from, to);
        // Held half-way: the second list stands right of the first, in view.
        KVTNewsTableViewController *next = centre->newsLists().at(1);
        QVERIFY(next->isViewLoaded());
        QVERIFY(next->view()->isVisible());
        const QRect shown = QRect(next->view()->mapTo(port, QPoint(0, 0)), next->view()->size());
        // The neighbour's left edge is one page minus the offset into the current page. Held at
        // 187 on a 375 page, for example, it stands at 188.
        QCOMPARE(shown.left(), width - pages->horizontalScrollBar()->value() % width);
        QVERIFY(shown.intersects(port->rect()));
        const auto request = m_service.waitForRequest("newsList");
        QVERIFY(request);
        QCOMPARE(request->value("type"), QString("t1"));
        QVERIFY(GuiFixture::waitFor([&] { return next->dataSource()->rowCount() == 30; }));
        // Its rows are drawn where it shows: text, not a white page.
        const QImage shot = port->grab(shown.intersected(port->rect())).toImage();
        int inked = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                inked += qGray(shot.pixel(x, y)) < 160;
        QVERIFY2(inked > 50, qPrintable(QString::number(inked)));
        // The third list is not in view and stays unasked.
        QVERIFY(!centre->newsLists().at(2)->isViewLoaded());

        QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, rows->mapFromGlobal(to));
        QCOMPARE(pages->currentPage(), 1);
        QCOMPARE(centre->labelsScrollView()->selectedIndex(), 1);
        GuiFixture::waitForInEventLoop([] { return false; }, 150);
        // Two requests in all (t0 and t1); letting go on the preloaded list adds none.
        QCOMPARE(m_service.requestCount("newsList"), 2);
    }

    void pagesSlideToRest_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("page"); // where the pages come to rest
        // A tap on tab 2 slides there. A half-page drag settles on page 1, and a 30 px drag falls
        // back to page 0.
        QTest::newRow("tap on a title") << "tap" << 2;
        QTest::newRow("let go past the turn") << "far" << 1;
        QTest::newRow("let go short of the turn") << "short" << 0;
    }

    // A tab tapped, or a page let go part-way, slides to its page rather
    // than jumping there; the titles follow the slide.
    void pagesSlideToRest()
    {
        QFETCH(QString, how);
        QFETCH(int, page);
        GuiFixture f;
        KVTNewSCenterController *centre = openCentre(f, types(3));
        KVTNewsTableViewController *list = centre->newsLists().at(0);
        QVERIFY(firstPageShown(list));
        PagingScrollArea *pages = centre->contentsScrollView();
        SyncedTitleBar *bar = centre->labelsScrollView();
        const int width = pages->viewport()->width();
        QScrollBar *offset = pages->horizontalScrollBar();
        QWidget *rows = list->tableView()->viewport();
        if (how == "tap") {
            GuiFixture::tap(bar->buttons().at(page));
        } else {
            const QPoint from = rows->mapToGlobal(QPoint(width - 40, 200));
            const int by = how == "far" ? width / 2 : 30;
            GuiFixture::dragAndHold(rows, from, from - QPoint(by, 0));
            QVERIFY(offset->value() > 0);
            QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, rows->mapFromGlobal(from - QPoint(by, 0)));
        }
        // Not there at once: on its way, already counted as the page.
        const int start = offset->value();
        QVERIFY(start != page * width);
        QVERIFY(pages->isSliding());
        // The target already counts as the current page while the slide is still running.
        QCOMPARE(pages->currentPage(), page);
        QList<int> passed;
        // Records every value the slide passes through.
        connect(offset, &QScrollBar::valueChanged, this, [&](int value) { passed << value; });
        QVERIFY(GuiFixture::waitFor([&] { return !pages->isSliding(); }));
        QCOMPARE(offset->value(), page * width);
        QVERIFY(!passed.isEmpty());
        for (int i = 0; i < passed.size(); ++i) {
            const int before = i == 0 ? start : passed.at(i - 1);
            // Steadily on from where it was let go to the page, never past it.
            QVERIFY(qAbs(page * width - passed.at(i)) <= qAbs(page * width - before));
        }
        QCOMPARE(bar->selectedIndex(), page);
        auto *chosen = qobject_cast<KVTNewsButton *>(bar->buttons().at(page));
        // At rest only the chosen tab is full red; every other tab is 0.
        QCOMPARE(chosen->red(), 255);
        for (int i = 0; i < 3; ++i)
            if (i != page)
                QCOMPARE(qobject_cast<KVTNewsButton *>(bar->buttons().at(i))->red(), 0);
    }

    void listPagesWithoutRepeats()
    {
        GuiFixture f;
        KVTNewSCenterController *centre = openCentre(f, types(1));
        KVTNewsTableViewController *list = centre->newsLists().at(0);
        QVERIFY(GuiFixture::waitFor([&] { return list->dataSource()->rowCount() == 30; }));
        // Loading more asks for page 2 of size 20, which is items 21–40. Items 21–30 are already
        // held, so the list grows to 40 rather than 50.
        list->footerNetWork();
        QVERIFY(GuiFixture::waitFor([&] { return list->dataSource()->rowCount() == 40; }));
        list->footerNetWork();
        // Page 3 of 20 holds only items 41–45.
        QVERIFY(GuiFixture::waitFor([&] { return list->dataSource()->rowCount() == 45; }));
        const auto requests = newsRequests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(1).value("pageIndex"), QString("2"));
        QCOMPARE(requests.at(1).value("pageSize"), QString("20"));
        QCOMPARE(requests.at(2).value("pageIndex"), QString("3"));
        QCOMPARE(requests.at(2).value("pageSize"), QString("20"));
        // Items 21 to 30 came twice; each is listed once, in order.
        QStringList ids;
        for (int row = 0; row < list->dataSource()->rowCount(); ++row)
            ids << list->dataSource()->rowAs<KVTNewsModel>(row).Id;
        // removeDuplicates returns how many it dropped; 0 means every id is unique.
        QCOMPARE(ids.removeDuplicates(), 0);
        // Row 29 ends page 1 and row 30 begins with the first new item, so order is kept.
        QCOMPARE(ids.at(29), QString("t0-30"));
        QCOMPARE(ids.at(30), QString("t0-31"));

        // A pull-down starts again at page 1 with 30.
        list->refreshHeader()->beginRefreshing();
        QVERIFY(GuiFixture::waitFor([&] { return newsRequests().size() == 4; }));
        QCOMPARE(newsRequests().at(3).value("pageIndex"), QString("1"));
        QVERIFY(GuiFixture::waitFor([&] { return list->dataSource()->rowCount() == 30; }));
    }

    void failedLoadMoreAsksTheSamePage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        // A refusal arrives as status 200 with an errorCode, and the toast shows the server's
        // errorMessage. A transport failure is a 500 with a non-JSON body, which shows the generic
        // text.
        QTest::newRow("refused") << 200 << QByteArray(R"({"errorCode":3,"errorMessage":"稍后再试"})") << "稍后再试";
        QTest::newRow("transport") << 500 << QByteArray("x") << kNetworkFailure;
    }

    void failedLoadMoreAsksTheSamePage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTNewSCenterController *centre = openCentre(f, types(1));
        KVTNewsTableViewController *list = centre->newsLists().at(0);
        QVERIFY(GuiFixture::waitFor([&] { return list->dataSource()->rowCount() == 30; }));
        // Only the next request gets the failure; later ones fall back to pagedNews.
        m_service.enqueue("newsList", FakeService::Answer::raw(body, "application/json", status));
        list->loadMoreFooter()->beginLoading();
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(f.window()) == toast; }));
        QVERIFY(!list->loadMoreFooter()->isLoading());
        // A failed load-more keeps the rows and keeps the empty view hidden.
        QCOMPARE(list->dataSource()->rowCount(), 30);
        QVERIFY(!list->noNewsView()->isVisible());
        list->footerNetWork();
        QVERIFY(GuiFixture::waitFor([&] { return list->dataSource()->rowCount() == 40; }));
        // Request 2 is the retry, after the first page (0) and the failed load (1). It asks for
        // page 2 again.
        QCOMPARE(newsRequests().at(2).value("pageIndex"), QString("2"));
    }

    void emptyView()
    {
        GuiFixture f;
        // Only list 0 asks on opening, so it gets the empty page.
        m_service.enqueueEnvelope("newsList", QJsonArray());
        KVTNewSCenterController *centre = openCentre(f, types(2));
        KVTNewsTableViewController *list = centre->newsLists().at(0);
        QVERIFY(GuiFixture::waitFor([&] { return list->noNewsView()->isVisible(); }));
        QCOMPARE(list->noNewsView()->text(), QString("正在努力更新中..."));

        // A pull-down with items hides it; a refused one then keeps the rows.
        list->NetWork();
        QVERIFY(GuiFixture::waitFor([&] { return list->dataSource()->rowCount() == 30; }));
        QVERIFY(!list->noNewsView()->isVisible());
        m_service.enqueue("newsList", FakeService::Answer::raw(R"({"errorCode":1,"errorMessage":"维护中"})",
                                                               "application/json"));
        // A refused reload keeps the rows already shown.
        list->NetWork();
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(f.window()) == "维护中"; }));
        QCOMPARE(list->dataSource()->rowCount(), 30);
        QVERIFY(!list->noNewsView()->isVisible());

        // A refused first page of an empty list says it has none.
        m_service.enqueue("newsList", FakeService::Answer::raw(R"({"errorCode":1,"errorMessage":"维护中"})",
                                                               "application/json"));
        // Tab 1's first load gets the queued refusal.
        GuiFixture::tap(centre->labelsScrollView()->buttons().at(1));
        KVTNewsTableViewController *second = centre->newsLists().at(1);
        QVERIFY(GuiFixture::waitFor([&] { return second->noNewsView()->isVisible(); }));
        QCOMPARE(second->dataSource()->rowCount(), 0);
    }

    void toastsOneAtATime()
    {
        GuiFixture f;
        // The first list's first request fails at the transport level.
        m_service.enqueue("newsList", FakeService::Answer::raw("x", "text/plain", 500));
        KVTNewSCenterController *centre = openCentre(f, types(1));
        KVTNewsTableViewController *list = centre->newsLists().at(0);
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(f.window()) == kNetworkFailure; }));
        QVERIFY(!list->isShowToast());
        // Centred on the window.
        auto *label = f.window()->findChild<QWidget *>("toast");
        QVERIFY(label);
        // (an odd width rounds the centre by a pixel)
        QVERIFY(qAbs(label->geometry().center().x() - f.window()->rect().center().x()) <= 1);
        QVERIFY(qAbs(label->geometry().center().y() - f.window()->rect().center().y()) <= 1);
        // Another text meanwhile is dropped, not lined up.
        m_service.enqueue("newsList", FakeService::Answer::raw(R"({"errorCode":1,"errorMessage":"第二条"})",
                                                               "application/json"));
        list->NetWork();
        // Waits until the second, refused request has been handled.
        QVERIFY(GuiFixture::waitFor([&] { return !list->list()->isBusy(); }));
        // The first text is still shown, and the second was not queued behind it.
        QCOMPARE(Toast::currentText(f.window()), kNetworkFailure);
        QCOMPARE(Toast::pendingCount(f.window()), 0);
    }

    void rowOpensTheArticle()
    {
        GuiFixture f;
        KVTNewSCenterController *centre = openCentre(f, types(1));
        KVTNewsTableViewController *list = centre->newsLists().at(0);
        QVERIFY(GuiFixture::waitFor([&] { return list->dataSource()->rowCount() == 30; }));
        QTableView *table = list->tableView();
        GuiFixture::tap(table->viewport(), table->visualRect(table->model()->index(1, 0)).center());
        Screen *web = f.topScreen();
        auto *placeholder = qobject_cast<PlaceholderScreen *>(web);
        QVERIFY(placeholder);
        QCOMPARE(placeholder->identifier(), QString("Web"));
        // The opened page's title is the item's newsType.
        QCOMPARE(web->title(), QString("公告"));
        QCOMPARE(web->property("urlString").toString(), QString("http://news/2"));
        // The article is pushed onto the centre's own navigation.
        QCOMPARE(web->navigationController(), centre->navigationController());
    }

    void typeWithoutCodeSendsNothing()
    {
        GuiFixture f;
        // A type with an empty code.
        KVTNewSCenterController *centre = openCentre(f, {KVTNewsTypeModel{QString(), "无码"}});
        KVTNewsTableViewController *list = centre->newsLists().at(0);
        // A toast is shown and the empty view appears, but no request goes out.
        QVERIFY(GuiFixture::waitFor([&] { return !Toast::currentText(f.window()).isEmpty(); }));
        QVERIFY(list->noNewsView()->isVisible());
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        QCOMPARE(m_service.requestCount("newsList"), 0);
    }
};

QTEST_MAIN(TestNewsCentre)
#include "tst_newscentre.moc"
