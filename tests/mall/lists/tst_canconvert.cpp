/*
 * Tests the list of goods the user can exchange, which is pushed from the Mine storyboard and
 * loaded from the "getCanExchangeProduct" request. One FakeService serves every test: it is set as
 * the service base and a user id is set once, and init clears it before each test. Each test
 * queues its answers before it opens the screen or triggers a reload, then checks the grid, the
 * empty view, the order toggle, the return to the mall and the grid's item sizes.
 */
#include "app/KVTTabBarController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "mall/lists/KVTCanConvertGoodsController.h"
#include "mall/lists/KVTConvertsGoodCollectionCell.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/PaintedGoodsGrid.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QTest>

namespace {
// Products p1 to p<count> named 商品1 onward, all scored "100" and with an empty pic2url; a count of
// 0 gives an empty list.
QJsonArray goods(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"name", QString("商品%1").arg(i)}, {"pic2url", ""}, {"score", "100"},
                                {"productid", QString("p%1").arg(i)}});
    return list;
}
} // namespace

class TestCanConvert : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Pushes a fresh screen onto the fixture's stack each time it is called.
    static KVTCanConvertGoodsController *open(const GuiFixture &f)
    {
        return f.pushPage<KVTCanConvertGoodsController>("Mine", "canConvertGoods", true);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        KVTUserModel::sharedUserModel()->setUid("u1");
    }
    void init() { m_service.reset(); }

    void reversedShownAndTappedAgree()
    {
        m_service.enqueueEnvelope("getCanExchangeProduct", goods(3));
        GuiFixture f;
        auto *screen = open(f);
        const auto request = m_service.waitForRequest("getCanExchangeProduct");
        // The load sends exactly two parameters, access_token and userId.
        QCOMPARE(request->keys(), QStringList({"access_token", "userId"}));
        QVERIFY(GuiFixture::waitFor([&] { return screen->collectionView()->items().size() == 3; }));
        QVERIFY(!screen->noCanConvertGoodsView()->isVisible());
        QVERIFY(screen->btnView()->isVisible());
        QCOMPARE(screen->collectionView()->itemAt(0).title, QString("商品1"));

        // The toggle reverses the grid without a new request, so 商品3 comes first.
        screen->rightBtnClick();
        QVERIFY(screen->noticeButton()->isChecked());
        QCOMPARE(screen->collectionView()->itemAt(0).title, QString("商品3"));
        // Tapping the first item shown opens the answer's last product.
        GuiFixture::settle();
        GuiFixture::tap(screen->collectionView()->viewport(), screen->collectionView()->itemRect(0).center());
        QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTGoodsDetailsViewController *>(f.topScreen()); }));
        QCOMPARE(qobject_cast<KVTGoodsDetailsViewController *>(f.topScreen())->productModel().productid, QString("p3"));
        // Coming back to the screen makes it reload, which takes the two-product answer queued
        // next.
        f.topScreen()->navigationController()->popViewControllerAnimated(false);

        // The toggle survives the reload that coming back makes.
        m_service.enqueueEnvelope("getCanExchangeProduct", goods(2));
        QVERIFY(m_service.waitForRequest("getCanExchangeProduct"));
        QVERIFY(GuiFixture::waitFor([&] { return screen->collectionView()->items().size() == 2; }));
        // The toggle was still on, so the reloaded list is shown reversed, with 商品2 first.
        QCOMPARE(screen->collectionView()->itemAt(0).title, QString("商品2"));

        // Twice restores the answer's order, asking nothing.
        const int asked = m_service.requestCount("getCanExchangeProduct");
        // From the checked state, three clicks end unchecked, and no click sends a request.
        screen->rightBtnClick();
        screen->rightBtnClick();
        screen->rightBtnClick();
        QVERIFY(!screen->noticeButton()->isChecked());
        QCOMPARE(screen->collectionView()->itemAt(0).title, QString("商品1"));
        QCOMPARE(m_service.requestCount("getCanExchangeProduct"), asked);
    }

    void emptyAndRefused()
    {
        m_service.enqueueEnvelope("getCanExchangeProduct", QJsonArray());
        GuiFixture f;
        auto *screen = open(f);
        // An empty answer shows the empty view and hides the buttons.
        QVERIFY(GuiFixture::waitFor([&] { return screen->noCanConvertGoodsView()->isVisible(); }));
        QVERIFY(!screen->btnView()->isVisible());

        m_service.enqueueEnvelope("getCanExchangeProduct", goods(1));
        // getHeaderData reloads without reopening the screen.
        screen->getHeaderData();
        QVERIFY(GuiFixture::waitFor([&] { return screen->collectionView()->items().size() == 1; }));
        QVERIFY(screen->btnView()->isVisible());
        QVERIFY(!screen->noCanConvertGoodsView()->isVisible());

        // A refusal keeps what the grid showed.
        m_service.enqueue("getCanExchangeProduct", FakeService::Answer::envelope(QJsonValue(), 7, "稍后再试"));
        screen->getHeaderData();
        QVERIFY(m_service.waitForRequest("getCanExchangeProduct"));
        // Waits until the progress overlay is gone, showing that the refused answer has been
        // handled.
        QVERIFY(GuiFixture::waitFor([&] { return !screen->progressOverlay(); }));
        QCOMPARE(screen->collectionView()->items().size(), 1);
    }

    void backToTheMall()
    {
        m_service.enqueueEnvelope("getCanExchangeProduct", goods(1));
        GuiFixture f;
        auto *screen = open(f);
        QVERIFY(m_service.waitForRequest("getCanExchangeProduct"));
        screen->moreGoodsBtnClick();
        auto *shell = qobject_cast<KVTTabBarController *>(f.window()->rootViewController());
        QVERIFY(shell);
        QCOMPARE(shell->selectedIndex(), 3);
    }

    void itemSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("itemWidth");
        QTest::addColumn<int>("itemHeight");
        // At width 320 items are 140 wide and 200 high; at 375 and 414 they are 180 high.
        QTest::newRow("320") << 320 << 140 << 200;
        QTest::newRow("375") << 375 << 167 << 180;
        QTest::newRow("414") << 414 << 187 << 180;
    }

    void itemSize()
    {
        QFETCH(int, width);
        QFETCH(int, itemWidth);
        QFETCH(int, itemHeight);
        // Both arguments are the same screen width; the item width is read back for that width
        // too.
        const PaintedGoodsGrid::Layout layout = KVTConvertsGoodCollectionCell::layout(width, width);
        QCOMPARE(layout.itemWidth(width), itemWidth);
        QCOMPARE(layout.itemHeight, itemHeight);
    }
};

QTEST_MAIN(TestCanConvert)
#include "tst_canconvert.moc"
