/*
 * Tests the two-pane category browser and the goods list screen from the "PointMarket" storyboard,
 * fed by a fake service on three request paths. The category screen lists top-level categories on
 * the left. On the right it shows the goods of the marked one: second-level sections, each with
 * its products, under an optional picture header. The helpers build that JSON tree (top holds
 * seconds, second holds products) and read it back as product ids. openBrowser queues the first
 * answer, opens the screen and waits until every category has arrived. The fake service answers
 * picture URLs that have no queued answer with a drawn sample image, which the header test swaps
 * for a calibration picture. The last test saves screenshots of both screens.
 */
#include "CalibrationPicture.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "MallScreens.h"
#include "SamplePictures.h"
#include "mall/browse/KVTCarouselCollectionViewCell.h"
#include "mall/browse/KVTGoodsCategaoryViewController.h"
#include "mall/browse/KVTGoodsListViewController.h"
#include "platform/AppWindow.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PaintedGoodsGrid.h"
#include "platform/PictureCarousel.h"
#include "platform/PlaceholderScreen.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTsessionMangger.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

namespace {
// Service paths; pathsSent compares them with the last segment of each request URL.
const QString kCategories = QStringLiteral("productCategoryDetail");
const QString kPictures = QStringLiteral("productCategoryDetailPic");
const QString kProductList = QStringLiteral("productList");

// Every product has the same score; pic defaults to an empty string, meaning no picture.
QJsonObject product(const QString &id, const QString &name, const QString &pic = QString())
{
    return {{"productid", id}, {"name", name}, {"score", "1200"}, {"pic1url", pic}};
}

// A second-level category: a named section whose products become rows of the right list.
QJsonObject second(const QString &id, const QString &name, const QJsonArray &products)
{
    return {{"productcategoryid", id}, {"name", name}, {"products", products}};
}

// A top-level category; when no picture is given, categorypic is a null JSON value, which the
// header tests treat as "no picture".
QJsonObject top(const QString &id, const QString &name, const QJsonArray &seconds,
                const QJsonValue &picture = QJsonValue())
{
    return {{"productcategoryid", id}, {"name", name}, {"categorypic", picture}, {"secondlevelcategory", seconds}};
}

// The ids of the goods the right list shows, in order.
QStringList shownGoods(KVTGoodsCategaoryViewController *screen)
{
    // Walks each section of goodsArray and then its products, so ids come out section by section.
    QStringList ids;
    for (const KVTProCategoryModel &section : screen->goodsArray())
        for (const KVTProductModel &p : section.productsAs<KVTProductModel>())
            ids << p.productid;
    return ids;
}

QStringList goodsOf(const KVTProCategoryModel &category)
{
    // Like shownGoods, but reads a category record from categoryArray, showing which goods were
    // stored under that category.
    QStringList ids;
    for (const KVTProCategoryModel &section : category.productsAs<KVTProCategoryModel>())
        for (const KVTProductModel &p : section.productsAs<KVTProductModel>())
            ids << p.productid;
    return ids;
}

// The service paths of the app's requests still on their way, in the order
// they were sent.
QStringList pathsSent()
{
    // Reads the replies owned by the session manager's QNetworkAccessManager; QObject keeps
    // children in the order they were added, so the list follows the order of sending.
    QStringList paths;
    auto *network = KVTsessionMangger::sharedManger()->findChild<QNetworkAccessManager *>();
    for (QObject *child : network->children()) {
        if (auto *reply = qobject_cast<QNetworkReply *>(child); reply && reply->isRunning())
            paths << reply->url().path().section(QLatin1Char('/'), -1);
    }
    return paths;
}

void saveShot(GuiFixture &f, const QString &name)
{
    // A predicate that is never true makes waitFor an 800 ms pause that keeps processing events,
    // giving pictures time to load before the grab.
    GuiFixture::waitFor([] { return false; }, 800);
    GuiFixture::settle();
    const QString dir = GuiFixture::screenshotDir();
    // QVERIFY in a void helper returns only from the helper, so a failure here is reported but the
    // calling test goes on.
    QVERIFY(!dir.isEmpty());
    const QPixmap shot = f.window()->grab();
    QVERIFY(shot.save(dir + "/" + name));
}
} // namespace

class TestCategoryBrowser : public QObject
{
    Q_OBJECT

    FakeService m_service;

