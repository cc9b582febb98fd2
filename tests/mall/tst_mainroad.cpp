// The main road of the mall, end to end against the fake service: mall
// home → product → option and quantity → exchange → confirmation → another
// address → voucher → submit → success → the order list. Every request's
// form is checked on the way.
#include "app/KVTTabBarController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "mall/address/KVTChooseAddressController.h"
#include "mall/product/KVTCycGoodsDetailsTableViewCell.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "mall/product/KVTIndexPathButton.h"
#include "mall/orders/KVTMineOrdersController.h"
#include "mall/home/KVTPointMarketController.h"
#include "mall/exchange/KVTViewConMarkMantroller.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// An option pair as the product answer gives it: a label, and the value that productDetailInfo
// sends back as colour, e.g. "r" or "b".
QJsonObject option(const QString &desc, const QString &value)
{
    return {{"bizdesc", desc}, {"bizvalue", value}};
}

// One purchasable variant: every one costs "150" points, leftNum is its stock, and only the colour
// differs, since size, standard and pattern are empty objects.
QJsonObject variant(const QString &id, const QJsonObject &colour, const QString &left)
{
    return {{"productDetailId", id}, {"points", "150"},         {"favorited", "false"}, {"leftNum", left},
            {"color", colour},       {"pSize", QJsonObject()}, {"standard", QJsonObject()},
            {"pattern", QJsonObject()}};
}

// The caller sets status: the test gives the default address "1" and the other "0"; all other
// fields are the same for every address.
QJsonObject address(const QString &id, const QString &name, const QString &status)
{
    return {{"addrId", id},       {"name", name},           {"mobile", "13800138000"}, {"status", status},
            {"provinceId", "31"}, {"provinceName", "上海市"}, {"cityId", "3101"},        {"cityName", "上海市"},
            {"postCode", "200000"}, {"address", "世纪大道1号"}, {"fullAddress", "上海市浦东新区世纪大道1号"}};
}

// Polls the window's visible panels until one has the title and returns the last such panel found,
// or null when the wait times out; the caller checks for null.
AlertPanel *alertTitled(AppWindow *window, const QString &title)
{
    AlertPanel *found = nullptr;
    GuiFixture::waitFor([&] {
        for (AlertPanel *p : AlertPanel::visiblePanels(window))
            if (p->title() == title)
                found = p;
        return found != nullptr;
    });
    return found;
}
} // namespace

class TestMainRoad : public QObject
{
    Q_OBJECT

