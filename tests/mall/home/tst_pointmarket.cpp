/*
 * Tests the points-mall tab against a FakeService that answers the "integralMall" request with
 * JSON built by the helpers below and paints each picture in the colour its file name gives.
 * MallPage gives each test a page that is already loaded. It queues the answer, builds the GUI
 * fixture on the mall tab, waits for the one request and the pictures it named, then settles.
 * Tests then check what the controller parsed, what its list rows and pixels show, and which
 * screen a tap opens, matching screens to storyboard pairs with isPair. Any later answer is queued
 * before a pull to refresh, so the reload picks it up.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "MallScreens.h"
#include "SamplePictures.h"
#include "app/KVTTabBarController.h"
#include "mall/facade/KVTModuleProductModel.h"
#include "mall/home/KVTPointMarketController.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/AppWindow.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PictureCarousel.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

namespace {

// Request name used both to queue answers and to count or await the page's requests.
const QString kIntegralMall = QStringLiteral("integralMall");

// Pictures at "pic/<rrggbb>.png" are that colour, so what a slot shows can
// be read back from the screen.
std::optional<FakeService::Answer> servePicture(const FakeService::Request &request)
{
    // For "art<n>" the value passed to the art is n*47 modulo 360, so n=3 gives 141 and n=4 gives
    // 188; every other name goes to the plain coloured 60x60 picture.
    const QString name = SamplePictures::nameOf(request);
    // "art<n>": a friendlier picture for the screenshot.
    if (name.startsWith(QLatin1String("art")))
        return FakeService::Answer::png(SamplePictures::art(
            QSize(240, 240), name.mid(3).toInt() * 47 % 360, SamplePictures::Shape::RoundedRect, QRect(60, 50, 120, 140)));
    return SamplePictures::coloured(QSize(60, 60))(request);
}

// An empty name becomes "商品" followed by the id, so id "3" is named "商品3"; every product gets
// category id "c", whatever category holds it.
QJsonObject product(const QString &id, const QString &pic1, const QString &pic2, const QString &name = QString())
{
    return {{"productid", id}, {"pic1url", pic1}, {"pic2url", pic2}, {"name", name.isEmpty() ? "商品" + id : name},
            {"productcategoryid", "c"}};
}

// Every category gets displayOrder "1" and a null categorypic; only id, name and products vary.
QJsonObject category(const QString &id, const QString &name, const QJsonArray &products)
{
    return {{"productcategoryid", id}, {"name", name}, {"displayOrder", "1"}, {"categorypic", QJsonValue()},
            {"products", products}};
}

// One entry of productLists; as blocksTakeTheFirstSecondLevelCategory shows, the page keeps only
// its first second-level category and drops a block that has none.
QJsonObject block(const QJsonArray &secondLevel)
{
    return {{"secondlevelcategory", secondLevel}};
}

// The three lists the page reads from the answer's data: carousel pictures, popular goods and
// product blocks.
QJsonObject mallData(const QJsonArray &pictures, const QJsonArray &hot, const QJsonArray &blocks)
{
    return {{"rollImageList", pictures}, {"hotList", hot}, {"productLists", blocks}};
}

// An Undefined productId leaves the "tProductId" key out, which the page must treat like a null or
// empty id; isLink is always "1", so only the id and linkUrl decide what a tap does.
QJsonObject picture(const QString &image, const QJsonValue &productId, const QString &link)
{
    QJsonObject p{{"imageUrl", image}, {"title", "活动"}, {"linkUrl", link}, {"isLink", "1"}};
    if (!productId.isUndefined())
        p.insert("tProductId", productId);
    return p;
}

// The mall tab with the page loaded from the first answer.
struct MallPage
{
    // Answers the page's requests; it must be set up before the fixture, whose page asks for the
    // mall as soon as the tab is shown.
    FakeService service;
    std::unique_ptr<GuiFixture> fixture;
    // Null when the mall tab's top screen is not the controller; tests check this first.
    KVTPointMarketController *page = nullptr;

    explicit MallPage(const QJsonObject &data)
    {
        // Pictures are never queued, so every picture address is answered by servePicture.
        service.setFallback(servePicture);
        service.useAsServiceBase();
        service.enqueueEnvelope(kIntegralMall, data);
        fixture = std::make_unique<GuiFixture>();
        fixture->shell()->setSelectedIndex(KVTTabBarController::PointMarket);
        page = qobject_cast<KVTPointMarketController *>(fixture->topScreen());
        // Without a page, nothing waits for the request, and the test's own QVERIFY(mall.page)
        // reports the failure.
        if (page)
            GuiFixture::waitFor([this] { return service.requestCount(kIntegralMall) == 1; });
        // The answer is in and applied, and so are the pictures it named.
        service.waitForAnswers();
        GuiFixture::settle();
    }

    // Absolute address of a picture on the fake service; it needs the service's port, which is why
    // tests that show pictures build their blocks after the fixture and load them with a pull.
    QString url(const QString &file) const { return service.urlForPath("pic/" + file); }
    QListView *list() const { return page->baseTableView(); }
    // Each section of the page is one row of column 0 in the list's model, so section 0 is the
    // shortcuts, 1 the popular goods and 2 onward the blocks.
    QRect rowRect(int section) const { return list()->visualRect(list()->model()->index(section, 0)); }
    Screen *top() const { return fixture->topScreen(); }
    // The screen a tap put over the page, or null while the page stays on
    // top: waited for when one is to open, else after the tap has settled.
    Screen *openedByTap(bool expectOpen) const
    {
        if (expectOpen)
            GuiFixture::waitFor([this] { return top() != page; });
        else
            GuiFixture::settle();
        return top() == page ? nullptr : top();
    }
    void tapList(const QPoint &at) const { GuiFixture::tap(list()->viewport(), at); }
    // Grabs the viewport on each call, so polling it inside waitFor sees a picture once it has
    // been painted.
    QColor colourAt(const QPoint &at) const { return list()->viewport()->grab().toImage().pixelColor(at); }
};

// Whether screen is what the storyboard makes for pair (a built screen or
// the placeholder standing in for it).
bool isPair(Screen *screen, const QString &pair)
{
    // No screen never matches.
    if (!screen)
        return false;
    // A placeholder records its storyboard and identifier, so "PointMarket/goodsList" matches a
    // placeholder with storyboard "PointMarket" and identifier "goodsList".
    if (auto *placeholder = qobject_cast<PlaceholderScreen *>(screen))
        return placeholder->storyboard() + "/" + placeholder->identifier() == pair;
    // Otherwise a fresh screen is made for the pair and only the class names are compared; if the
    // pair itself yields a placeholder, a real screen cannot match it. The made screen is deleted
    // on return.
    std::unique_ptr<Screen> made(Storyboard::instantiate(pair.section('/', 0, 0), pair.section('/', 1)));
    return !qobject_cast<PlaceholderScreen *>(made.get())
        && QLatin1String(made->metaObject()->className()) == QLatin1String(screen->metaObject()->className());
}

} // namespace

// Each test builds its own MallPage; the user model is shared, so init resets the login before
// each one.
class TestPointMarket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The web page's engine stays out of these tests: a stand-in takes
        // the pair and keeps what it was given.
        MallScreens::registerProductAndWebPages();
    }

    void init()
    {
        // An empty uid makes every test start as a guest unless it logs in itself.
        KVTUserModel::sharedUserModel()->setUid(QString());
    }

    void blocksTakeTheFirstSecondLevelCategory()
    {
        // The second block has no categories and the first has two, so the page should show two
        // blocks: 手机数码 from the first and 家居生活 from the third.
        const QJsonArray blocks{
            block({category("11", "手机数码", {product("1", "", "")}), category("12", "电脑办公", {product("2", "", "")})}),
            block({}),
            block({category("31", "家居生活", {product("3", "", ""), product("4", "", "")})}),
        };
        // No carousel pictures or popular goods, so only the blocks change what is shown.
        MallPage mall(mallData({}, {}, blocks));
        QVERIFY(mall.page);

        const QList<KVTProCategoryModel> shown = mall.page->productsListArray();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).name, QString("手机数码"));
        QCOMPARE(shown.at(0).productcategoryid, QString("11"));
        QCOMPARE(shown.at(0).productsAs<KVTModuleProductModel>().size(), 1);
        QCOMPARE(shown.at(1).name, QString("家居生活"));
        QCOMPARE(shown.at(1).productsAs<KVTModuleProductModel>().value(1).productid, QString("4"));
        // Shortcuts, popular goods, then one row per block shown.
        QCOMPARE(mall.list()->model()->rowCount(), 4);
        // No pictures: no carousel.
        QVERIFY(!mall.page->carousel());

        // The block's title leads to its category's goods list.
        const QRect title = KVTShopDigitsTableViewCell::titleRect(mall.rowRect(3));
        mall.tapList(title.center());
        QVERIFY(GuiFixture::waitFor([&] { return mall.top() != mall.page; }));
        QVERIFY(isPair(mall.top(), "PointMarket/goodsList"));
        QCOMPARE(mall.top()->property("name").toString(), QString("家居生活"));
        QCOMPARE(mall.top()->property("categaryId").toString(), QString("31"));
        QVERIFY(mall.top()->hidesBottomBarWhenPushed());
    }

    // An empty colour skips the pixel check, and an empty "opens" means the tap must leave the
    // page on top.
    void blockPictureAndTapAgree_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("opens");

        // Block at section 2 has four products, section 3 (laid out the
        // other way round) two.
        QTest::newRow("first picture: first product's pic1url") << 2 << 0 << "a10000" << "p1";
        // In the first block, slot 0 shows pic1url and later slots show pic2url, which is why each
        // product's other picture is given a different colour that must not appear.
        QTest::newRow("second picture: second product's pic2url") << 2 << 1 << "b20000" << "p2";
        // Slot 2 shows product p3 even though the block has four products, so p4 is never shown.
        QTest::newRow("third picture: third product, not the last") << 2 << 2 << "c30000" << "p3";
        QTest::newRow("mirrored block, first picture") << 3 << 0 << "00a100" << "q1";
        QTest::newRow("mirrored block, second picture") << 3 << 1 << "00b200" << "q2";
        // The second block has only two products, so its third slot has no picture to check and
        // its tap opens nothing.
        QTest::newRow("slot without a product") << 3 << 2 << "" << "";
    }

    void blockPictureAndTapAgree()
    {
        QFETCH(int, section);
        QFETCH(int, slot);
        QFETCH(QString, colour);
        QFETCH(QString, opens);

        // Picture addresses need the service's port: the page starts empty
        // and the blocks come with a pull.
        MallPage mall(mallData({}, {}, {}));
        auto url = [&](const QString &c) { return mall.url(c + ".png"); };
        const QJsonArray blocks{
            block({category("1", "数码", {product("p1", url("a10000"), url("a1ffff")),
                                           product("p2", url("b2ffff"), url("b20000")),
                                           product("p3", url("c3ffff"), url("c30000")),
                                           product("p4", url("d4ffff"), url("d40000"))})}),
            block({category("2", "家居", {product("q1", url("00a100"), url("ffa1ff")),
                                           product("q2", url("ffb2ff"), url("00b200"))})}),
        };
        // The blocks are queued only now, once the service's port is known; the pull below fetches
        // them.
        mall.service.enqueueEnvelope(kIntegralMall, mallData({}, {}, blocks));
        mall.page->refreshHeader()->beginRefreshing();
        // The answer is applied once both blocks are parsed; settling then lets the rows lay out
        // before their rects are read.
        QVERIFY(GuiFixture::waitFor([&] { return mall.page->productsListArray().size() == 2; }));
        GuiFixture::settle();

        // pictureRect takes the section as well as the slot, because the blocks at sections 2 and
        // 3 lay out their slots in opposite ways.
        const QPoint centre = KVTShopDigitsTableViewCell::pictureRect(mall.rowRect(section), section, slot).center();
        if (!colour.isEmpty()) {
            const QColor expected(QLatin1Char('#') + colour);
            // On failure the message is the colour actually painted at the slot's centre.
            QVERIFY2(GuiFixture::waitFor([&] { return mall.colourAt(centre) == expected; }),
                     qPrintable(mall.colourAt(centre).name()));
        }

        mall.tapList(centre);
        Screen *opened = mall.openedByTap(!opens.isEmpty());
        QCOMPARE(opened != nullptr, !opens.isEmpty());
        if (!opened)
            return;
        QCOMPARE(GuiFixture::productIdOf(opened), opens);
        QVERIFY(opened->hidesBottomBarWhenPushed());
    }

    void carouselTap_data()
    {
        QTest::addColumn<QJsonValue>("productId");
        QTest::addColumn<QString>("link");
        // "" for nothing.
        QTest::addColumn<QString>("opens");

        const QString link = QStringLiteral("http://example.com/a?b=1");
        // Any non-empty id opens the product, "0" included; only an empty, null or missing id
        // falls back to the link.
        QTest::newRow("product id") << QJsonValue("42") << link << "product:42";
        QTest::newRow("product id \"0\" is a product") << QJsonValue("0") << link << "product:0";
        QTest::newRow("empty id: the link") << QJsonValue("") << link << "web:http://example.com/a?b=1";
        QTest::newRow("null id: the link") << QJsonValue(QJsonValue::Null) << link << "web:http://example.com/a?b=1";
        QTest::newRow("no id: the link") << QJsonValue(QJsonValue::Undefined) << link << "web:http://example.com/a?b=1";
        // A link that is not a web link, or an empty one, opens nothing even when the id is empty.
        QTest::newRow("not a web link: nothing") << QJsonValue("") << "javascript:alert(1)" << "";
        QTest::newRow("empty link: nothing") << QJsonValue("") << "" << "";
    }

    void carouselTap()
    {
        QFETCH(QJsonValue, productId);
        QFETCH(QString, link);
        QFETCH(QString, opens);

        // One carousel picture carrying this row's id and link; no blocks or popular goods are
        // loaded.
        MallPage mall(mallData({picture("http://127.0.0.1:1/none.png", productId, link)}, {}, {}));
        QVERIFY(mall.page->carousel());
        // One picture: it stays put.
        QVERIFY(!mall.page->carousel()->isAutoScrolling());

        GuiFixture::tap(mall.page->carousel());
        Screen *opened = mall.openedByTap(!opens.isEmpty());
        QCOMPARE(opened != nullptr, !opens.isEmpty());
        if (!opened)
            return;
        QVERIFY(opened->hidesBottomBarWhenPushed());
        if (opens.startsWith("product:")) {
            // mid(8) drops the "product:" prefix and mid(4) drops "web:", leaving the expected id
            // or address.
            QCOMPARE(GuiFixture::productIdOf(opened), opens.mid(8));
        } else {
            QVERIFY(isPair(opened, "Home/Web"));
            QCOMPARE(opened->property("urlString").toString(), opens.mid(4));
        }
    }

    void carouselTapOutsideTheListDoesNothing()
    {
        // Two pictures, so the carousel scrolls by itself; their links are empty.
        MallPage mall(mallData({picture("http://127.0.0.1:1/a.png", "7", ""), picture("http://127.0.0.1:1/b.png", "8", "")},
                               {}, {}));
        // Under load the answer may still be on its way when the fixture is done.
        QVERIFY(GuiFixture::waitFor([&] { return mall.page->carousel() && mall.page->carousel()->isAutoScrolling(); }));
        // With two pictures, index 2 is past the end and -1 is before the start; neither may open
        // a screen.
        Q_EMIT mall.page->carousel()->tapped(2);
        Q_EMIT mall.page->carousel()->tapped(-1);
        GuiFixture::settle();
        QCOMPARE(mall.top(), static_cast<Screen *>(mall.page));
    }

    void refreshReplacesEverything()
    {
        // Two pictures, two popular goods and two blocks, so the refresh below can show that each
        // list is replaced and not added to.
        MallPage mall(mallData({picture("http://127.0.0.1:1/a.png", "1", ""), picture("http://127.0.0.1:1/b.png", "2", "")},
                               {product("h1", "", ""), product("h2", "", "")},
                               {block({category("1", "旧分类", {product("o1", "", "")})}),
                                block({category("2", "旧分类二", {})})}));
        QCOMPARE(mall.page->productsListArray().size(), 2);
        PictureCarousel *firstCarousel = mall.page->carousel();
        QVERIFY(firstCarousel);

        mall.service.enqueueEnvelope(kIntegralMall,
                                     mallData({picture("http://127.0.0.1:1/c.png", "3", "")}, {product("h3", "", "")},
                                              {block({category("9", "新分类", {})})}));
        mall.page->refreshHeader()->beginRefreshing();
        // The initial load's request is still recorded, so the first wait returns it and the
        // second returns the pull's request.
        QVERIFY(mall.service.waitForRequest(kIntegralMall).has_value()); // the first load
        const auto again = mall.service.waitForRequest(kIntegralMall);
        QVERIFY(again.has_value());
        // The pull sends type "8" and a phoneModel parameter.
        QCOMPARE(again->value("type"), QString("8"));
        QVERIFY(again->has("phoneModel"));
        QVERIFY(GuiFixture::waitFor([&] { return mall.page->productsListArray().size() == 1; }));

        QCOMPARE(mall.page->productsListArray().at(0).name, QString("新分类"));
        QCOMPARE(mall.page->specialProArray().size(), 1);
        QCOMPARE(mall.page->specialProArray().at(0).productid, QString("h3"));
        QCOMPARE(mall.page->rollImageArray().size(), 1);
        // Shortcuts, popular goods and the single new block.
        QCOMPARE(mall.list()->model()->rowCount(), 3);
        // The carousel is rebuilt, not reused, and it holds only the new picture, which stays put.
        QVERIFY(mall.page->carousel() && mall.page->carousel() != firstCarousel);
        QCOMPARE(mall.page->carousel()->imageUrls(), QStringList{"http://127.0.0.1:1/c.png"});
        QVERIFY(!mall.page->carousel()->isAutoScrolling());
        QVERIFY(!mall.page->refreshHeader()->isRefreshing());
    }

    void failuresToastAndKeepThePage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("errorCode");
        QTest::addColumn<QString>("toast");

        // A non-200 status gives the fixed network-error toast.
        QTest::newRow("transport failure") << 500 << qint64(0) << "呀！网络开小差了~";
        // A 200 answer with an error code shows its errorMessage as the toast, and the text is
        // compared exactly, markup included.
        QTest::newRow("service refuses") << 200 << qint64(3) << "<b>服务繁忙</b>";
    }

    void failuresToastAndKeepThePage()
    {
        QFETCH(int, status);
        QFETCH(qint64, errorCode);
        QFETCH(QString, toast);

        MallPage mall(mallData({picture("http://127.0.0.1:1/a.png", "1", "")}, {product("h1", "", "")},
                               {block({category("1", "数码", {product("o1", "", "")})})}));
        QCOMPARE(mall.page->productsListArray().size(), 1);

        if (status != 200) {
            mall.service.enqueue(kIntegralMall, FakeService::Answer::json(QJsonObject{}, status));
        } else {
            mall.service.enqueue(kIntegralMall,
                                 FakeService::Answer::json(QJsonObject{{"errorCode", errorCode},
                                                                       {"errorMessage", toast},
                                                                       {"data", mallData({}, {}, {})}}));
        }
        mall.page->refreshHeader()->beginRefreshing();
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(mall.page->view()) == toast; }));
        QVERIFY(GuiFixture::waitFor([&] { return !mall.page->refreshHeader()->isRefreshing(); }));
        // The old lists and all three rows survive a failed refresh.
        QCOMPARE(mall.page->productsListArray().size(), 1);
        QCOMPARE(mall.page->specialProArray().size(), 1);
        QCOMPARE(mall.page->rollImageArray().size(), 1);
        QCOMPARE(mall.list()->model()->rowCount(), 3);
    }

    void navigation_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("opens");

        // Each target is either a bar item, the search box, a shortcut named by its action, or
        // "hot<n>" for the n-th popular item counted from 0.
        QTest::newRow("member page") << "me" << false << "Mine/mine";
        QTest::newRow("more page") << "more" << false << "More/more";
        QTest::newRow("search box") << "search" << false << "PointMarket/searchGoods";
        QTest::newRow("categories") << "goodsCategary" << false << "PointMarket/goodsCategorys";
        QTest::newRow("rush") << "timeLimitRush" << false << "PointMarket/timeLimitRush";
        QTest::newRow("high quality") << "highQualitySquare" << false << "PointMarket/highQuality";
        QTest::newRow("orders, logged in") << "myOrders" << true << "Mine/orders";
        // A guest asking for orders gets the login screen instead of the orders page.
        QTest::newRow("orders, guest: login instead") << "myOrders" << false << "login";
        QTest::newRow("popular goods, second") << "hot1" << false << "product:h2";
        // Only two popular goods are loaded, so the third item's place opens nothing.
        QTest::newRow("popular goods, none there") << "hot2" << false << "";
    }

    void navigation()
    {
        QFETCH(QString, target);
        QFETCH(bool, loggedIn);
        QFETCH(QString, opens);

        // The login is set before the page loads, because the page is built inside MallPage.
        KVTUserModel::sharedUserModel()->setUid(loggedIn ? "u1001" : "");
        MallPage mall(mallData({}, {product("h1", "", ""), product("h2", "", "")}, {}));

        if (target == "me") {
            GuiFixture::tap(mall.page->leftBarItem());
        } else if (target == "more") {
            GuiFixture::tap(mall.page->rightBarItems().value(0));
        } else if (target == "search") {
            GuiFixture::tap(mall.page->searchButton());
        } else if (target.startsWith("hot")) {
            // "hot1" gives index 1, the second popular product h2.
            const int i = target.mid(3).toInt();
            mall.tapList(KVTShopGoodsTableViewCell::itemRect(mall.rowRect(1), i).center());
        } else {
            // Any other target is a shortcut; its index is the position of the shortcut whose
            // action equals the target.
            const auto &all = KVTShopCategaryTableViewCell::shortcuts();
            int i = 0;
            while (all.at(i).action != target)
                ++i;
            mall.tapList(KVTShopCategaryTableViewCell::shortcutRect(mall.rowRect(0), i).center());
        }

        Screen *opened = mall.openedByTap(!opens.isEmpty());
        QCOMPARE(opened != nullptr, !opens.isEmpty());
        if (!opened)
            return;
        // The login screen is presented, so it is checked against the window and the mall's stack
        // rather than for a hidden bottom bar.
        if (opens == "login") {
            // Presented over the shell; nothing was pushed on the mall's stack.
            QVERIFY(mall.fixture->window()->topPresentedViewController() != mall.fixture->shell());
            QCOMPARE(mall.page->navigationController()->topViewController(), static_cast<Screen *>(mall.page));
            // The login screen records that it was opened from the mall.
            QVERIFY(opened->property("fromMall").toBool());
            return;
        }
        QVERIFY(opened->hidesBottomBarWhenPushed());
        if (opens.startsWith("product:"))
            QCOMPARE(GuiFixture::productIdOf(opened), opens.mid(8));
        else
            QVERIFY2(isPair(opened, opens), opened->metaObject()->className());
        // The "more" page must also carry its title.
        if (target == "more")
            QCOMPARE(opened->title(), QString("更多"));
    }

    void screenshot()
    {
        MallPage mall(mallData({}, {}, {}));
        auto art = [&](int n) { return mall.url(QString("art%1.png").arg(n)); };
        QJsonArray hot;
        const QStringList hotNames{"保温杯", "蓝牙音箱", "旅行箱"};
        // Three popular goods h0 to h2, scored 1200, 2050 and 2900, each with a named picture.
        for (int i = 0; i < 3; ++i) {
            QJsonObject p = product(QString("h%1").arg(i), art(i), art(i + 10), hotNames.at(i));
            p.insert("title", "限量兑换");
            p.insert("score", QString::number(1200 + i * 850));
            hot.append(p);
        }
        const QJsonArray blocks{
            block({category("1", "手机数码", {product("a", art(3), art(4)), product("b", art(5), art(6)),
                                               product("c", art(7), art(8))})}),
            block({category("2", "家居生活", {product("d", art(11), art(12)), product("e", art(13), art(14)),
                                               product("f", art(15), art(16))})}),
        };
        // Two carousel pictures with empty ids, loaded by a pull because art addresses need the
        // service's port.
        mall.service.enqueueEnvelope(kIntegralMall,
                                     mallData({picture(art(20), "", "http://example.com"), picture(art(21), "", "")},
                                              hot, blocks));
        mall.page->refreshHeader()->beginRefreshing();
        QVERIFY(GuiFixture::waitFor([&] { return mall.page->productsListArray().size() == 2; }));
        QCOMPARE(mall.page->carousel()->count(), 2);
        // The condition is always false, so this waits out the full 1500 ms before the shot.
        GuiFixture::waitFor([] { return false; }, 1500);
        GuiFixture::settle();
        // No scroll bar may be visible anywhere in the window when the shot is taken.
        QCOMPARE(GuiFixture::visibleScrollBars(mall.fixture->window()), QStringList());

        const QString dir = GuiFixture::screenshotDir();
        QVERIFY(!dir.isEmpty());
        QWidget *window = mall.fixture->window();
        const QPixmap shot = window->grab();
        QVERIFY(shot.save(dir + "/mall-home.png"));
        // The logical size of the shot, with the device pixel ratio divided out, must equal the
        // main screen's size.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), MainScreen::size());
    }
};

QTEST_MAIN(TestPointMarket)
#include "tst_pointmarket.moc"
