/*
 * Tests the service tab. It requests picLink with type "1" on every appearance, shows a carousel
 * and a list of three picture rows, and keeps both when a pull-down fails. The first row switches
 * the shell to the point-market tab. The other rows, and every carousel entry, push a web page
 * with that entry's link and title, even when the entry has a product id. ServiceTab queues the
 * first answer, shows the tab in a fresh GuiFixture and waits until both lists match the data.
 * tapPicture taps a row's centre and lets the UI settle.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "MallScreens.h"
#include "MemberRecords.h"
#include "RequestFailures.h"
#include "app/KVTTabBarController.h"
#include "member/tabs/KVTServiceController.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/Storyboard.h"
#include "service/KVTUserModel.h"
#include "ui/KVTBannerCell.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QTest>

namespace {
QJsonObject link(const QString &title, const QString &url, const QJsonValue &productId = {})
{
    return MemberRecords::pictureLink("", title, url, productId);
}

const QString kPicLink = QStringLiteral("picLink");

// Two carousel entries, the first with product id "1001", and three single pictures; every test in
// this file starts from this data.
QJsonObject threePictures()
{
    return {{"rollImage", QJsonArray{link("商品", "http://roll/0?id=1", "1001"), link("活动", "http://roll/1")}},
            {"singleImage", QJsonArray{link("积分商城", "http://single/0"), link("专属客服", "http://single/1"),
                                       link("生日礼遇", "http://single/2")}}};
}

// The service tab of a shell, shown once the first answer is in.
struct ServiceTab
{
    // Declared in this order so the fixture and its shell are destroyed before the service they
    // use.
    FakeService service;
    std::unique_ptr<GuiFixture> fixture;
    KVTServiceController *tab = nullptr;

    explicit ServiceTab(const QJsonObject &data)
    {
        service.useAsServiceBase();
        service.enqueueEnvelope(kPicLink, data);
        fixture = std::make_unique<GuiFixture>();
        fixture->shell()->setSelectedIndex(KVTTabBarController::Service);
        tab = qobject_cast<KVTServiceController *>(fixture->topScreen());
        // Waits until the queued answer is taken, then until both list sizes match the data, so a
        // later request in a test cannot overtake it.
        GuiFixture::waitFor([this] { return service.pendingAnswers(kPicLink) == 0; });
        // Applied, so no later request of a case supersedes it.
        if (tab) {
            GuiFixture::waitFor([&] {
                return tab->banner().size() == data.value("rollImage").toArray().size()
                    && tab->singleImgArray().size() == data.value("singleImage").toArray().size();
            });
        }
        GuiFixture::waitFor([] { return false; }, 50);
    }

    Screen *top() const { return fixture->topScreen(); }
    int depth() const { return int(tab->navigationController()->viewControllers().size()); }
    // `row` is 0-based; pictureTaps passes its 1-based section minus one.
    void tapPicture(int row) const
    {
        QListView *list = tab->pictureList();
        GuiFixture::tap(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
        GuiFixture::settle();
    }
};

// Recognises only placeholders; any other screen gives its class name and a null screen gives an
// empty string.
QString pairOf(Screen *screen)
{
    if (auto *placeholder = qobject_cast<PlaceholderScreen *>(screen))
        return placeholder->storyboard() + "/" + placeholder->identifier();
    return screen ? QString::fromLatin1(screen->metaObject()->className()) : QString();
}

} // namespace

class TestServiceTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The web page's engine stays out of these tests.
        MallScreens::registerProductAndWebPages();
    }

    void init()
    {
        KVTUserModel::sharedUserModel()->setUid(QString());
    }

    // A row with an empty url means the tap should switch tabs rather than push a page.
    void pictureTaps_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::newRow("first picture: the mall tab") << 1 << QString() << QString();
        QTest::newRow("second picture") << 2 << "http://single/1" << "专属客服";
        QTest::newRow("third picture") << 3 << "http://single/2" << "生日礼遇";
    }

    void pictureTaps()
    {
        QFETCH(int, section);
        QFETCH(QString, url);
        QFETCH(QString, title);
        ServiceTab t(threePictures());
        QVERIFY(t.tab);
        // The carousel, then one section per picture.
        QCOMPARE(t.tab->pictureList()->model()->rowCount(), 3);
        const int depth = t.depth();

        t.tapPicture(section - 1);

        // The first picture selects the point-market tab and pushes nothing onto the service tab's
        // stack.
        if (url.isEmpty()) {
            QCOMPARE(t.fixture->shell()->selectedIndex(), int(KVTTabBarController::PointMarket));
            QCOMPARE(t.depth(), depth);
            return;
        }
        QCOMPARE(t.fixture->shell()->selectedIndex(), int(KVTTabBarController::Service));
        QCOMPARE(t.depth(), depth + 1);
        QCOMPARE(pairOf(t.top()), QString("Home/Web"));
        QCOMPARE(t.top()->property("urlString").toString(), url);
        QCOMPARE(t.top()->title(), title);
        QVERIFY(t.top()->hidesBottomBarWhenPushed());
    }

    void carouselAlwaysOpensItsLink_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        // The entry's product id has no effect here: it opens its link, whereas the invest tab's
        // carousel opens goods details.
        QTest::newRow("with a product") << 0 << "http://roll/0?id=1" << "商品";
        QTest::newRow("without") << 1 << "http://roll/1" << "活动";
    }

    void carouselAlwaysOpensItsLink()
    {
        QFETCH(int, index);
        QFETCH(QString, url);
        QFETCH(QString, title);
        ServiceTab t(threePictures());
        QVERIFY(t.tab);
        t.tab->KVTBannerCellDidClicked(t.tab->bannerCell(), index);
        GuiFixture::settle();
        QCOMPARE(pairOf(t.top()), QString("Home/Web"));
        QCOMPARE(t.top()->property("urlString").toString(), url);
        QCOMPARE(t.top()->title(), title);
    }

    void asksOnEveryAppearance()
    {
        FakeService service;
        service.useAsServiceBase();
        GuiFixture f;
        GuiFixture::waitFor([] { return false; }, 50);
        QCOMPARE(service.requestCount(kPicLink), 0);

        KVTServiceController *tab = nullptr;
        // Each round ends by switching to Home, so the next selection counts as a new appearance;
        // two rounds give exactly two requests.
        for (int round = 1; round <= 2; ++round) {
            service.enqueueEnvelope(kPicLink, threePictures());
            f.shell()->setSelectedIndex(KVTTabBarController::Service);
            const auto request = service.waitForRequest(kPicLink);
            QVERIFY(request);
            QCOMPARE(request->keys(), QStringList({"access_token", "type", "phoneModel"}));
            // The type "1" separates this request from the borrow tab's type "7" on the same
            // endpoint.
            QCOMPARE(request->value("type"), QString("1"));
            QCOMPARE(request->value("phoneModel"), QString("2"));
            tab = qobject_cast<KVTServiceController *>(f.topScreen());
            f.shell()->setSelectedIndex(KVTTabBarController::Home);
        }
        QCOMPARE(service.requestCount(kPicLink), 2);
        QVERIFY(tab);
        QVERIFY(!tab->titleView());
        QVERIFY(tab->leftBarItem());
        QCOMPARE(tab->rightBarItems().size(), 1);
    }

    void failuresToastAndKeepThePictures_data()
    {
        QTest::addColumn<bool>("transport");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << false << "服务维护中";
        QTest::newRow("transport") << true << "呀！网络开小差了~";
    }

    void failuresToastAndKeepThePictures()
    {
        QFETCH(bool, transport);
        QFETCH(QString, toast);
        ServiceTab t(threePictures());
        QVERIFY(t.tab);
        QVERIFY(RequestFailures::pullShowsToast(t.service, kPicLink, t.tab->refreshHeader(), t.tab, transport, toast));
        QVERIFY(!t.tab->refreshHeader()->isRefreshing());
        // After a failed pull-down, the three pictures, two carousel entries and three list rows
        // are all still there.
        QCOMPARE(t.tab->singleImgArray().size(), 3);
        QCOMPARE(t.tab->banner().size(), 2);
        QCOMPARE(t.tab->pictureList()->model()->rowCount(), 3);
    }
};

QTEST_MAIN(TestServiceTab)
#include "tst_servicetab.moc"