    FakeService m_service;

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // A signed-in session for user u1 with token "tok" is saved before any screen opens, so
        // the requests below carry access_token "tok" and userId "u1".
        KVTUserModel *session = KVTUserModel::sharedUserModel();
        session->setUid("u1");
        session->setAccess_token("tok");
        KVTUserModel::saveModel(session);
        // The per-user setting for the same user is marked verified.
        auto setting = KVTSetting::userSettingWithUid("u1");
        KVTUser user = setting->user();
        user.uid = "u1";
        user.isVerify = "1";
        setting->setUser(user);
        setting->save();
    }

    void exchangeFromTheMallHomeToTheOrderList()
    {
        // The mall home gets one carousel picture linking to product 1001, with empty special and
        // category lists.
        const QJsonObject home{
            {"rollImageList", QJsonArray{QJsonObject{{"imageUrl", ""}, {"title", "t"}, {"linkUrl", ""},
                                                     {"isLink", "0"}, {"tProductId", "1001"}}}},
            {"specialProList", QJsonArray()},
            {"proCategoryList", QJsonArray()}};
        m_service.enqueueEnvelope("integralMall", home);

        GuiFixture f;
        // Selecting the mall tab puts its home on top and sends integralMall.
        f.shell()->setSelectedIndex(KVTTabBarController::PointMarket);
        auto *mall = qobject_cast<KVTPointMarketController *>(f.topScreen());
        QVERIFY(mall);
        auto request = m_service.waitForRequest("integralMall");
        QVERIFY(request);
        // phoneModel is "1" on screens 320 px wide or narrower and "2" otherwise, so the default
        // width expects "2".
        QCOMPARE(request->value("phoneModel"), QString(MainScreen::width() <= 320 ? "1" : "2"));
        QCOMPARE(request->value("access_token"), QString("tok"));

        // The carousel picture opens its product.
        const QJsonObject product{
            {"productId", "1001"}, {"name", "保温杯"}, {"status", "5"}, {"productDepictURL", ""},
            {"ProductNormURL", ""}, {"picsList", QJsonArray()},
            {"details", QJsonArray{variant("100101", option("红色", "r"), "5"), variant("100102", option("蓝色", "b"), "9")}}};
        // Both answers are queued before the tap: the product, then the detail of its first
        // variant, which the product page asks for next.
        m_service.enqueueEnvelope("productInfo", product);
        m_service.enqueueEnvelope("productDetailInfo", variant("100101", option("红色", "r"), "5"));
        // A tap before the answer has arrived does nothing.
        KVTGoodsDetailsViewController *page = nullptr;
        // The carousel tap is repeated inside the wait, so the test needs no guess at when the
        // home's answer has been applied.
        QVERIFY(GuiFixture::waitFor([&] {
            mall->cycleScrollViewDidSelectItemAtIndex(0);
            page = qobject_cast<KVTGoodsDetailsViewController *>(f.topScreen());
            return page != nullptr;
        }));
        QVERIFY(f.shell()->isTabBarHidden());
        request = m_service.waitForRequest("productInfo");
        QVERIFY(request);
        // The comparison is between ordered lists, so the request's keys must come in exactly this
        // order.
        QCOMPARE(request->keys(), QStringList({"access_token", "parentId"}));
        QCOMPARE(request->value("parentId"), QString("1001"));
        request = m_service.waitForRequest("productDetailInfo");
        QVERIFY(request);
        // Every option is sent even when the product has none, as an empty string, e.g. psize "".
        QCOMPARE(request->keys(), QStringList({"access_token", "parentId", "colour", "psize", "pattern", "standard",
                                               "userId"}));
        QCOMPARE(request->value("parentId"), QString("1001"));
        QCOMPARE(request->value("colour"), QString("r"));
        QCOMPARE(request->value("psize"), QString(""));
        QCOMPARE(request->value("userId"), QString("u1"));

        // Another colour, then a second piece.
        m_service.enqueueEnvelope("productDetailInfo", variant("100102", option("蓝色", "b"), "9"));
        // A button built as the option cell would build it, with the colour category and the blue
        // option, so selectOption asks for variant 100102.
        KVTIndexPathButton blue;
        blue.category = "颜色";
        blue.selectDict = KVTProductOption::fromJson(option("蓝色", "b"));
        page->selectOption(blue);
        request = m_service.waitForRequest("productDetailInfo");
        QVERIFY(request);
        QCOMPARE(request->value("colour"), QString("b"));
        // Waits for the detail load to end before changing the quantity, so the change applies to
        // the blue variant.
        QVERIFY(GuiFixture::waitFor([&] { return !page->progressOverlay(); }));
        // The plus tag raises the quantity from one to two, which the exchange request's num "2"
        // confirms.
        page->changeNumber(KVTCycGoodsDetailsTableViewCell::kPlusTag);

        // Exchange: the service agrees and names the default address and vouchers.
        const QJsonObject exchange{
            {"defaultAddress", address("a1", "张三", "1")},
            {"giftList", QJsonArray{QJsonObject{{"giftId", "g1"}, {"giftValue", "100"}, {"validEndTime", "2026-12-31"},
                                                {"giftName", "100积分抵用券"}}}}};
        m_service.enqueueEnvelope("promptlyExchange", exchange);
        page->buyProducts();
        request = m_service.waitForRequest("promptlyExchange");
        QVERIFY(request);
        QCOMPARE(request->keys(), QStringList({"access_token", "userId", "productDetailId", "num", "version"}));
        QCOMPARE(request->value("userId"), QString("u1"));
        QCOMPARE(request->value("productDetailId"), QString("100102"));
        QCOMPARE(request->value("num"), QString("2"));
        // version carries the app's build-time version string.
        QCOMPARE(request->value("version"), QString(KVT_APP_VERSION));
        KVTViewConMarkMantroller *confirm = nullptr;
        QVERIFY(GuiFixture::waitFor([&] {
            confirm = qobject_cast<KVTViewConMarkMantroller *>(f.topScreen());
            return confirm != nullptr;
        }));
        QCOMPARE(confirm->numbers(), QString("2"));
        QCOMPARE(confirm->detailModel().productDetailId, QString("100102"));
        QVERIFY(confirm->address());
        QCOMPARE(confirm->address()->addrId, QString("a1"));

        // Another address from the chooser.
        m_service.setFallback([](const FakeService::Request &r) -> std::optional<FakeService::Answer> {
            // Every myaddress request gets the same two addresses: a1, the default, then a2.
            if (r.path == "myaddress")
                return FakeService::Answer::envelope(
                    QJsonArray{address("a1", "张三", "1"), address("a2", "李四", "0")});
            return std::nullopt;
        });
        // Row 0 of section 0 is the address row and opens the chooser.
        confirm->didSelectRow(0, 0);
        auto *chooser = qobject_cast<KVTChooseAddressController *>(f.topScreen());
        QVERIFY(chooser);
        request = m_service.waitForRequest("myaddress");
        QVERIFY(request);
        QCOMPARE(request->value("userId"), QString("u1"));
        QVERIFY(GuiFixture::waitFor([&] { return chooser->mainTableView->model()->rowCount() >= 2; }));
        chooser->didSelectRow(1);
        // If picking did not already pop the chooser, it is popped here, so either behaviour leads
        // back to the confirmation.
        if (f.topScreen() == chooser)
            chooser->navigationController()->popViewControllerAnimated(true);
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() == confirm; }));
        QVERIFY(confirm->address());
        QCOMPARE(confirm->address()->addrId, QString("a2"));
        // Removes the fallback so later requests only get queued answers.
        m_service.setFallback({});

        // One voucher: open the list, pick the first.
        int giftSection = -1;
        // The gift section is found by its kind, not by a fixed index; if several sections
        // matched, the last one would be used.
        for (int s = 0; s < confirm->numberOfSections(); ++s)
            if (confirm->kindOfSection(s) == KVTViewConMarkMantroller::GiftSection)
                giftSection = s;
        QVERIFY(giftSection >= 0);
        // Row 0 of the gift section toggles its list and is only tapped when the list is closed,
        // so the list ends open; row 1 is then the first voucher.
        if (!confirm->isGiftSectionOpen())
            confirm->didSelectRow(giftSection, 0);
        confirm->didSelectRow(giftSection, 1);
        QVERIFY(confirm->selectedGift());
        QCOMPARE(confirm->selectedGift()->value("giftId").toString(), QString("g1"));
        // Two pieces at 150 points make 300, less the 100-point voucher gives 200.
        QCOMPARE(KVTViewConMarkMantroller::pointsTotal(confirm->numbers(), "150", confirm->selectedGift()), 200);

        // Submit, confirm, success.
        m_service.enqueueEnvelope("submitOrder", QJsonObject{{"orderno", "NO123"}});
        // Both answers are queued before submitting, since the order list loads as soon as the
        // success alert sends the member there.
        m_service.enqueueEnvelope("orderList", QJsonArray{QJsonObject{{"orderno", "NO123"}, {"isDelivered", "0"}}});
        confirm->submitProduct();
        AlertPanel *question = alertTitled(f.window(), "确认提交订单?");
        QVERIFY(question);
        // Button 1 of the question confirms the submission.
        question->clickButton(1);
        request = m_service.waitForRequest("submitOrder");
        QVERIFY(request);
        // status and the two reasons go out as empty strings, and giftId carries the chosen
        // voucher.
        QCOMPARE(request->keys(), QStringList({"access_token", "userId", "productDetailId", "num", "addrId", "status",
                                               "returnReason", "invalidReason", "giftId"}));
        QCOMPARE(request->value("userId"), QString("u1"));
        QCOMPARE(request->value("productDetailId"), QString("100102"));
        QCOMPARE(request->value("num"), QString("2"));
        QCOMPARE(request->value("addrId"), QString("a2"));
        QCOMPARE(request->value("status"), QString(""));
        QCOMPARE(request->value("returnReason"), QString(""));
        QCOMPARE(request->value("invalidReason"), QString(""));
        QCOMPARE(request->value("giftId"), QString("g1"));

        AlertPanel *success = nullptr;
        QVERIFY(GuiFixture::waitFor([&] {
            for (AlertPanel *p : AlertPanel::visiblePanels(f.window()))
                if ((p->title() + p->message()).contains("NO123"))
                    success = p;
            return success != nullptr;
        }));
        QVERIFY((success->title() + success->message()).contains("兑换成功，我们会尽快发货，订单号：NO123"));
        // The button is found by its title; indexOf gives -1 when no button has that title.
        success->clickButton(int(success->buttonTitles().indexOf("查看我的订单")));

        // Back to the first page of the tab, then the order list.
        KVTMineOrdersController *orders = nullptr;
        QVERIFY(GuiFixture::waitFor([&] {
            orders = qobject_cast<KVTMineOrdersController *>(f.topScreen());
            return orders != nullptr;
        }));
        NavigationContainer *nav = orders->navigationController();
        // Only the mall home stays beneath the order list; the product and confirmation pages are
        // gone from the stack.
        QCOMPARE(nav->viewControllers().size(), 2);
        QCOMPARE(nav->viewControllers().first(), mall);
        request = m_service.waitForRequest("orderList");
        QVERIFY(request);
        QCOMPARE(request->value("userId"), QString("u1"));
        // The order list asks for page 1 with 50 orders a page.
        QCOMPARE(request->value("pageIndex"), QString("1"));
        QCOMPARE(request->value("pageSize"), QString("50"));
        QVERIFY(GuiFixture::waitFor([&] { return orders->dataArray()->rowCount() == 1; }));
    }
};

QTEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