    template<class T>
    T *open(GuiFixture &f, const QString &identifier, const QVariantMap &properties = {})
    {
        // Properties are set before the push, so values such as name and categaryId are present
        // before the pushed screen shows.
        Screen *screen = Storyboard::instantiate("PointMarket", identifier);
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            screen->setProperty(it.key().toUtf8(), it.value());
        screen->setHidesBottomBarWhenPushed(true);
        f.topScreen()->navigationController()->pushViewController(screen, false);
        return qobject_cast<T *>(screen);
    }

    KVTGoodsCategaoryViewController *openBrowser(GuiFixture &f, const QJsonArray &categories)
    {
        // Queued before the screen opens, so the first categories request finds its answer
        // waiting.
        m_service.enqueueEnvelope(kCategories, categories);
        auto *screen = open<KVTGoodsCategaoryViewController>(f, "goodsCategorys");
        // The return values of both waits are ignored; a timeout shows up in the test's own checks
        // instead.
        GuiFixture::waitFor([&] { return m_service.pendingAnswers(kCategories) == 0; });
        GuiFixture::waitFor([&] { return screen->categoryArray().size() == categories.size(); });
        GuiFixture::settle();
        return screen;
    }

    // A has one section with two goods, B one good and C none; the selection and race tests rely
    // on these counts.
    QJsonArray threeCategories(const QJsonValue &pictureOfFirst = QJsonValue())
    {
        return {top("A", "数码", {second("A1", "手机", {product("a1", "手机一号"), product("a2", "手机二号")})},
                    pictureOfFirst),
                top("B", "服饰", {second("B1", "衣服", {product("b1", "外套")})}),
                top("C", "家居", {})};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // Any request with no queued answer gets a drawn 240 by 240 picture, so goods pictures
        // always load.
        m_service.setFallback(
            SamplePictures::drawn(QSize(240, 240), 47, SamplePictures::Shape::RoundedRect, QRect(60, 50, 120, 140)));
        // Registers the product and web pages, so taps can push them and productIdOf can read the
        // opened product.
        MallScreens::registerProductAndWebPages();
    }
    void init() { m_service.reset(); }

    void loadMarksTheFirstCategory()
    {
        GuiFixture f;
        auto *screen = openBrowser(f, threeCategories());
        const auto request = m_service.requestsFor(kCategories).value(0);
        // The first request asks for the top level: type "1" and id "0", with exactly these three
        // fields in this order.
        QCOMPARE(request.keys(), QStringList({"access_token", "type", "id"}));
        QCOMPARE(request.value("type"), QString("1"));
        QCOMPARE(request.value("id"), QString("0"));
        QCOMPARE(screen->selectedIndex(), 0);
        QCOMPARE(screen->categoryArray().at(0).isSelected, true);
        QCOMPARE(screen->categoryArray().at(1).isSelected, false);
        QCOMPARE(shownGoods(screen), QStringList({"a1", "a2"}));
        // One section header and two goods rows.
        QCOMPARE(screen->goodsTableView()->model()->rowCount(), 3);
        QCOMPARE(screen->categoryTableView()->model()->rowCount(), 3);

        // A product row opens that product.
        QListView *goods = screen->goodsTableView();
        // Row 0 is the section header, so row 2 is the second good, a2.
        GuiFixture::tap(goods->viewport(), goods->visualRect(goods->model()->index(2, 0)).center());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        QCOMPARE(GuiFixture::productIdOf(f.topScreen()), QString("a2"));
    }

    void emptyCategories()
    {
        GuiFixture f;
        auto *screen = openBrowser(f, {});
        // With no categories nothing is marked; a pull on the goods list ends at once and sends no
        // second request.
        QCOMPARE(screen->selectedIndex(), -1);
        QVERIFY(!screen->pictureHeader());
        QCOMPARE(screen->goodsTableView()->model()->rowCount(), 0);
        screen->goodsHeader()->beginRefreshing();
        QVERIFY(!screen->goodsHeader()->isRefreshing());
        GuiFixture::settle();
        QCOMPARE(m_service.requestCount(kCategories), 1);
    }

