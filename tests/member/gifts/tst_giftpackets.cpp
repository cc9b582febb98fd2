/*
 * Tests the gift packet screen against a fake service. It covers the look and texts of a pack cell
 * for each state, the handling of answers to the list request, and receiving a pack. Pushing the
 * page sends the list request, so each test queues its answer before opening. Refreshes come from
 * the pull header, and receives come from taps at the centre of the cell's button rect. At most
 * one receive is out at a time. A success toasts and reloads the list once; a refusal toasts the
 * service's message and does not reload.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "member/gifts/KVTGiftPacketCell.h"
#include "member/gifts/KVTGiftPacketController.h"
#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QRegularExpression>
#include <QTest>

namespace {
// isExist sets the pack's state: "0" is not received and "1" is received, as the look test shows,
// while other values get an empty look.
QJsonObject pack(const QString &id, const QString &isExist)
{
    return {{"giftTypeId", id}, {"name", "礼包" + id}, {"giftValue", "100"}, {"validStartTime", "2026.01.01"},
            {"validEndTime", "2026.12.31"}, {"useRule", "规则"}, {"suitableProduct", "全场"},
            {"isExist", isExist}, {"source", "1"}};
}

// The object placed under data in the service envelope.
QJsonObject packs(const QJsonArray &list)
{
    return {{"giftList", list}};
}
} // namespace

class TestGiftPackets : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Pushing the page sends the list request at once, which the tests wait on.
    KVTGiftPacketController *open(GuiFixture &f)
    {
        return f.pushPage<KVTGiftPacketController>("Home", "GiftPacket", true);
    }

    // The table's delegate is the pack cell. The button rect comes from the row's visual rect, and
    // the tap lands at its centre in viewport coordinates.
    static void tapButton(KVTGiftPacketController *screen, int row)
    {
        QListView *table = screen->mainTableView();
        auto *cell = qobject_cast<KVTGiftPacketCell *>(table->itemDelegate());
        const QRect rect = table->visualRect(screen->dataSource()->index(row));
        GuiFixture::tap(table->viewport(), cell->getBtnRect(rect).center());
    }

private Q_SLOTS:
    void initTestCase() { m_service.useAsServiceBase(); }
    void init()
    {
        m_service.reset();
        // The list and receive requests carry this user id.
        KVTUserModel::sharedUserModel()->setUid("u1");
        // Every card is a bundled picture or drawn in code.
        QTest::failOnWarning(QRegularExpression("^image not found"));
    }

    void lookOfAPack_data()
    {
        QTest::addColumn<QString>("isExist");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QColor>("detail");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("titleColor");
        QTest::newRow("not received") << "0" << "invest@2_03" << QColor(255, 106, 106) << true << "立即领取"
                                      << QColor(108, 171, 251);
        QTest::newRow("received") << "1" << "invest@2_04" << QColor(173, 182, 186) << false << "已领取"
                                  << QColor(173, 182, 186);
        // Unknown and missing states get no background, no colours, an empty title and a disabled
        // button.
        QTest::newRow("other") << "2" << "" << QColor() << false << "" << QColor();
        QTest::newRow("missing") << "" << "" << QColor() << false << "" << QColor();
    }

    void lookOfAPack()
    {
        QFETCH(QString, isExist);
        QFETCH(QString, background);
        QFETCH(QColor, detail);
        QFETCH(bool, enabled);
        QFETCH(QString, title);
        QFETCH(QColor, titleColor);
        const KVTGiftPacketCell::Look look = KVTGiftPacketCell::lookFor(isExist);
        QCOMPARE(look.background, background);
        QCOMPARE(look.detailColor, detail);
        QCOMPARE(look.buttonEnabled, enabled);
        QCOMPARE(look.buttonTitle, title);
        QCOMPARE(look.buttonTitleColor, titleColor);
    }

    void texts()
    {
        const StyledText detail = KVTGiftPacketCell::detailText("100");
        QCOMPARE(detail.toPlainText(), QString("100 积分"));
        QCOMPARE(detail.runs().size(), 2);
        QCOMPARE(detail.runs().at(1).text, QString("积分"));
        QCOMPARE(detail.runs().at(1).pixelSize, 20);
        // The number run keeps pixel size 0, while the unit run is 20.
        QCOMPARE(detail.runs().at(0).pixelSize, 0);
        KVTGiftModel gift;
        gift.validStartTime = "2026.01.01";
        gift.validEndTime = "2026.12.31";
        gift.useRule = "规则";
        gift.suitableProduct = "全场";
        QCOMPARE(KVTGiftPacketCell::limitTimeText(gift), QString("2026.01.01-2026.12.31"));
        // The rule and range labels put four spaces after the colon; the validity text joins both
        // dates with a hyphen.
        QCOMPARE(KVTGiftPacketCell::useLimitText(gift), QString("使用规则:    规则"));
        QCOMPARE(KVTGiftPacketCell::useRulesText(gift), QString("使用范围:    全场"));
    }

    void listAnswers_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("noGift");
        QTest::addColumn<QString>("toast");
        const QByteArray two = QJsonDocument(QJsonObject{{"errorCode", 0}, {"data", packs({pack("a", "0"), pack("b", "1")})}}).toJson();
        const QByteArray empty = R"({"errorCode":0,"data":{"giftList":[]}})";
        const QByteArray refused = R"({"errorCode":7,"errorMessage":"稍后再试"})";
        // first answers the request sent on open. second, when non-empty, answers a
        // pull-to-refresh, and status belongs to whichever answer comes last.
        QTest::newRow("empty") << empty << QByteArray() << 200 << 0 << true << "";
        QTest::newRow("empty, then packs") << empty << two << 200 << 2 << false << "";
        QTest::newRow("packs, then empty") << two << empty << 200 << 0 << true << "";
        QTest::newRow("not a list") << QByteArray(R"({"errorCode":0,"data":{"giftList":"x"}})") << QByteArray() << 200
                                    << 0 << true << "";
        // A refusal or a transport failure after a good load keeps the two rows and only toasts.
        // Without earlier rows it shows the no-gift view.
        QTest::newRow("refused over rows") << two << refused << 200 << 2 << false << "稍后再试";
        QTest::newRow("refused without rows") << refused << QByteArray() << 200 << 0 << true << "稍后再试";
        QTest::newRow("transport over rows") << two << QByteArray("x") << 500 << 2 << false << "呀！网络开小差了~";
    }

    void listAnswers()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(int, status);
        QFETCH(int, rows);
        QFETCH(bool, noGift);
        QFETCH(QString, toast);
        // The status goes to the first answer only when no second answer follows.
        m_service.enqueue("receiveGiftList", FakeService::Answer::raw(first, "application/json",
                                                                      second.isEmpty() ? status : 200));
        GuiFixture f;
        KVTGiftPacketController *screen = open(f);
        const auto request = m_service.waitForRequest("receiveGiftList");
        QVERIFY(request);
        // Asks for unreceived packs, status 0, from page 1 with 50 per page.
        QCOMPARE(request->keys(), QStringList({"access_token", "userId", "status", "pageNo", "pageSize"}));
        QCOMPARE(request->value("userId"), QString("u1"));
        QCOMPARE(request->value("status"), QString("0"));
        QCOMPARE(request->value("pageNo"), QString("1"));
        QCOMPARE(request->value("pageSize"), QString("50"));
        if (!second.isEmpty()) {
            // Waiting for the first load to finish means beginRefreshing starts a new request
            // instead of joining the running one.
            QVERIFY(GuiFixture::waitFor([&] { return !screen->header()->isRefreshing(); }));
            m_service.enqueue("receiveGiftList", FakeService::Answer::raw(second, "application/json", status));
            screen->header()->beginRefreshing();
            QVERIFY(m_service.waitForRequest("receiveGiftList"));
        }
        QVERIFY(GuiFixture::waitFor([&] { return !screen->header()->isRefreshing(); }));
        QCOMPARE(screen->dataSource()->rowCount(), rows);
        QCOMPARE(screen->noGiftView()->isVisible(), noGift);
        QCOMPARE(Toast::currentText(screen->view()), toast);
    }

    void loggedOutListsButReceivingAsksForTheLogin()
    {
        // With an empty uid the list is still requested, and userId is sent empty.
        KVTUserModel::sharedUserModel()->setUid("");
        m_service.enqueueEnvelope("receiveGiftList", packs({pack("a", "0")}));
        GuiFixture f;
        KVTGiftPacketController *screen = open(f);
        const auto request = m_service.waitForRequest("receiveGiftList");
        QVERIFY(request);
        QVERIFY(request->has("userId"));
        QCOMPARE(request->value("userId"), QString(""));
        QVERIFY(GuiFixture::waitFor([&] { return screen->dataSource()->rowCount() == 1; }));
        // Tapping receive while logged out presents the login flow, marked fromMall, instead of
        // sending a receive.
        tapButton(screen, 0);
        auto *login = qobject_cast<NavigationContainer *>(f.window()->topPresentedViewController());
        QVERIFY(login);
        QCOMPARE(login->topViewController()->property("fromMall").toBool(), true);
        QCOMPARE(m_service.requestCountOnceAnswered("receiveGift"), 0);
    }

    void aRefusedReceiveDoesNotReload()
    {
        // Pack c has isExist "5", an unknown state.
        m_service.enqueueEnvelope("receiveGiftList", packs({pack("a", "0"), pack("b", "1"), pack("c", "5")}));
        GuiFixture f;
        KVTGiftPacketController *screen = open(f);
        QVERIFY(GuiFixture::waitFor([&] { return screen->dataSource()->rowCount() == 3; }));
        QCOMPARE(m_service.requestCount("receiveGiftList"), 1);

        // Received and unknown packs: the button takes the tap and does nothing.
        tapButton(screen, 1);
        tapButton(screen, 2);
        QCOMPARE(m_service.requestCountOnceAnswered("receiveGift"), 0);

        // A refusal: the service's message, no reload.
        m_service.enqueue("receiveGift", FakeService::Answer::raw(R"({"errorCode":2,"errorMessage":"已领完"})",
                                                                   "application/json"));
        tapButton(screen, 0);
        auto request = m_service.waitForRequest("receiveGift");
        QVERIFY(request);
        // The receive sends the token, the user id and the pack's type id.
        QCOMPARE(request->keys(), QStringList({"access_token", "userId", "giftTypeId"}));
        QCOMPARE(request->value("giftTypeId"), QString("a"));
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == "已领完"; }));
        QVERIFY(GuiFixture::waitFor([&] { return !screen->isReceiving(); }));
        QVERIFY(!screen->noGiftView()->isVisible());
        GuiFixture::settle();
        // After a refusal only the first list request has been made.
        QCOMPARE(m_service.requestCount("receiveGiftList"), 1);
    }

    void receivingOnceWithTheListReloadedOnce()
    {
        m_service.enqueueEnvelope("receiveGiftList", packs({pack("a", "0"), pack("b", "1"), pack("c", "5")}));
        GuiFixture f;
        KVTGiftPacketController *screen = open(f);
        QVERIFY(GuiFixture::waitFor([&] { return screen->dataSource()->rowCount() == 3; }));

        // Taps while a receive is out send nothing more.
        m_service.enqueue("receiveGift", FakeService::Answer::envelope(QJsonObject()).after(150));
        m_service.enqueue("receiveGiftList",
                          FakeService::Answer::envelope(packs({pack("a", "1"), pack("b", "1"), pack("c", "5")})).after(150));
        tapButton(screen, 0);
        tapButton(screen, 0);
        QVERIFY(GuiFixture::waitFor([&] { return !screen->isReceiving(); }));
        QCOMPARE(m_service.requestCount("receiveGift"), 1);
        QCOMPARE(Toast::currentText(screen->view()), QString("领取成功！"));
        // The pack just received is not sent again before the list is back.
        tapButton(screen, 0);
        QVERIFY(m_service.waitForRequest("receiveGiftList"));
        QVERIFY(GuiFixture::waitFor([&] {
            return screen->dataSource()->rowAs<KVTGiftModel>(0).isExist == "1";
        }));
        QCOMPARE(m_service.requestCount("receiveGift"), 1);
        // One success produces exactly one reload.
        QCOMPARE(m_service.requestCount("receiveGiftList"), 2);
    }
};

QTEST_MAIN(TestGiftPackets)
#include "tst_giftpackets.moc"
