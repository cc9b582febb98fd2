/*
 * Tests the super-sale screen, which shows a banner carousel, the first time-limited offer from
 * the hot list and rows of promotion pictures, all from one preferentialPages answer. openSale
 * queues the answer, pushes the screen, waits for its single request and for the answer to be
 * applied, so each test starts from a filled page; back pops the top screen. pageAnswer builds the
 * envelope with the fixed currentTime kNow, and offer sets endtime two hours later so a shown
 * countdown is running. The tests cover which hot lists show an offer, where carousel, button and
 * row taps lead, that refusals and failures keep the page, and that a pull-down replaces the offer
 * and stops the old countdown. The last two tests take a screenshot and check that pictures meet
 * their bands without seams at three phone widths.
 */
#include "CalibrationPicture.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "MallScreens.h"
#include "SamplePictures.h"
#include "mall/offers/KVTSuperSaleCell.h"
#include "mall/offers/KVTSuperSaleController.h"
#include "platform/AppWindow.h"
#include "platform/ListHeaderView.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PictureCarousel.h"
#include "platform/PlaceholderScreen.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Toast.h"
#include "ui/KVTBanner.h"
#include "ui/KVTBannerCell.h"

#include <QJsonArray>
#include <QListView>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

namespace {
const QString kPath = QStringLiteral("preferentialPages");
// A fixed time in milliseconds, sent as the answer's currentTime and used as the base of every
// offer's endtime.
const qint64 kNow = 1715493600000;

// productId and title are left out when Undefined, so callers can send a missing key, null, an
// empty string or a value. isLink is always "1".
QJsonObject link(const QString &image, const QJsonValue &productId, const QJsonValue &title, const QString &url)
{
    QJsonObject p{{"imageUrl", image}, {"linkUrl", url}, {"isLink", "1"}};
    if (!productId.isUndefined())
        p.insert("tProductId", productId);
    if (!title.isUndefined())
        p.insert("title", title);
    return p;
}

// endtime is kNow + 7200000 ms, two hours after the answer's currentTime, so the countdown starts
// in the Running state.
QJsonObject offer(const QString &id, const QString &score = "500", const QString &pic = QString())
{
    return {{"productid", id}, {"name", "限时特惠耳机"}, {"score", score}, {"pic1url", pic}, {"endtime", kNow + 7200000}};
}

// An Undefined hot list leaves the hotList key out. rollImageList and preferenceList are always
// present, and errorMessage is always an empty string.
FakeService::Answer pageAnswer(const QJsonArray &rolls, const QJsonValue &hot, const QJsonArray &preferences)
{
    QJsonObject data{{"rollImageList", rolls}, {"preferenceList", preferences}};
    if (!hot.isUndefined())
        data.insert("hotList", hot);
    return FakeService::Answer::json(QJsonObject{{"errorCode", 0}, {"errorMessage", ""}, {"currentTime", kNow}, {"data", data}});
}

} // namespace