    void pictureHeader_data()
    {
        QTest::addColumn<QJsonValue>("picture");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("opens"); // "product:<id>", "web:<url>" or "" for nothing
        // The header is judged by the imgurl field; the picture at this URL need not load for it
        // to show.
        const QString img = "http://127.0.0.1:1/cat.png";
        QTest::newRow("no picture") << QJsonValue() << false << "";
        QTest::newRow("empty imgurl") << QJsonValue(QJsonObject{{"imgurl", ""}, {"tproductid", "9"}}) << false << "";
        QTest::newRow("imgurl alone: tap ignored") << QJsonValue(QJsonObject{{"imgurl", img}}) << true << "";
        // tproductid is used before linkurl; an empty tproductid falls through to the link, and a
        // file link opens nothing.
        QTest::newRow("product before link")
            << QJsonValue(QJsonObject{{"imgurl", img}, {"tproductid", "9"}, {"linkurl", "http://example.com/x"}})
            << true << "product:9";
        QTest::newRow("link") << QJsonValue(QJsonObject{{"imgurl", img}, {"tproductid", ""}, {"linkurl", "http://example.com/x"}})
                              << true << "web:http://example.com/x";
        QTest::newRow("link of another scheme")
            << QJsonValue(QJsonObject{{"imgurl", img}, {"linkurl", "file:///etc/hosts"}}) << true << "";
    }

    void pictureHeader()
    {
        QFETCH(QJsonValue, picture);
        QFETCH(bool, shown);
        QFETCH(QString, opens);
        GuiFixture f;
        auto *screen = openBrowser(f, threeCategories(picture));
        QCOMPARE(bool(screen->pictureHeader()), shown);
        if (!shown)
            return;
        QCOMPARE(screen->pictureHeader()->height(), KVTGoodsCategaoryViewController::kPictureHeight);
        GuiFixture::tap(screen->pictureButton());
        GuiFixture::settle();
        if (opens.isEmpty()) {
            QCOMPARE(f.topScreen(), static_cast<Screen *>(screen));
        } else if (opens.startsWith("product:")) {
            // mid(8) drops "product:" and mid(4) drops "web:", leaving the id or URL the pushed
            // screen must carry.
            QCOMPARE(GuiFixture::productIdOf(f.topScreen()), opens.mid(8));
        } else {
            QCOMPARE(f.topScreen()->property("urlString").toString(), opens.mid(4));
        }
    }

    void pictureFillsItsHeader_data()
    {
        QTest::addColumn<QSize>("phone");
        // Three phone widths, checked by pictureFillsItsHeader against the header sizes given
        // there.
        QTest::newRow("320") << QSize(320, 568);
        QTest::newRow("375") << QSize(375, 667);
        QTest::newRow("414") << QSize(414, 736);
    }

