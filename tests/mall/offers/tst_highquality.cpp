/*
 * Tests the high-quality goods list: paging through boutiquePage answers, the carousel built from
 * roll pictures, behaviour on refusals and failures, taps that open products, and a screenshot.
 * page() wraps a hot list and roll pictures in an errorCode-0 envelope, and these answers are
 * queued on FakeService before openList pushes the screen. waitIdle then waits until the list's
 * pager is no longer busy and settles the GUI. pagesAsked reads back the pageIndex of every
 * recorded request in order, so a test can check the whole sequence of pages asked. initTestCase
 * installs a drawn picture as the service's fallback answer and registers the product and web
 * pages.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "MallScreens.h"
#include "SamplePictures.h"
#include "mall/facade/KVTProductModel.h"
#include "mall/offers/KVTHighQualityViewController.h"
#include "platform/AppWindow.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PictureCarousel.h"
#include "platform/PlaceholderScreen.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Toast.h"

#include <QJsonArray>
#include <QListView>
#include <QPainter>
#include <QTest>

namespace {
// The only service path these tests answer and inspect.
const QString kPath = QStringLiteral("boutiquePage");

// productid is prefix plus index, names count from 1, and score is 990 + 100 * i as a string. For
// example, goods("a", 3) gives a0, a1, a2 with scores 990, 1090, 1190. pic is a pattern whose %1
// receives the index.
QJsonArray goods(const QString &prefix, int count, const QString &pic = QString())
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"productid", QString("%1%2").arg(prefix).arg(i)}, {"name", "精选好物" + QString::number(i + 1)},
                                {"score", QString::number(990 + 100 * i)}, {"pic1url", pic.arg(i)}});
    return list;
}

// One roll picture per id, with tProductId set to that id and an empty link. A tap on the second
// of {"p1", "p2"} is therefore expected to open p2.
QJsonArray pictures(const QStringList &productIds)
{
    QJsonArray list;
    for (const QString &id : productIds)
        list.append(QJsonObject{{"imageUrl", "http://127.0.0.1:1/" + id + ".png"}, {"tProductId", id}, {"linkUrl", ""}});
    return list;
}

// An Undefined message leaves errorMessage out. Any other value, null included, is inserted, which
// lets the data rows tell an absent message from a null one.
FakeService::Answer page(const QJsonArray &hot, const QJsonArray &rolls = {}, const QJsonValue &message = QJsonValue::Undefined)
{
    QJsonObject answer{{"errorCode", 0}, {"data", QJsonObject{{"rollImageList", rolls}, {"hotList", hot}}}};
    if (!message.isUndefined())
        answer.insert("errorMessage", message);
    return FakeService::Answer::json(answer);
}

} // namespace

class TestHighQuality : public QObject
{
    Q_OBJECT

    FakeService m_service;

    KVTHighQualityViewController *openList(GuiFixture &f)
    {
        return f.pushPage<KVTHighQualityViewController>("PointMarket", "highQuality", false);
    }

    static void waitIdle(KVTHighQualityViewController *screen)
    {
        // Waiting on isBusy rather than on a row count also covers answers that change nothing,
        // such as an empty last page.
        QVERIFY(GuiFixture::waitFor([&] { return !screen->list()->isBusy(); }));
        GuiFixture::settle();
    }

    // Collects pageIndex from every recorded request in the order they were made.
    QStringList pagesAsked() const
    {
        QStringList out;
        for (const auto &request : m_service.requestsFor(kPath))
            out << request.value("pageIndex");
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // The drawn 240x240 picture is the fallback answer, so picture URLs in the answers still
        // load something.
        m_service.setFallback(
            SamplePictures::drawn(QSize(240, 240), 53, SamplePictures::Shape::Ellipse, QRect(60, 60, 120, 120)));
        MallScreens::registerProductAndWebPages();
    }
    void init() { m_service.reset(); }

    // Only a string errorMessage on the empty last page becomes a toast; an absent or null message
    // leaves no toast.
    void pagesAndTheirEnd_data()
    {
        QTest::addColumn<QJsonValue>("message");
        QTest::addColumn<QString>("toast");
        QTest::newRow("the service's words") << QJsonValue("没有更多商品了") << "没有更多商品了";
        QTest::newRow("no message: no toast") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("null message: no toast") << QJsonValue(QJsonValue::Null) << "";
    }

    void pagesAndTheirEnd()
    {
        QFETCH(QJsonValue, message);
        QFETCH(QString, toast);
        // Three pages are queued: ten goods with two pictures, two goods with one picture, then an
        // empty page carrying the message.
        m_service.enqueue(kPath, page(goods("a", 10), pictures({"p1", "p2"})));
        m_service.enqueue(kPath, page(goods("b", 2), pictures({"p9"})));
        m_service.enqueue(kPath, page({}, {}, message));
        GuiFixture f;
        auto *screen = openList(f);
        waitIdle(screen);
        const auto first = m_service.requestsFor(kPath).first();
        QCOMPARE(first.keys(), QStringList({"access_token", "phoneModel", "pageIndex", "pageSize"}));
        // This list asks for ten per page, so the ten-item first page is full.
        QCOMPARE(first.value("pageSize"), QString("10"));
        QCOMPARE(screen->products()->rowCount(), 10);
        QCOMPARE(screen->carousel()->count(), 2);

        // Starting the footer's load asks for the next page, page 2.
        screen->loadMoreFooter()->beginLoading();
        waitIdle(screen);
        QCOMPARE(screen->products()->rowCount(), 12);
        // Pictures come with the first page only.
        QCOMPARE(screen->rollImageArray().size(), 2);

        // The empty third page adds nothing, so the rows stay at 12.
        screen->loadMoreFooter()->beginLoading();
        waitIdle(screen);
        QCOMPARE(screen->products()->rowCount(), 12);
        QCOMPARE(Toast::currentText(screen->view()), toast);

        // The end is asked for again; a pull-down replaces everything.
        m_service.enqueue(kPath, page({}, {}, "没有更多商品了"));
        // After the end has been reached, the footer asks for page 3 again rather than stopping.
        screen->loadMoreFooter()->beginLoading();
        waitIdle(screen);
        m_service.enqueue(kPath, page(goods("n", 1), pictures({"p5"})));
        // A pull-down asks for page 1. The full sequence is 1, 2, 3, 3, 1, and the one new row and
        // one picture replace what was there.
        screen->refreshHeader()->beginRefreshing();
        waitIdle(screen);
        QCOMPARE(pagesAsked(), QStringList({"1", "2", "3", "3", "1"}));
        QCOMPARE(screen->products()->rowCount(), 1);
        QCOMPARE(screen->products()->rowAs<KVTProductModel>(0).productid, QString("n0"));
        QCOMPARE(screen->rollImageArray().size(), 1);
        // With a single picture the carousel does not auto-scroll.
        QVERIFY(!screen->carousel()->isAutoScrolling());
    }

    // A first page with pictures but no goods still fills the carousel. Its errorMessage shows no
    // toast on page 1.
    void firstPageWithoutGoods()
    {
        m_service.enqueue(kPath, page({}, pictures({"p1", "p2"}), "没有更多商品了"));
        GuiFixture f;
        auto *screen = openList(f);
        waitIdle(screen);
        QCOMPARE(screen->products()->rowCount(), 0);
        QCOMPARE(screen->carousel()->count(), 2);
        QCOMPARE(Toast::currentText(screen->view()), QString());
    }

    void refusedFirstPageKeepsRowsAndPicturesInStep()
    {
        m_service.enqueue(kPath, page(goods("a", 10), pictures({"p1", "p2"})));
        // Page 2 carries no pictures, so the carousel keeps the two from page 1.
        m_service.enqueue(kPath, page(goods("b", 2)));
        GuiFixture f;
        auto *screen = openList(f);
        waitIdle(screen);
        screen->loadMoreFooter()->beginLoading();
        waitIdle(screen);
        // The refusal is an envelope with errorCode 5. The test expects its message as the toast,
        // with all 12 rows and both pictures kept together.
        m_service.enqueue(kPath, FakeService::Answer::envelope(QJsonValue(), 5, "系统繁忙"));
        screen->refreshHeader()->beginRefreshing();
        waitIdle(screen);
        QCOMPARE(Toast::currentText(screen->view()), QString("系统繁忙"));
        QCOMPARE(screen->products()->rowCount(), 12);
        QCOMPARE(screen->carousel()->count(), 2);

        // The carousel's second picture and the last row open what they show.
        screen->carousel()->setCurrentIndex(1);
        GuiFixture::tap(screen->carousel());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        QCOMPARE(GuiFixture::productIdOf(f.topScreen()), QString("p2"));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
        // Both the row tap and the screenshot read the list through baseTabelView.
        QListView *table = screen->baseTabelView();
        // Row 11 lies below the fold; scrolling first gives it an on-screen rect to tap.
        table->scrollToBottom();
        GuiFixture::tap(table->viewport(), table->visualRect(table->model()->index(11, 0)).center());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        // Row 11 is the second product of page 2, so it opens b1.
        QCOMPARE(GuiFixture::productIdOf(f.topScreen()), QString("b1"));
    }

    void failureKeepsRows()
    {
        m_service.enqueue(kPath, page(goods("a", 3)));
        GuiFixture f;
        auto *screen = openList(f);
        waitIdle(screen);
        // A plain-text 500 during a pull-down must keep the three rows, show the network toast and
        // end the refreshing state.
        m_service.enqueue(kPath, FakeService::Answer::raw("x", "text/plain", 500));
        screen->refreshHeader()->beginRefreshing();
        waitIdle(screen);
        QCOMPARE(screen->products()->rowCount(), 3);
        QCOMPARE(Toast::currentText(screen->view()), QString("呀！网络开小差了~"));
        QVERIFY(!screen->refreshHeader()->isRefreshing());
    }

    void screenshot()
    {
        // Row pictures are served from the fake at pic/0.png to pic/5.png, and the carousel uses
        // pic/7.png and pic/8.png.
        m_service.enqueue(kPath, page(goods("a", 6, m_service.urlForPath("pic/%1.png")),
                                      QJsonArray{QJsonObject{{"imageUrl", m_service.urlForPath("pic/7.png")}},
                                                 QJsonObject{{"imageUrl", m_service.urlForPath("pic/8.png")}}}));
        GuiFixture f;
        auto *screen = openList(f);
        waitIdle(screen);
        QCOMPARE(screen->products()->rowCount(), 6);
        QCOMPARE(screen->carousel()->count(), 2);
        // Checks that headView heads this list.
        QVERIFY(MallScreens::headsList(screen->baseTabelView(), screen->headView()));
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
        // The predicate is always false, so this is an 800 ms pause that lets pictures arrive; its
        // result is ignored.
        GuiFixture::waitFor([] { return false; }, 800);
        PhoneShots::shoot(f.window(), "mall-high-quality");
        PhoneShots::check(f.window());
        // The carousel above the goods, and the first goods row.
        QListView *list = screen->baseTabelView();
        PhoneShots::shows(f.window(), screen->carousel());
        // Checks that both the carousel and the first goods row appear in the shot.
        PhoneShots::shows(f.window(), list->viewport(), list->visualRect(list->model()->index(0, 0)));
    }
};

QTEST_MAIN(TestHighQuality)
#include "tst_highquality.moc"