class TestSuperSale : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // The result of the first wait is ignored. waitForAnswers and settle then make sure the answer
    // has reached the screen before the test reads it.
    KVTSuperSaleController *openSale(GuiFixture &f, const FakeService::Answer &answer)
    {
        m_service.enqueue(kPath, answer);
        auto *screen = f.pushPage<KVTSuperSaleController>("Home", "SuperSale", false);
        GuiFixture::waitFor([&] { return m_service.requestCount(kPath) == 1; });
        // The answer is in and applied.
        m_service.waitForAnswers();
        GuiFixture::settle();
        return screen;
    }

    // Pops without animation and settles, so topScreen is the sale screen again when this returns.
    static void back(GuiFixture &f)
    {
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        m_service.setFallback(
            SamplePictures::drawn(QSize(375, 145), 67, SamplePictures::Shape::Ellipse, QRect(250, 20, 100, 100)));
        // "PointMarket/timeLimitRush" is registered too, so the more button opens a placeholder
        // whose identifier can be checked.
        MallScreens::registerProductAndWebPages({"PointMarket/timeLimitRush"});
    }
    void init() { m_service.reset(); }

    // Only rows whose offer has a non-empty productid show an offer. A missing or empty hot list,
    // an empty id and a null id show nothing, and with two offers the first is the one used.
    void formAndOffer_data()
    {
        QTest::addColumn<QJsonValue>("hotList");
        QTest::addColumn<bool>("shown");
        QTest::newRow("an offer") << QJsonValue(QJsonArray{offer("1001"), offer("1002")}) << true;
        QTest::newRow("no hotList") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("empty hotList") << QJsonValue(QJsonArray{}) << false;
        QTest::newRow("empty productid") << QJsonValue(QJsonArray{offer("")}) << false;
        QTest::newRow("null productid") << QJsonValue(QJsonArray{QJsonObject{{"productid", QJsonValue::Null}}}) << false;
    }

    void formAndOffer()
    {
        QFETCH(QJsonValue, hotList);
        QFETCH(bool, shown);
        GuiFixture f;
        auto *screen = openSale(f, pageAnswer({}, hotList, {}));
        const auto request = m_service.requestsFor(kPath).first();
        // The request carries exactly these three parameters and no paging fields.
        QCOMPARE(request.keys(), QStringList({"access_token", "type", "phoneModel"}));
        QCOMPARE(request.value("type"), QString("5"));
        QCOMPARE(request.value("phoneModel"), QString("2"));
        QCOMPARE(screen->showsOffer(), shown);
        // A shown offer takes one row; otherwise there are no rows, because no pictures were sent.
        QCOMPARE(screen->rows()->rowCount(), shown ? 1 : 0);
        if (!shown)
            return;
        QCOMPARE(screen->product().productid, QString("1001"));
        // currentTime is copied from the answer as a string.
        QCOMPARE(screen->product().currentTime, QString::number(kNow));
        // The score "500" comes back with the unit appended.
        QCOMPARE(KVTSuperSaleCell::pointText(screen->product().score), QString("500积分"));
        QCOMPARE(screen->product().countdown()->state(), KVTProductCountdown::Running);

        // The two buttons of the row.
        QListView *table = screen->mainTableView();
        // Both button rects are derived from the row's rect, so the taps land inside the offer
        // row.
        const QRect row = ListHeaderView::rowRect(table, table->model()->index(0, 0));
        GuiFixture::tap(table->viewport(), KVTSuperSaleCell::detailButtonRect(row).center());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        QCOMPARE(GuiFixture::productIdOf(f.topScreen()), QString("1001"));
        back(f);
        GuiFixture::tap(table->viewport(), KVTSuperSaleCell::moreButtonRect(row).center());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        // The more button opens the registered timeLimitRush placeholder instead of a product.
        QCOMPARE(qobject_cast<PlaceholderScreen *>(f.topScreen())->identifier(), QString("timeLimitRush"));
    }

    // An empty, null or missing tProductId opens the link as a web page titled with the link's
    // title, and an empty title when there is none. "0" counts as a product id.
    void carouselTaps_data()
    {
        QTest::addColumn<QJsonValue>("productId");
        QTest::addColumn<QJsonValue>("title");
        QTest::addColumn<QString>("opens");
        QTest::newRow("empty id: web page with its title") << QJsonValue("") << QJsonValue("活动") << "web:活动";
        QTest::newRow("null id: web page") << QJsonValue(QJsonValue::Null) << QJsonValue("活动") << "web:活动";
        QTest::newRow("no id, no title") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined) << "web:";
        QTest::newRow("\"0\" is a product") << QJsonValue("0") << QJsonValue("活动") << "product:0";
    }

    void carouselTaps()
    {
        QFETCH(QJsonValue, productId);
        QFETCH(QJsonValue, title);
        QFETCH(QString, opens);
        GuiFixture f;
        // The first link points at product "5", so tapping index 1 tests only the row's own link.
        auto *screen = openSale(f, pageAnswer({link("http://127.0.0.1:1/a.png", "5", "别的", "http://example.com/a"),
                                               link("http://127.0.0.1:1/b.png", productId, title, "http://example.com/b")},
                                              QJsonArray{}, {}));
        QCOMPARE(screen->bannerImg().size(), 2);
        PictureCarousel *carousel = screen->bannerCell()->bannerView();
        carousel->setCurrentIndex(1);
        GuiFixture::tap(carousel);
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        if (opens.startsWith("product:")) {
            // mid(8) drops "product:" and mid(4) drops "web:" from the expected text.
            QCOMPARE(GuiFixture::productIdOf(f.topScreen()), opens.mid(8));
        } else {
            QCOMPARE(f.topScreen()->property("urlString").toString(), QString("http://example.com/b"));
            QCOMPARE(f.topScreen()->title(), opens.mid(4));
        }
    }

    void preferencePictureOpensItsPage()
    {
        GuiFixture f;
        auto *screen = openSale(f, pageAnswer({}, QJsonArray{offer("1")},
                                              {link("http://127.0.0.1:1/p.png", "", "积分兑好礼", "http://example.com/p"),
                                               link("http://127.0.0.1:1/q.png", "", "居家", "http://example.com/q")}));
        // The offer, the title and the two pictures.
        QCOMPARE(screen->rows()->rowCount(), 4);
        QListView *table = screen->mainTableView();
        GuiFixture::tap(table->viewport(), table->visualRect(table->model()->index(3, 0)).center());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        QCOMPARE(f.topScreen()->property("urlString").toString(), QString("http://example.com/q"));
        QCOMPARE(f.topScreen()->title(), QString("居家"));
        back(f);
        // The title row opens nothing.
        GuiFixture::tap(table->viewport(), table->visualRect(table->model()->index(1, 0)).center());
        GuiFixture::settle();
        // The cast gives both sides the same pointer type for QCOMPARE.
        QCOMPARE(f.topScreen(), static_cast<Screen *>(screen));
    }

    void refusalKeepsThePage()
    {
        GuiFixture f;
        auto *screen = openSale(f, pageAnswer({link("http://127.0.0.1:1/a.png", "", "t", "http://example.com/")},
                                              QJsonArray{offer("1")}, {}));
        // An errorCode 9 refusal must show its message and leave the banner, the offer and its row
        // unchanged.
        m_service.enqueue(kPath, FakeService::Answer::envelope(QJsonValue(), 9, "活动未开始"));
        screen->refreshHeader()->beginRefreshing();
        // The end of refreshing marks the refusal as handled, since no rows change.
        QVERIFY(GuiFixture::waitFor([&] { return !screen->refreshHeader()->isRefreshing(); }));
        QCOMPARE(Toast::currentText(screen->view()), QString("活动未开始"));
        QCOMPARE(screen->bannerImg().size(), 1);
        QCOMPARE(screen->product().productid, QString("1"));
        QCOMPARE(screen->rows()->rowCount(), 1);
    }

    void pullDownReplacesTheOffer()
    {
        GuiFixture f;
        auto *screen = openSale(f, pageAnswer({link("http://127.0.0.1:1/a.png", "", "t", "http://example.com/")},
                                              QJsonArray{offer("1")}, {link("x", "", "t", "http://example.com/")}));
        // The copy still reports the countdown of the offer it was taken from, which is checked
        // after the replacement.
        const KVTProductModel old = screen->product();
        m_service.enqueue(kPath, pageAnswer({}, QJsonArray{offer("2")}, {}));
        screen->refreshHeader()->beginRefreshing();
        QVERIFY(GuiFixture::waitFor([&] { return screen->product().productid == "2"; }));
        QCOMPARE(old.countdown()->state(), KVTProductCountdown::Absent);
        const KVTProductModel current = screen->product();
        QCOMPARE(current.countdown()->state(), KVTProductCountdown::Running);
        // The new answer has no pictures, so the carousel and the single banner both end up empty.
        QVERIFY(screen->bannerImg().isEmpty());
        QVERIFY(screen->singleBanner().isEmpty());
        QCOMPARE(screen->rows()->rowCount(), 1);

        // The countdown ends with the page.
        back(f);
        // Popping the screen must also stop the surviving offer's countdown.
        QVERIFY(GuiFixture::waitFor([&] { return current.countdown()->state() == KVTProductCountdown::Absent; }));
    }

    void failureKeepsThePage()
    {
        GuiFixture f;
        auto *screen = openSale(f, pageAnswer({}, QJsonArray{offer("1")}, {}));
        m_service.enqueue(kPath, FakeService::Answer::raw("x", "text/plain", 500));
        // Reloads through reGetData directly instead of a pull-down.
        screen->reGetData();
        // Waits for any toast to appear, then checks that it is the network one and that offer "1"
        // is kept.
        QVERIFY(GuiFixture::waitFor([&] { return !Toast::currentText(screen->view()).isEmpty(); }));
        QCOMPARE(Toast::currentText(screen->view()), QString("呀！网络开小差了~"));
        QCOMPARE(screen->product().productid, QString("1"));
    }

    void screenshot()
    {
        // Pictures come from the fake service under pic/, numbered by their place on the screen.
        auto pic = [&](int n) { return m_service.urlForPath(QString("pic/%1.png").arg(n)); };
        GuiFixture f;
        auto *screen = openSale(f, pageAnswer({link(pic(1), "", "活动", "http://example.com/"), link(pic(2), "1", "", "")},
                                              QJsonArray{offer("1001", "500", pic(3))},
                                              {link(pic(4), "", "积分兑好礼", "http://example.com/"),
                                               link(pic(5), "", "居家好物", "http://example.com/")}));
        QVERIFY(screen->showsOffer());
        QCOMPARE(screen->bannerCell()->bannerView()->count(), 2);
        QCOMPARE(screen->rows()->rowCount(), 4);
        QVERIFY(MallScreens::headsList(screen->mainTableView(), screen->bannerCell()));
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
        // A resumed countdown ticks at once.
        screen->product().pauseTime();
        screen->product().startTimes();
        // An always-false predicate makes this a 500 ms pause before the shot.
        GuiFixture::waitFor([] { return false; }, 500);
        PhoneShots::shoot(f.window(), "special-sale");
        PhoneShots::check(f.window());
        // The banners, and the offer's row below them.
        QListView *list = screen->mainTableView();
        // Checks that both the carousel and the offer row appear in the shot.
        PhoneShots::shows(f.window(), screen->bannerCell()->bannerView());
        PhoneShots::shows(f.window(), list->viewport(), list->visualRect(list->model()->index(0, 0)));
    }

    // The carousel's and the promotions' pictures meet their bands on whole
    // pixels on every phone: no light seam between them, circles round.
    void picturesMeetTheirBandsWithoutSeams_data()
    {
        // Three phone sizes, each wider than the one before, so the carousel and promotion
        // pictures are scaled by different factors.
        QTest::addColumn<QSize>("phone");
        QTest::newRow("320") << QSize(320, 568);
        QTest::newRow("375") << QSize(375, 667);
        QTest::newRow("414") << QSize(414, 736);
    }

    void picturesMeetTheirBandsWithoutSeams()
    {
        QFETCH(QSize, phone);
        // The previous size is saved so the guard below can restore it.
        const QSize before = MainScreen::size();
        MainScreen::setSize(phone);
        // Only the two calibration paths get an answer; any other path returns nullopt.
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path == "pic/roll.png")
                return FakeService::Answer::png(CalibrationPicture::make(QSize(400, 300)));
            if (request.path == "pic/promotion.png")
                return FakeService::Answer::png(CalibrationPicture::make(QSize(375, 145)));
            return std::nullopt;
        });
        // The guard runs on every return, including an early return after a failed QVERIFY, so
        // later tests get back the drawn fallback and the old size.
        auto restore = qScopeGuard([&] {
            m_service.setFallback(
                SamplePictures::drawn(QSize(375, 145), 67, SamplePictures::Shape::Ellipse, QRect(250, 20, 100, 100)));
            MainScreen::setSize(before);
        });
        const QString roll = m_service.urlForPath("pic/roll.png");
        const QString promotion = m_service.urlForPath("pic/promotion.png");
        GuiFixture f;
        auto *screen = openSale(f, pageAnswer({link(roll, "", "活动", "http://example.com/")}, QJsonArray{},
                                              {link(promotion, "", "积分兑好礼", "http://example.com/")}));
        QWidget *window = f.window();
        QCOMPARE(window->width(), phone.width());
        PictureCarousel *carousel = screen->bannerCell()->bannerView();
        QListView *list = screen->mainTableView();
        // Walks the rows until one holds a KVTBanner, which is the promotion picture; the title
        // row comes before it.
        int row = 0;
        while (row < screen->rows()->rowCount()
               && screen->rows()->index(row, 0).data(RowListModel::RowRole).metaType() != QMetaType::fromType<KVTBanner>())
            ++row;
        // Fails if no row held a promotion picture.
        QVERIFY(row < screen->rows()->rowCount());
        const QRect rowRect = list->visualRect(screen->rows()->index(row, 0));
        // The picture sits 10 px in from each side and 5 px from the top and bottom of its row.
        // For example, a 375x155 row gives a 355x145 box. The box is mapped into window
        // coordinates to match the grabbed image.
        const QRect promotionBox(list->viewport()->mapTo(window, rowRect.topLeft()) + QPoint(10, 5),
                                 rowRect.size() - QSize(20, 10));
        const QRect carouselBox(carousel->mapTo(window, QPoint()), carousel->size());
        QImage shot;
        // Grabs again until both calibration pictures are drawn, because they load after the page
        // appears.
        QVERIFY(GuiFixture::waitFor([&] {
            shot = window->grab().toImage();
            return CalibrationPicture::shows(shot, carouselBox) && CalibrationPicture::shows(shot, promotionBox);
        }));
        for (const QRect &box : {carouselBox, promotionBox}) {
            // A negative x means no light pixel was found in the box; otherwise its position is
            // reported.
            const QPoint light = CalibrationPicture::lightPixel(shot, box);
            QVERIFY2(light.x() < 0, qPrintable(QStringLiteral("light at %1, %2").arg(light.x()).arg(light.y())));
            // The disc found in each box must be as wide as it is tall, or the message gives its
            // size.
            const QRect disc = CalibrationPicture::disc(shot, box);
            QVERIFY2(CalibrationPicture::isRound(disc),
                     qPrintable(QStringLiteral("%1 x %2").arg(disc.width()).arg(disc.height())));
        }
    }
};

QTEST_MAIN(TestSuperSale)
#include "tst_supersale.moc"