    // The category picture covers the whole header, as wide as the goods
    // list and 84 points high, with nothing of the ground behind showing
    // and in its own proportions; the same after switching category.
    void pictureFillsItsHeader()
    {
        QFETCH(QSize, phone);
        const QSize before = MainScreen::size();
        MainScreen::setSize(phone);
        // Three times as wide as high, as no header is at these widths (230,
        // 285 and 324 by 84): stretched to one, its circle comes out oval.
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path.startsWith("pic/head"))
                return FakeService::Answer::png(CalibrationPicture::make(QSize(504, 168)));
            return std::nullopt;
        });
        // The guard restores the usual fallback and screen size even when a QVERIFY returns early.
        auto restore = qScopeGuard([&] {
            m_service.setFallback(
                SamplePictures::drawn(QSize(240, 240), 47, SamplePictures::Shape::RoundedRect, QRect(60, 50, 120, 140)));
            MainScreen::setSize(before);
        });
        // Each category gets one section, one product and a header picture at pic/head<id>.png,
        // which the fallback answers with the 504 by 168 calibration picture.
        const auto headed = [&](const QString &id, const QString &name, const QString &product) {
            return top(id, name, {second(id + "1", "一类", {QJsonObject{{"productid", product}, {"name", "一件"}}})},
                       QJsonObject{{"imgurl", m_service.urlForPath("pic/head" + id + ".png")}});
        };
        GuiFixture f;
        QWidget *window = f.window();
        QCOMPARE(window->width(), phone.width());
        auto *screen = openBrowser(f, {headed("A", "数码", "a1"), headed("B", "服饰", "b1")});
        QListView *goods = screen->goodsTableView();

        for (const QString &category : {QStringLiteral("A"), QStringLiteral("B")}) {
            // For B, a fresh answer whose only good is b2 is queued before row 1 is tapped, so the
            // header is checked after a switch that loaded new goods.
            if (category == "B") {
                m_service.enqueueEnvelope(kCategories, QJsonArray{headed("B", "服饰", "b2")});
                QListView *left = screen->categoryTableView();
                GuiFixture::tap(left->viewport(), left->visualRect(left->model()->index(1, 0)).center());
                QVERIFY(GuiFixture::waitFor([&] { return shownGoods(screen) == QStringList({"b2"}); }));
                GuiFixture::settle();
            }
            QWidget *header = screen->pictureHeader();
            QVERIFY(header);
            // The header matches the viewport width rather than the whole list widget, and
            // kPictureHeight in height.
            QCOMPARE(header->size(), QSize(goods->viewport()->width(), KVTGoodsCategaoryViewController::kPictureHeight));
            // Window coordinates, because the check grabs the whole window.
            const QRect box(header->mapTo(window, QPoint()), header->size());
            QCOMPARE(box.left(), goods->mapTo(window, QPoint()).x());
            QImage shot;
            // The picture loads asynchronously, so the grab is repeated until the calibration
            // picture shows inside the box.
            QVERIFY2(GuiFixture::waitFor([&] {
                         shot = window->grab().toImage();
                         return CalibrationPicture::shows(shot, box);
                     }),
                     qPrintable(category));
            const QPoint light = CalibrationPicture::lightPixel(shot, box);
            // lightPixel gives a negative x when no ground pixel shows in the box; otherwise the
            // message names that pixel and the bounds of the ground found.
            QVERIFY2(light.x() < 0, qPrintable(QStringLiteral("%1: background at %2, %3; picture drawn over %4")
                                                   .arg(category).arg(light.x()).arg(light.y())
                                                   .arg(QDebug::toString(CalibrationPicture::boundsOf(
                                                       shot, CalibrationPicture::kGround, box, 60)))));
            // A stretched picture turns the disc into an oval: at 230 by 84, x is scaled by
            // 230/504 ≈ 0.46 and y by 84/168 = 0.5.
            const QRect disc = CalibrationPicture::disc(shot, box);
            QVERIFY2(CalibrationPicture::isRound(disc),
                     qPrintable(QStringLiteral("%1 x %2").arg(disc.width()).arg(disc.height())));
        }
    }

    void tappingTheMarkedCategorySendsNothing()
    {
        GuiFixture f;
        auto *screen = openBrowser(f, threeCategories());
        // Selecting the already marked category, in code and then by a tap, must send no request:
        // only the first load is counted.
        screen->selectCategory(0);
        QListView *left = screen->categoryTableView();
        GuiFixture::tap(left->viewport(), left->visualRect(left->model()->index(0, 0)).center());
        // A 100 ms pause that keeps processing events, long enough for a stray request to be
        // counted.
        GuiFixture::waitFor([] { return false; }, 100);
        QCOMPARE(m_service.requestCount(kCategories), 1);
    }

    void latestCategoryWins_data()
    {
        QTest::addColumn<int>("delayOfC");
        QTest::addColumn<int>("delayOfB");
        // The delays choose which of the two answers arrives last.
        QTest::newRow("C answers last") << 300 << 0;
        QTest::newRow("B answers last") << 0 << 300;
    }

    void latestCategoryWins()
    {
        QFETCH(int, delayOfC);
        QFETCH(int, delayOfB);
        GuiFixture f;
        auto *screen = openBrowser(f, threeCategories());
        m_service.enqueue(kCategories,
                          FakeService::Answer::envelope(QJsonArray{top("C", "家居", {second("C1", "厨房", {product("c1", "锅")})})})
                              .after(delayOfC));
        m_service.enqueue(kCategories,
                          FakeService::Answer::envelope(QJsonArray{top("B", "服饰", {second("B1", "衣服", {product("b9", "新外套")})})})
                              .after(delayOfB));
        QListView *left = screen->categoryTableView();
        // C is tapped before B, so the requests go out as C then B, as checked below, whatever
        // order the answers come in.
        GuiFixture::tap(left->viewport(), left->visualRect(left->model()->index(2, 0)).center());
        // A tap while the right side refreshes still sends.
        GuiFixture::tap(left->viewport(), left->visualRect(left->model()->index(1, 0)).center());
        QVERIFY(GuiFixture::waitFor([&] { return m_service.requestCount(kCategories) == 3; }));
        QCOMPARE(m_service.requestsFor(kCategories).at(1).value("id"), QString("C"));
        QCOMPARE(m_service.requestsFor(kCategories).at(2).value("id"), QString("B"));
        QVERIFY(GuiFixture::waitFor([&] { return !screen->goodsHeader()->isRefreshing(); }));
        // 400 ms is longer than the 300 ms delay, so the late answer has arrived before the
        // checks.
        GuiFixture::waitFor([] { return false; }, 400); // the late answer arrives meanwhile
        QCOMPARE(screen->selectedIndex(), 1);
        QCOMPARE(shownGoods(screen), QStringList({"b9"}));
        // The latest tap, B, wins either way: C's record gets no goods, and A keeps the goods from
        // the first load.
        QCOMPARE(goodsOf(screen->categoryArray().at(2)), QStringList());
        QCOMPARE(goodsOf(screen->categoryArray().at(0)), QStringList({"a1", "a2"}));
    }

    void goodsFailureShowsTheMarkedRecord()
    {
        GuiFixture f;
        auto *screen = openBrowser(f, threeCategories());
        // The failure leaves B marked and its record from the first load, b1, on show, with the
        // generic network toast.
        m_service.enqueue(kCategories, FakeService::Answer::raw("no", "text/plain", 500));
        screen->selectCategory(1);
        QVERIFY(GuiFixture::waitFor([&] { return !screen->goodsHeader()->isRefreshing(); }));
        QCOMPARE(Toast::currentText(screen->view()), QString("呀！网络开小差了~"));
        QCOMPARE(shownGoods(screen), QStringList({"b1"}));
    }

    void goodsListLoad()
    {
        GuiFixture f;
        // The pictures answer carries both the goods and the carousel pictures, with keys
        // imageUrl, tProductId and linkUrl instead of the browser's imgurl, tproductid and
        // linkurl.
        const QJsonObject data{{"products", QJsonArray{product("p1", "耳机"), product("p2", "手环"), product("p3", "牙刷")}},
                               {"categorypic", QJsonArray{QJsonObject{{"imageUrl", "http://127.0.0.1:1/a.png"},
                                                                      {"tProductId", "7"}, {"linkUrl", ""}}}}};
        m_service.enqueueEnvelope(kPictures, data);
        // The screen waits for three goods, which come from the pictures answer; the one product
        // in this answer is not among them.
        m_service.enqueueEnvelope(kProductList, QJsonArray{product("zz", "不用")});
        auto *screen = open<KVTGoodsListViewController>(f, "goodsList", {{"name", "手机数码"}, {"categaryId", "101"}});
        // Both go out at once, pictures first; over two connections they may
        // reach the service either way round, so the order is read as sent.
        const QStringList sent = pathsSent();
        QVERIFY2(sent.contains(kPictures) && sent.indexOf(kPictures) < sent.indexOf(kProductList), qPrintable(sent.join(' ')));
        QVERIFY(GuiFixture::waitFor([&] { return screen->goodsArray().size() == 3; }));
        QCOMPARE(screen->title(), QString("手机数码"));
        const auto pictures = m_service.requestsFor(kPictures);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().keys(), QStringList({"access_token", "id"}));
        QCOMPARE(pictures.first().value("id"), QString("101"));
        QVERIFY(GuiFixture::waitFor([&] { return m_service.requestCount(kProductList) == 1; }));
        const auto list = m_service.requestsFor(kProductList).first();
        QCOMPARE(list.keys(), QStringList({"access_token", "id", "productName", "pageIndex", "pageSize"}));
        // form keeps the fields in the order sent, so the category id must be the second field.
        QCOMPARE(list.form.at(1).second, QString("101"));
        QCOMPARE(list.value("productName"), QString(""));
        QCOMPARE(list.value("pageIndex"), QString("1"));
        // The first page is asked for, 20 goods per page.
        QCOMPARE(list.value("pageSize"), QString("20"));

        // One picture: it stays still; its tap opens its product.
        PictureCarousel *carousel = screen->carouselCell()->carousel();
        // With a single picture the carousel does not scroll on its own; tapping it opens its
        // tProductId, 7.
        QCOMPARE(carousel->count(), 1);
        QVERIFY(!carousel->isAutoScrolling());
        GuiFixture::tap(carousel);
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        QCOMPARE(GuiFixture::productIdOf(f.topScreen()), QString("7"));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();

        // The second goods item opens its product.
        PaintedGoodsGrid *grid = screen->baseCollectionView();
        // itemRect(1) is the second painted item, p2.
        GuiFixture::tap(grid->viewport(), grid->itemRect(1).center());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        QCOMPARE(GuiFixture::productIdOf(f.topScreen()), QString("p2"));
    }

    void goodsListTitleIsPlainText()
    {
        GuiFixture f;
        m_service.enqueueEnvelope(kPictures, QJsonObject{});
        // The name carries markup; it must show as written, with the label set to plain text.
        open<KVTGoodsListViewController>(f, "goodsList", {{"name", "<b>数码</b>"}, {"categaryId", "1"}});
        GuiFixture::settle();
        auto *title = f.window()->findChild<QLabel *>("navigationTitle");
        QVERIFY(title);
        QCOMPARE(title->text(), QString("<b>数码</b>"));
        QCOMPARE(title->textFormat(), Qt::PlainText);
    }

    void goodsListRefusalEmptiesIt()
    {
        GuiFixture f;
        m_service.enqueueEnvelope(kPictures, QJsonObject{{"products", QJsonArray{product("p1", "耳机")}},
                                                         {"categorypic", QJsonArray{QJsonObject{{"imageUrl", "x"}}}}});
        auto *screen = open<KVTGoodsListViewController>(f, "goodsList", {{"name", "数码"}, {"categaryId", "1"}});
        QVERIFY(GuiFixture::waitFor([&] { return screen->goodsArray().size() == 1; }));
        // Error code 3 with a message: goods, pictures, grid items and carousel all empty, and the
        // service's message shows.
        m_service.enqueue(kPictures, FakeService::Answer::envelope(QJsonValue(), 3, "暂无商品"));
        screen->refreshHeader()->beginRefreshing();
        QVERIFY(GuiFixture::waitFor([&] { return screen->goodsArray().isEmpty(); }));
        QVERIFY(screen->rollImageArray().isEmpty());
        QCOMPARE(screen->baseCollectionView()->items().size(), 0);
        QCOMPARE(screen->carouselCell()->carousel()->count(), 0);
        QCOMPARE(Toast::currentText(screen->view()), QString("暂无商品"));

        // A transport failure keeps what shows.
        m_service.enqueue(kPictures, FakeService::Answer::raw("x", "text/plain", 500));
        screen->refreshHeader()->beginRefreshing();
        // Only the end of the refresh is checked here.
        QVERIFY(GuiFixture::waitFor([&] { return !screen->refreshHeader()->isRefreshing(); }));
    }

    void screenshots()
    {
        GuiFixture f;
        // Picture URLs on the fake service; no answers are queued for them, so the fallback draws
        // them.
        auto pic = [&](int n) { return m_service.urlForPath(QString("pic/%1.png").arg(n)); };
        const QJsonArray categories{
            top("10", "数码家电",
                {second("101", "手机数码", {product("1", "无线蓝牙耳机", pic(1)), product("2", "智能手环", pic(2))}),
                 second("102", "影音娱乐", {product("3", "蓝牙音箱", pic(3))})},
                QJsonObject{{"imgurl", pic(9)}}),
            top("20", "服饰箱包", {}), top("30", "家居生活", {}), top("40", "文创收藏", {})};
        auto *browser = openBrowser(f, categories);
        QVERIFY(GuiFixture::waitFor([&] { return browser->pictureHeader(); }));
        QCOMPARE(browser->categoryTableView()->model()->rowCount(), 4);
        // Two section headers plus three goods give five rows.
        QCOMPARE(browser->goodsTableView()->model()->rowCount(), 5);
        // Checks that the picture header sits at the top of the goods list.
        QVERIFY(MallScreens::headsList(browser->goodsTableView(), browser->pictureHeader()));
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
        saveShot(f, "mall-category-browser.png");

        // A second screen pushed over the browser, with four goods and two carousel pictures, for
        // the goods list screenshot.
        m_service.enqueueEnvelope(kPictures,
                                  QJsonObject{{"products", QJsonArray{product("1", "无线蓝牙耳机", pic(1)), product("2", "智能手环", pic(2)),
                                                                      product("3", "蓝牙音箱", pic(3)), product("4", "电动牙刷", pic(4))}},
                                              {"categorypic", QJsonArray{QJsonObject{{"imageUrl", pic(12)}},
                                                                         QJsonObject{{"imageUrl", pic(13)}}}}});
        auto *list = open<KVTGoodsListViewController>(f, "goodsList", {{"name", "手机数码"}, {"categaryId", "101"}});
        QVERIFY(GuiFixture::waitFor([&] { return list->goodsArray().size() == 4; }));
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
        saveShot(f, "mall-goods-list.png");
    }
};

// QTEST_MAIN runs the slots in order; the moc include is needed for Q_OBJECT in a .cpp file.
QTEST_MAIN(TestCategoryBrowser)
#include "tst_categorybrowser.moc"
