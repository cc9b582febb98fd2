/*
 * Drives the time-limited offers screen against a FakeService. Each case queues carousel pictures
 * and the goods pages of two lists, pushes the screen, and waits until both lists and the
 * pull-to-refresh header are idle. It then checks the requests sent, row counts, the now/coming
 * switch, countdown states and navigation. Goods requests bypass the service's own queue: the
 * fallback installed in initTestCase pops m_pending by the request's "type" value and answers an
 * empty page when that queue runs dry. Every other request gets a drawn picture. init clears both
 * the service and m_pending, so no case sees another case's answers.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "MallScreens.h"
#include "SamplePictures.h"
#include "mall/facade/KVTProductModel.h"
#include "mall/offers/KVTTimeLimitRushTableViewCell.h"
#include "mall/offers/KVTTimeLimitRushViewController.h"
#include "platform/AppWindow.h"
#include "platform/ListHeaderView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PictureCarousel.h"
#include "platform/PlaceholderScreen.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Toast.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QTest>

namespace {
const QString kPictures = QStringLiteral("picLink");
// Answers every request that is not for goods, so carousel and row pictures get image data from
// the test process.
const SamplePictures::Handler servePicture =
    SamplePictures::drawn(QSize(240, 180), 61, SamplePictures::Shape::RoundedRect, QRect(70, 40, 100, 100));
const QString kGoods = QStringLiteral("specialProduct");
// Fixed server time in milliseconds. It is sent as currentTime, and every endtime is an offset
// from it, so the countdowns do not depend on the clock.
const qint64 kNow = 1715493600000;

// Builds count offers with ids prefix+index, such as n0 and n1. Offer i ends (firstLeftSeconds +
// 600*i) seconds after kNow. With the default of 3600, n0 ends an hour after kNow and n1 ten
// minutes after that, so neighbouring rows show different countdowns. pic is a pattern whose %1
// becomes the index.
QJsonArray offers(const QString &prefix, int count, qint64 firstLeftSeconds = 3600, const QString &pic = QString())
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"productid", QString("%1%2").arg(prefix).arg(i)},
                                {"name", "限时好物" + QString::number(i + 1)},
                                {"score", "1200"},
                                {"pic1url", pic.arg(i)},
                                {"endtime", kNow + (firstLeftSeconds + 600 * i) * 1000},
                                {"starttime", "2016-05-03 09:30:00"}});
    return list;
}

// Wraps a list in a success envelope whose currentTime is kNow.
// countdownsRunOnlyWhileTheNowListShows expects that value copied into each row.
FakeService::Answer goodsPage(const QJsonArray &data)
{
    return FakeService::Answer::json(QJsonObject{{"errorCode", 0}, {"errorMessage", ""}, {"currentTime", kNow}, {"data", data}});
}

// Carousel payload. Entry i carries tProductId "i", which carouselTaps relies on when index 1
// opens product "1".
QJsonObject rollImages(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"imageUrl", QString("http://127.0.0.1:1/%1.png").arg(i)}, {"tProductId", QString::number(i)}});
    return {{"rollImage", list}};
}

} // namespace

class TestTimeLimitRush : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Both answers are queued before the push because the screen asks for the pictures and both
    // first goods pages as soon as it is shown. By default there are two now offers and one coming
    // offer.
    KVTTimeLimitRushViewController *openRush(GuiFixture &f, const QJsonArray &now = offers("n", 2),
                                             const QJsonArray &coming = offers("c", 1))
    {
        m_service.enqueueEnvelope(kPictures, rollImages(2));
        enqueueGoods(now, coming);
        auto *screen = f.pushPage<KVTTimeLimitRushViewController>("PointMarket", "timeLimitRush", false);
        waitIdle(screen);
        return screen;
    }

    // The two goods requests of a refresh take their answers by type.
    void enqueueGoods(const QJsonArray &now, const QJsonArray &coming, int nowDelay = 0)
    {
        // nowDelay holds back only the now-list answer. overlappingRefreshesAddNoDuplicates uses
        // it to make one refresh's now page arrive after the next refresh's.
        m_pending["1"].append(goodsPage(now).after(nowDelay));
        m_pending["2"].append(goodsPage(coming));
    }

    // Waits for both paged lists and the refresh header to go idle, then settles so that queued
    // model and layout events run before the caller checks rows.
    static void waitIdle(KVTTimeLimitRushViewController *screen)
    {
        QVERIFY(GuiFixture::waitFor([&] {
            return !screen->nowList()->isBusy() && !screen->comingList()->isBusy() && !screen->refreshHeader()->isRefreshing();
        }));
        GuiFixture::settle();
    }

    // One "type/pageIndex" entry per goods request, in the order sent. For example, "1/2" is the
    // second page of the list queued as type "1".
    QStringList goodsAsked() const
    {
        QStringList out;
        for (const auto &request : m_service.requestsFor(kGoods))
            out << request.value("type") + "/" + request.value("pageIndex");
        return out;
    }

    // Per-type goods answers, filled by enqueueGoods and by cases that queue a further page
    // directly, and drained by the fallback.
    QHash<QString, QList<FakeService::Answer>> m_pending;

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // A goods request takes the next answer queued for its own type, so the now and coming
        // requests may arrive in either order. An empty queue yields an empty page, so an
        // unplanned reload or load-more ends quietly instead of failing.
        m_service.setFallback([this](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path == kGoods) {
                QList<FakeService::Answer> &queue = m_pending[request.value("type")];
                if (queue.isEmpty())
                    return goodsPage({});
                return queue.takeFirst();
            }
            return servePicture(request);
        });
        // Cases that tap a row or the carousel expect a product screen to be pushed on top.
        MallScreens::registerProductAndWebPages();
    }
    void init()
    {
        m_service.reset();
        m_pending.clear();
    }

    // A full "yyyy-MM-dd hh:mm:ss" time becomes month/day plus hour:minute followed by 开抢, with
    // the seconds dropped (23:59:59 shows 23:59). A date alone, an impossible date such as 30
    // February, an empty string or free text comes back unchanged.
    void startText_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits kept") << "2016-05-03 09:30:00" << "05月03日  09:30开抢";
        QTest::newRow("around midnight") << "2016-12-31 23:59:59" << "12月31日  23:59开抢";
        QTest::newRow("date only: as sent") << "2016-05-03" << "2016-05-03";
        QTest::newRow("no such day: as sent") << "2016-02-30 10:00:00" << "2016-02-30 10:00:00";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("text") << "明天" << "明天";
    }

    void startText()
    {
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        QCOMPARE(KVTTimeLimitRushTableViewCell::startText(sent), shown);
    }

    // Opening sends exactly one picture request with exactly these three keys, and goods pages of
    // 20 rows.
    void firstRequestsAndPaging()
    {
        GuiFixture f;
        auto *screen = openRush(f);
        const auto pictures = m_service.requestsFor(kPictures);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().keys(), QStringList({"access_token", "type", "phoneModel"}));
        QCOMPARE(pictures.first().value("type"), QString("3"));
        // Both first pages go out at once and may arrive in either order.
        QStringList first = goodsAsked();
        first.sort();
        QCOMPARE(first, QStringList({"1/1", "2/1"}));
        QCOMPARE(m_service.requestsFor(kGoods).first().value("pageSize"), QString("20"));
        QCOMPARE(screen->currentProductsArray()->rowCount(), 2);
        QCOMPARE(screen->furtureProductsArray()->rowCount(), 1);
        QCOMPARE(screen->carousel()->count(), 2);

        // Load-more acts on the list being shown: here the now list grows from 2 to 3 rows. After
        // switching to coming, it asks for coming page 2, which the empty fallback answer closes.
        m_pending["1"].append(goodsPage(offers("m", 1)));
        screen->loadMoreFooter()->beginLoading();
        waitIdle(screen);
        QCOMPARE(screen->currentProductsArray()->rowCount(), 3);
        GuiFixture::tap(screen->comingButton());
        QCOMPARE(screen->switchon(), 1);
        QCOMPARE(screen->baseTabelView()->model(), screen->furtureProductsArray());
        screen->loadMoreFooter()->beginLoading();
        waitIdle(screen);
        // The first two entries are the opening page-1 requests. The load-more requests follow in
        // order.
        QCOMPARE(goodsAsked().mid(2), QStringList({"1/2", "2/2"}));
        QVERIFY(!screen->loadMoreFooter()->isLoading());

        // A coming row opens its product.
        QListView *table = screen->baseTabelView();
        // Taps the centre of the first coming row. c0 is that offer's productid.
        GuiFixture::tap(table->viewport(), ListHeaderView::rowRect(table, table->model()->index(0, 0)).center());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        QCOMPARE(GuiFixture::productIdOf(f.topScreen()), QString("c0"));
    }

    // The picture request fails with status 500. No carousel is created, but the header bar and
    // its coming button still show and still switch the list.
    void failedPicturesLeaveTheBar()
    {
        m_service.enqueue(kPictures, FakeService::Answer::raw("x", "text/plain", 500));
        enqueueGoods(offers("n", 1), offers("c", 2));
        GuiFixture f;
        auto *screen = f.pushPage<KVTTimeLimitRushViewController>("PointMarket", "timeLimitRush", false);
        waitIdle(screen);
        QVERIFY(!screen->carousel());
        QVERIFY(screen->headView()->isVisible());
        QVERIFY(screen->comingButton()->isVisible());
        GuiFixture::tap(screen->comingButton());
        QCOMPARE(screen->switchon(), 1);
        QCOMPARE(screen->baseTabelView()->model()->rowCount(), 2);
    }

    // After switching to coming, the coming label takes the marked colour. A full refresh must
    // leave both the selection and the colours as they were.
    void refreshOnTheComingListKeepsItMarked()
    {
        GuiFixture f;
        auto *screen = openRush(f);
        GuiFixture::tap(screen->comingButton());
        const QColor marked = screen->furtureLabel()->palette().color(QPalette::WindowText);
        QCOMPARE(marked, QColor(28, 181, 242));
        // Only one carousel image this time. The check at the end expects no auto-scrolling with a
        // single image.
        m_service.enqueueEnvelope(kPictures, rollImages(1));
        enqueueGoods(offers("x", 1), offers("y", 3));
        screen->refreshHeader()->beginRefreshing();
        waitIdle(screen);
        QCOMPARE(screen->switchon(), 1);
        QCOMPARE(screen->furtureLabel()->palette().color(QPalette::WindowText), marked);
        QCOMPARE(screen->doingLabel()->palette().color(QPalette::WindowText), QColor(53, 53, 53));
        // The model shown is still the coming list, now holding the refreshed three y offers.
        QCOMPARE(screen->baseTabelView()->model()->rowCount(), 3);
        QVERIFY(!screen->carousel()->isAutoScrolling());
    }

    // The first refresh's now page is delayed 250 ms. A second round of list refreshes starts
    // while it is still out, and the late page must neither replace nor be added to the newer r
    // rows.
    void overlappingRefreshesAddNoDuplicates()
    {
        GuiFixture f;
        auto *screen = openRush(f);
        const KVTProductModel old = screen->currentProductsArray()->rowAs<KVTProductModel>(0);
        m_service.enqueueEnvelope(kPictures, rollImages(2));
        m_service.enqueueEnvelope(kPictures, rollImages(2));
        enqueueGoods(offers("p", 2), offers("q", 1), 250);
        enqueueGoods(offers("r", 2), offers("s", 1));
        screen->headRefresh();
        // openRush made two goods requests, so a count of four means both requests of headRefresh
        // have gone out before the second round starts.
        QVERIFY(GuiFixture::waitFor([&] { return m_service.requestCount(kGoods) == 4; }));
        screen->nowList()->refresh();
        screen->comingList()->refresh();
        waitIdle(screen);
        // A predicate that never holds makes this a plain 400 ms wait that keeps events flowing.
        // That is longer than the 250 ms delay, so the stale page has surely arrived.
        GuiFixture::waitFor([] { return false; }, 400);
        QCOMPARE(screen->currentProductsArray()->rowCount(), 2);
        QCOMPARE(screen->currentProductsArray()->rowAs<KVTProductModel>(0).productid, QString("r0"));
        // Replaced rows stop their countdowns.
        QCOMPARE(old.countdown()->state(), KVTProductCountdown::Absent);
    }

    void countdownsRunOnlyWhileTheNowListShows()
    {
        GuiFixture f;
        // Offers end 3600 s and 4200 s after kNow.
        auto *screen = openRush(f, offers("n", 2, 3600));
        const KVTProductModel first = screen->currentProductsArray()->rowAs<KVTProductModel>(0);
        const KVTProductModel second = screen->currentProductsArray()->rowAs<KVTProductModel>(1);
        // currentTime is kept as the decimal string of the envelope's currentTime.
        QCOMPARE(first.currentTime, QString::number(kNow));
        QCOMPARE(first.countdown()->state(), KVTProductCountdown::Running);
        GuiFixture::tap(screen->comingButton());
        QCOMPARE(first.countdown()->state(), KVTProductCountdown::Paused);
        // Back on the now list they resume, each at once showing its time.
        GuiFixture::tap(screen->nowButton());
        QCOMPARE(first.countdown()->state(), KVTProductCountdown::Running);
        QVERIFY(!first.countdown()->text().isEmpty());
        // The two offers end 600 s apart, so their texts must differ once they tick.
        QVERIFY(first.countdown()->text() != second.countdown()->text());
        // Each row draws its own product's time.
        QListView *table = screen->baseTabelView();
        // cell() is the delegate shared by all rows. timeText must look up the product of the
        // index it is given rather than reuse a single countdown.
        QCOMPARE(screen->cell()->timeText(table->model()->index(0, 0)), first.countdown()->styledText());
        QCOMPARE(screen->cell()->timeText(table->model()->index(1, 0)), second.countdown()->styledText());

        // A product page over the screen pauses them; back, they run on.
        GuiFixture::tap(table->viewport(), table->visualRect(table->model()->index(1, 0)).center());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        QCOMPARE(GuiFixture::productIdOf(f.topScreen()), QString("n1"));
        // The pause follows the push, so it is awaited rather than checked at once.
        QVERIFY(GuiFixture::waitFor([&] { return first.countdown()->state() == KVTProductCountdown::Paused; }));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        QVERIFY(GuiFixture::waitFor([&] { return first.countdown()->state() == KVTProductCountdown::Running; }));
    }

    void refusedPageToasts()
    {
        GuiFixture f;
        auto *screen = openRush(f);
        // A refused page carries error code 4 and a message. The message is toasted and the two
        // rows already shown stay.
        m_pending["1"].append(FakeService::Answer::envelope(QJsonValue(), 4, "活动已结束"));
        screen->loadMoreFooter()->beginLoading();
        waitIdle(screen);
        QCOMPARE(Toast::currentText(screen->view()), QString("活动已结束"));
        QCOMPARE(screen->currentProductsArray()->rowCount(), 2);
    }

    void carouselTaps()
    {
        GuiFixture f;
        auto *screen = openRush(f);
        // Selects the second image, whose tProductId is "1".
        screen->carousel()->setCurrentIndex(1);
        GuiFixture::tap(screen->carousel());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        QCOMPARE(GuiFixture::productIdOf(f.topScreen()), QString("1"));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
        // Index 2 is past the two images, so the signal must push nothing and the screen stays on
        // top.
        Q_EMIT screen->carousel()->tapped(2);
        GuiFixture::settle();
        QCOMPARE(f.topScreen(), static_cast<Screen *>(screen));
    }

    void screenshot()
    {
        // Carousel and row pictures point at the fake service, so the shot shows drawn images
        // instead of placeholders.
        m_service.enqueueEnvelope(kPictures, QJsonObject{{"rollImage", QJsonArray{QJsonObject{{"imageUrl", m_service.urlForPath("pic/9.png")}},
                                                                                   QJsonObject{{"imageUrl", m_service.urlForPath("pic/8.png")}}}}});
        // Four now offers ending from 5400 s after kNow onward, with pictures pic/0.png to
        // pic/3.png.
        enqueueGoods(offers("n", 4, 5400, m_service.urlForPath("pic/%1.png")), offers("c", 2));
        GuiFixture f;
        auto *screen = f.pushPage<KVTTimeLimitRushViewController>("PointMarket", "timeLimitRush", false);
        waitIdle(screen);
        QCOMPARE(screen->currentProductsArray()->rowCount(), 4);
        QCOMPARE(screen->carousel()->count(), 2);
        QVERIFY(MallScreens::headsList(screen->baseTabelView(), screen->headView()));
        // Checks the pushed screen for scroll bars left visible.
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
        // Switching back resumes the countdowns with a tick at once.
        screen->sitchList(KVTTimeLimitRushViewController::kComingTag);
        screen->sitchList(KVTTimeLimitRushViewController::kNowTag);
        // Gives the first ticks and picture loads time to land before the shot.
        GuiFixture::waitFor([] { return false; }, 600);
        PhoneShots::shoot(f.window(), "mall-time-limit-rush");
        PhoneShots::check(f.window());
        // The carousel above the offers, and the first offer's row.
        QListView *list = screen->baseTabelView();
        PhoneShots::shows(f.window(), screen->carousel());
        PhoneShots::shows(f.window(), list->viewport(), list->visualRect(list->model()->index(0, 0)));
    }
};

QTEST_MAIN(TestTimeLimitRush)
#include "tst_timelimitrush.moc"
