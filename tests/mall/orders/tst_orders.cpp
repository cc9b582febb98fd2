/*
 * Exercises the orders list, its row cell helpers and the logistics page against a FakeService
 * whose queued envelopes answer each request. Cases wait for captured requests and row counts
 * rather than sleeping, except where a delayed answer is the point. The uid "u1" is set once in
 * initTestCase and must come back as userId on order list requests. init only resets the service.
 * Order state mapping and the styled texts are tested through static KVTMineOrderCell helpers,
 * with no screen.
 */
#include "app/KVTTabBarController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "mall/orders/KVTLogisticsDetailController.h"
#include "mall/orders/KVTMineOrderCell.h"
#include "mall/orders/KVTMineOrdersController.h"
#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QListView>
#include <QTest>

namespace {
// Every id carries n (o1, NO1, p1), so a row can be traced back to the order it came from. state
// fills isDelivered and defaults to "0".
QJsonObject order(int n, const QString &state = "0")
{
    return {{"orderId", QString("o%1").arg(n)},   {"orderno", QString("NO%1").arg(n)}, {"productId", QString("p%1").arg(n)},
            {"mergeName", "保温杯 红色"},          {"num", "2"},                        {"score", "100"},
            {"totalScore", "200"},                  {"isDelivered", state},              {"color", "红色"},
            {"orderTime", "2016-05-01 09:30"},      {"picUrl", ""}};
}

// Numbers orders from `from`. orders(51, 3) gives NO51 to NO53, so row 52, the 53rd, must read
// NO53.
QJsonArray orders(int from, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(order(from + i));
    return list;
}
} // namespace

class TestOrders : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // The screen asks for page 1 as soon as it is pushed, so callers queue the first answer before
    // calling this.
    static KVTMineOrdersController *openOrders(const GuiFixture &f)
    {
        return f.pushPage<KVTMineOrdersController>("Mine", "orders", true);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        KVTUserModel::sharedUserModel()->setUid("u1");
    }
    void init() { m_service.reset(); }

    void emptyFirstPageShowsTheEmptyView()
    {
        m_service.enqueueEnvelope("orderList", QJsonArray());
        GuiFixture f;
        KVTMineOrdersController *screen = openOrders(f);
        const auto request = m_service.waitForRequest("orderList");
        QVERIFY(request);
        // Exactly these four keys are sent. Pages hold 50 orders.
        QCOMPARE(request->keys(), QStringList({"access_token", "userId", "pageIndex", "pageSize"}));
        QCOMPARE(request->value("userId"), QString("u1"));
        QCOMPARE(request->value("pageIndex"), QString("1"));
        QCOMPARE(request->value("pageSize"), QString("50"));
        QVERIFY(GuiFixture::waitFor([&] { return screen->noOrderView()->isVisible(); }));
        QCOMPARE(screen->dataArray()->rowCount(), 0);
        // No loading overlay may be left over after the empty answer.
        QVERIFY(!screen->progressOverlay());

        // A later non-empty first page shows the table again.
        m_service.enqueueEnvelope("orderList", orders(1, 2));
        // A header reload asks for page 1 again. A non-empty answer hides the empty view.
        screen->getHeaderOrderListData();
        QVERIFY(GuiFixture::waitFor([&] { return screen->dataArray()->rowCount() == 2; }));
        QVERIFY(!screen->noOrderView()->isVisible());
    }

    void pagesAppendAndReappearingStartsAgain()
    {
        // A full first page of 50 rows, which is the page size, so there may be more to load.
        m_service.enqueueEnvelope("orderList", orders(1, 50));
        GuiFixture f;
        KVTMineOrdersController *screen = openOrders(f);
        QVERIFY(GuiFixture::waitFor([&] { return screen->dataArray()->rowCount() == 50; }));

        m_service.enqueueEnvelope("orderList", orders(51, 3));
        screen->getFooterOrderListData();
        // waitForRequest hands back captured requests one at a time, in order. This call consumes
        // the opening request, so the next call gets the footer's request.
        QVERIFY(m_service.waitForRequest("orderList")); // page 1
        const auto second = m_service.waitForRequest("orderList");
        QVERIFY(second);
        QCOMPARE(second->value("pageIndex"), QString("2"));
        // 50 rows plus the three appended ones.
        QVERIFY(GuiFixture::waitFor([&] { return screen->dataArray()->rowCount() == 53; }));
        QCOMPARE(screen->dataArray()->rowAs<KVTMyOderModel>(52).orderno, QString("NO53"));

        // Coming back from another screen shows page 1 only.
        m_service.enqueueEnvelope("orderList", orders(1, 50));
        // Pushing any screen and popping it makes the list reappear. It then reloads from page 1,
        // so the 53 rows shrink back to 50.
        auto *other = Storyboard::instantiate("Nowhere", "x");
        screen->navigationController()->pushViewController(other);
        screen->navigationController()->popViewControllerAnimated(true);
        const auto again = m_service.waitForRequest("orderList");
        QVERIFY(again);
        QCOMPARE(again->value("pageIndex"), QString("1"));
        QVERIFY(GuiFixture::waitFor([&] { return screen->dataArray()->rowCount() == 50; }));
    }

    void failuresToastAndKeepTheList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        // A refusal arrives with HTTP 200 and toasts its own errorMessage. A transport failure
        // toasts a fixed network message instead.
        QTest::newRow("refused") << QByteArray(R"({"errorCode":5,"errorMessage":"稍后再试"})") << 200 << "稍后再试";
        QTest::newRow("transport") << QByteArray("x") << 500 << "呀！网络开小差了~";
    }

    void failuresToastAndKeepTheList()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, toast);
        m_service.enqueueEnvelope("orderList", orders(1, 3));
        GuiFixture f;
        KVTMineOrdersController *screen = openOrders(f);
        QVERIFY(GuiFixture::waitFor([&] { return screen->dataArray()->rowCount() == 3; }));
        // A raw answer keeps the body and status exactly as the row gives them, bypassing the
        // envelope helper.
        m_service.enqueue("orderList", FakeService::Answer::raw(body, "application/json", status));
        screen->getHeaderOrderListData();
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == toast; }));
        // A failed reload keeps the three rows already shown and removes its overlay.
        QCOMPARE(screen->dataArray()->rowCount(), 3);
        QVERIFY(!screen->progressOverlay());
    }

    void stateOfAnOrder_data()
    {
        QTest::addColumn<QString>("isDelivered");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("label");
        // Only "1" shows the logistics button, and with no label. "0", "2", "3" and "4" each have
        // a label. An unknown or empty state shows neither label nor button.
        QTest::newRow("awaiting shipment") << "0" << false << "待发货";
        QTest::newRow("shipped") << "1" << true << "";
        QTest::newRow("received") << "2" << false << "已收货";
        QTest::newRow("returned") << "3" << false << "已退货";
        QTest::newRow("cancelled") << "4" << false << "已取消";
        QTest::newRow("unknown") << "9" << false << "";
        QTest::newRow("missing") << "" << false << "";
    }

    void stateOfAnOrder()
    {
        QFETCH(QString, isDelivered);
        QFETCH(bool, button);
        QFETCH(QString, label);
        const KVTMineOrderCell::State state = KVTMineOrderCell::stateFor(isDelivered);
        QCOMPARE(state.showsLogisticsButton, button);
        QCOMPARE(state.label, label);
    }

    void styledTexts()
    {
        const StyledText total = KVTMineOrderCell::totalGradesText("1200");
        QCOMPARE(total.toPlainText(), QString("积分总计: 1200 积分"));
        QCOMPARE(KVTMineOrderCell::goodsNumText("12").toPlainText(), QString("共 12 件商品"));
        QCOMPARE(KVTMineOrderCell::gradesText("88").toPlainText(), QString("88 积分"));
    }

    void rowButtonsOpenLogisticsAndProduct()
    {
        // State "1", so the row's card carries the logistics button.
        QJsonArray list{order(1, "1")};
        m_service.enqueueEnvelope("orderList", list);
        GuiFixture f;
        KVTMineOrdersController *screen = openOrders(f);
        QVERIFY(GuiFixture::waitFor([&] { return screen->dataArray()->rowCount() == 1; }));
        NavigationContainer *nav = screen->navigationController();
        QListView *table = screen->tableView();
        const QRect row = table->visualRect(screen->dataArray()->index(0));
        // The logistics button sits at the lower right of the card.
        GuiFixture::tap(table->viewport(), QPoint(row.right() - 50, row.bottom() - 26));
        // The logistics page is pushed synchronously by the tap, so it is checked without waiting.
        // It takes the order of the tapped row.
        auto *logistics = qobject_cast<KVTLogisticsDetailController *>(nav->topViewController());
        QVERIFY(logistics);
        QCOMPARE(logistics->model().orderId, QString("o1"));
        // The logistics page asks for details of its order once shown.
        QVERIFY(m_service.waitForRequest("logisticDetails"));
        nav->popViewControllerAnimated(true);
        // Back on the list it reloads; its spinner takes taps until the answer.
        QVERIFY(GuiFixture::waitFor([&] { return !screen->progressOverlay(); }));
        GuiFixture::settle();
        // The upper part of the card, 90 px below the row top, opens the order's product p1.
        GuiFixture::tap(table->viewport(), QPoint(row.center().x(), row.top() + 90));
        auto *product = qobject_cast<KVTGoodsDetailsViewController *>(nav->topViewController());
        QVERIFY(product);
        QCOMPARE(product->productModel().productid, QString("p1"));
    }

    void logisticsOpensTheAnswersProduct()
    {
        GuiFixture f;
        auto *page = qobject_cast<KVTLogisticsDetailController *>(Storyboard::instantiate("Mine", "Wuliu"));
        KVTMyOderModel model;
        model.orderId = "o7";
        model.productId = "from-order";
        page->setModel(model);
        // The answer is held back 300 ms, so openProduct can be tried before it lands.
        m_service.enqueue("logisticDetails",
                          FakeService::Answer::envelope(QJsonObject{{"channel", "顺丰"}, {"courierNum", "SF123"},
                                                                    {"productid", "from-answer"}})
                              .after(300));
        NavigationContainer *nav = f.topScreen()->navigationController();
        nav->pushViewController(page);
        const auto request = m_service.waitForRequest("logisticDetails");
        QVERIFY(request);
        QCOMPARE(request->value("orderId"), QString("o7"));
        // Before the answer the row opens nothing.
        page->openProduct();
        QCOMPARE(nav->topViewController(), page);
        // The answer's productid replaces the one copied from the order, from-order.
        QVERIFY(GuiFixture::waitFor([&] { return page->productId() == "from-answer"; }));
        QCOMPARE(page->channel(), QString("顺丰"));
        QCOMPARE(page->courierNum(), QString("SF123"));
        // Once the answer has arrived, tapping the page's row opens the product named by the
        // answer, not by the order.
        GuiFixture::tap(page->tableView()->viewport(), QPoint(100, 100));
        auto *product = qobject_cast<KVTGoodsDetailsViewController *>(nav->topViewController());
        QVERIFY(product);
        QCOMPARE(product->productModel().productid, QString("from-answer"));
    }

    void logisticsNumberKeepsAllItsDigits()
    {
        GuiFixture f;
        auto *page = qobject_cast<KVTLogisticsDetailController *>(Storyboard::instantiate("Mine", "Wuliu"));
        KVTMyOderModel model;
        model.orderId = "o8";
        page->setModel(model);
        // 17 digits as a JSON number: past what a double holds exactly.
        m_service.enqueue("logisticDetails",
                          FakeService::Answer::raw(R"({"errorCode":0,"data":{"channel":"EMS",)"
                                                   R"("courierNum":12345678901234567,"productid":98765432109876543}})",
                                                   "application/json"));
        f.topScreen()->navigationController()->pushViewController(page);
        QVERIFY(GuiFixture::waitFor([&] { return !page->courierNum().isEmpty(); }));
        QCOMPARE(page->courierNum(), QString("12345678901234567"));
        QCOMPARE(page->productId(), QString("98765432109876543"));
    }

    void backToTheMall()
    {
        m_service.enqueueEnvelope("orderList", QJsonArray());
        GuiFixture f;
        KVTMineOrdersController *screen = openOrders(f);
        // The orders screen ends up under the tab bar's PointMarket tab.
        screen->toAddOrder();
        GuiFixture::settle();
        QCOMPARE(f.shell()->selectedIndex(), int(KVTTabBarController::PointMarket));
    }
};

QTEST_MAIN(TestOrders)
#include "tst_orders.moc"
