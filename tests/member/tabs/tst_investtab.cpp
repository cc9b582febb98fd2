/*
 * Tests the invest tab. It asks investPages once, on its first showing, and afterwards only on
 * pull-down. Its partner buttons open real-name verification or a web page, depending on the
 * stored member record; it applies partner pictures only when the list has exactly three entries;
 * and it has carousel, news and news-centre navigation. InvestTab queues the first answer, selects
 * the tab in a fresh GuiFixture and waits until the answer is applied, so later pushes and
 * requests start from a settled page. pairOf maps the screen on top of the navigation stack back
 * to its storyboard pair, which is how pushes are checked. Each test starts logged out.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "MallScreens.h"
#include "MemberRecords.h"
#include "RequestFailures.h"
#include "SamplePictures.h"
#include "app/KVTTabBarController.h"
#include "content/news/KVTNewSCenterController.h"
#include "member/home/KVTNewsCenterTitleView.h"
#include "member/tabs/KVTBtnMenuInvestCell.h"
#include "member/tabs/KVTInvestController.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/Storyboard.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "ui/KVTBannerCell.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QTest>

namespace {
// Arguments: picture address, title, link, then an optional product id. The default leaves
// productId an undefined QJsonValue, unlike the explicit `QJsonValue::Null` used in
// carouselNewsAndMore.
QJsonObject link(const QString &image, const QString &title, const QString &url, const QJsonValue &productId = {})
{
    return MemberRecords::pictureLink(image, title, url, productId);
}

const QString kInvestPages = QStringLiteral("investPages");

// The member of the session and, when isVerify is not null, that member's
// stored record saying so (an empty isVerify: a record without one).
void storeMember(const QString &uid, const QString &isVerify)
{
    KVTUserModel::sharedUserModel()->setUid(uid);
    // An empty uid means logged out, and no record is written.
    if (uid.isEmpty())
        return;
    // The record is saved under the uid. partnerButtons expects an isVerify of "0" to lead to
    // real-name verification, and "1", a missing isVerify or a logged-out session to lead to the
    // web page.
    auto setting = KVTSetting::userSettingWithUid(uid);
    setting->user().uid = uid;
    // Both an empty and a null argument become a null QString, which gives a record without
    // isVerify.
    setting->user().isVerify = isVerify.isEmpty() ? QString() : isVerify;
    setting->save();
}

// The invest tab of a shell, shown once the first answer is in.
struct InvestTab
{
    // Members are destroyed in reverse order of declaration, so the fixture and its shell go
    // before the service they send requests to.
    FakeService service;
    std::unique_ptr<GuiFixture> fixture;
    KVTInvestController *tab = nullptr;

    // A non-zero errorCode queues a refused answer. The wait for applied lists is then skipped,
    // because such an answer changes none of them.
    explicit InvestTab(const QJsonObject &data, qint64 errorCode = 0)
    {
        service.setFallback(SamplePictures::coloured());
        service.useAsServiceBase();
        service.enqueueEnvelope(kInvestPages, data, errorCode);
        fixture = std::make_unique<GuiFixture>();
        fixture->shell()->setSelectedIndex(KVTTabBarController::Invest);
        tab = qobject_cast<KVTInvestController *>(fixture->topScreen());
        // First waits until the queued answer has been taken, then until it has been delivered.
        GuiFixture::waitFor([this] { return service.pendingAnswers(kInvestPages) == 0; });
        service.waitForAnswers();
        // Applied, so no later request of a case supersedes it.
        if (tab && errorCode == 0) {
            // A key missing from the data gives an empty array, so its list is expected to be
            // empty; newTypeList is not part of this check.
            GuiFixture::waitFor([&] {
                return tab->banner().size() == data.value("rollImageList").toArray().size()
                    && tab->newsArray().size() == data.value("newsList").toArray().size()
                    && tab->platform().size() == data.value("preferenceList").toArray().size();
            });
        }
        // Pumps events for 50 ms so anything the first answer set off can settle.
        GuiFixture::waitFor([] { return false; }, 50);
    }

    // Addresses built here come from the service itself. partnerPicturesOnlyForExactlyThree reads
    // the colours of the pictures it serves.
    QString url(const QString &file) const { return service.urlForPath("pic/" + file); }
    Screen *top() const { return fixture->topScreen(); }
    // Depth of the tab's navigation stack; a push shows up as depth + 1.
    int depth() const { return int(tab->navigationController()->viewControllers().size()); }
};

// The storyboard pair screen was made from (a built screen or the
// placeholder standing in for it), among those this test expects.
QString pairOf(Screen *screen)
{
    // A null screen maps to an empty string, so comparing it with a pair fails visibly.
    if (!screen)
        return QString();
    // A placeholder records the storyboard and identifier it stands for. A built screen records
    // neither, so it is matched by class name below.
    if (auto *placeholder = qobject_cast<PlaceholderScreen *>(screen))
        return placeholder->storyboard() + "/" + placeholder->identifier();
    for (const QString &pair : {QStringLiteral("Login/RealNameAuth"), QStringLiteral("Home/Web")}) {
        // Builds a throwaway screen for each expected pair and compares class names. The
        // unique_ptr deletes it once the loop iteration ends.
        std::unique_ptr<Screen> made(Storyboard::instantiate(pair.section('/', 0, 0), pair.section('/', 1)));
        if (QLatin1String(made->metaObject()->className()) == QLatin1String(screen->metaObject()->className()))
            return pair;
    }
    // An unknown class returns its own name, so a wrong push shows in the QCOMPARE output.
    return QString::fromLatin1(screen->metaObject()->className());
}

// Reads the top-left pixel of the label's pixmap. With no pixmap yet the result is an invalid
// QColor, which matches no expected colour.
QColor colourOf(QLabel *label)
{
    const QPixmap pixmap = label->pixmap();
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(0, 0);
}

} // namespace

class TestInvestTab : public QObject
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

    // 3 partner counts × 3 buttons × 4 members gives 36 rows. A button past the end of the list
    // opens nothing; for example, with 2 partners button 3 leaves the stack unchanged. Otherwise
    // isVerify "0" opens RealNameAuth, and every other member, including a logged-out one, opens
    // Home/Web.
    void partnerButtons_data()
    {
        QTest::addColumn<int>("partners");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("isVerify");
        QTest::addColumn<QString>("opens");
        const QList<std::pair<QString, QString>> members{
            {"m0", "0"}, {"m1", "1"}, {"mNone", ""}, {"", ""}};
        for (int partners : {0, 2, 3}) {
            for (int button = 0; button < 3; ++button) {
                for (const auto &[uid, isVerify] : members) {
                    QString opens;
                    if (button < partners)
                        opens = isVerify == "0" ? "Login/RealNameAuth" : "Home/Web";
                    // Row names read like "2 partners, button 1, isVerify 0" or "0 partners,
                    // button 3, logged out".
                    QTest::addRow("%d partners, button %d, %s", partners, button + 1,
                                  uid.isEmpty() ? "logged out" : qPrintable("isVerify " + (isVerify.isEmpty() ? "none" : isVerify)))
                        << partners << button << uid << isVerify << opens;
                }
            }
        }
    }

    void partnerButtons()
    {
        QFETCH(int, partners);
        QFETCH(int, button);
        QFETCH(QString, uid);
        QFETCH(QString, isVerify);
        QFETCH(QString, opens);
        storeMember(uid, isVerify);
        QJsonArray list;
        for (int i = 0; i < partners; ++i)
            list << link("", QString("平台%1").arg(i + 1), QString("http://partner%1.example/p?x=%1").arg(i + 1));
        // Every other list is empty, so the answer is applied once the partner count matches.
        InvestTab t({{"rollImageList", QJsonArray()}, {"newsList", QJsonArray()}, {"newTypeList", QJsonArray()},
                     {"preferenceList", list}});
        QVERIFY(t.tab);
        QCOMPARE(t.tab->platform().size(), partners);
        const int before = t.depth();

        // The cell always has three buttons, even when fewer partners are listed; that is how the
        // rows without a partner are exercised.
        GuiFixture::tap(t.tab->btnMenuCell()->buttons().at(button));
        GuiFixture::settle();

        if (opens.isEmpty()) {
            QCOMPARE(t.depth(), before);
            return;
        }
        QCOMPARE(t.depth(), before + 1);
        Screen *top = t.top();
        QCOMPARE(pairOf(top), opens);
        // Pushed like every other page: the bottom bar goes.
        QVERIFY(top->hidesBottomBarWhenPushed());
        if (opens == "Login/RealNameAuth") {
            // The verification screen is told where it was opened from; the web page receives the
            // partner's own link and title.
            QCOMPARE(top->property("from").toString(), QString("PUSHBACK"));
        } else {
            QCOMPARE(top->property("urlString").toString(), QString("http://partner%1.example/p?x=%1").arg(button + 1));
            QCOMPARE(top->title(), QString("平台%1").arg(button + 1));
        }
    }

    void partnerPicturesOnlyForExactlyThree()
    {
        // The first answer names no picture addresses, so the cell holds no pixmaps until the
        // refresh.
        InvestTab t({{"preferenceList", QJsonArray{link(QString(), "a", "http://a"), link(QString(), "b", "http://b"),
                                                   link(QString(), "c", "http://c")}}});
        QVERIFY(t.tab);
        // The first answer named no addresses; the real ones come on pull-down.
        t.service.enqueueEnvelope(kInvestPages,
                                  QJsonObject{{"preferenceList", QJsonArray{link(t.url("ff0000.png"), "a", "http://a"),
                                                                             link(t.url("00ff00.png"), "b", "http://b"),
                                                                             link(t.url("0000ff.png"), "c", "http://c")}}});
        // The pull-down sends a new request, which takes the answer queued just above.
        t.tab->refreshHeader()->beginRefreshing();
        KVTBtnMenuInvestCell *cell = t.tab->btnMenuCell();
        // The three load side by side and may come in any order.
        GuiFixture::waitFor([&] {
            return colourOf(cell->firstImg()) == QColor(255, 0, 0) && colourOf(cell->secondImg()) == QColor(0, 255, 0)
                && colourOf(cell->thirdImg()) == QColor(0, 0, 255);
        });
        QCOMPARE(colourOf(cell->firstImg()), QColor(255, 0, 0));
        QCOMPARE(colourOf(cell->secondImg()), QColor(0, 255, 0));
        QCOMPARE(colourOf(cell->thirdImg()), QColor(0, 0, 255));

        // Two partners: the pictures stay as they were, the buttons follow the list.
        t.service.enqueueEnvelope(kInvestPages,
                                  QJsonObject{{"preferenceList", QJsonArray{link(t.url("ffff00.png"), "d", "http://d"),
                                                                             link(t.url("00ffff.png"), "e", "http://e")}}});
        t.tab->refreshHeader()->beginRefreshing();
        // After the list shrinks to two entries, a further 100 ms gives any picture load time to
        // land. The first and third pictures must still be red and blue.
        QVERIFY(GuiFixture::waitFor([&] { return t.tab->platform().size() == 2; }));
        GuiFixture::waitFor([] { return false; }, 100);
        QCOMPARE(colourOf(cell->firstImg()), QColor(255, 0, 0));
        QCOMPARE(colourOf(cell->thirdImg()), QColor(0, 0, 255));
    }

    void asksOnceThenOnlyOnPullDown()
    {
        FakeService service;
        service.useAsServiceBase();
        GuiFixture f;
        // Launch leaves the tab alone until it is shown.
        GuiFixture::waitFor([] { return false; }, 50);
        // Building the shell alone sends no request.
        QCOMPARE(service.requestCount(kInvestPages), 0);

        service.enqueueEnvelope(kInvestPages, QJsonObject{});
        f.shell()->setSelectedIndex(KVTTabBarController::Invest);
        const auto request = service.waitForRequest(kInvestPages);
        QVERIFY(request);
        // Unlike picLink requests, this one carries no type key.
        QCOMPARE(request->keys(), QStringList({"access_token", "phoneModel"}));
        QCOMPARE(request->value("phoneModel"), QString("2"));
        auto *tab = qobject_cast<KVTInvestController *>(f.topScreen());
        QVERIFY(tab);
        // No title view: the bar shows the tab's title between the two items.
        QVERIFY(!tab->titleView());
        QVERIFY(tab->leftBarItem());
        QCOMPARE(tab->rightBarItems().size(), 1);

        // Showing the tab again sends no second request; the count stays at 1 after 100 ms.
        f.shell()->setSelectedIndex(KVTTabBarController::Home);
        f.shell()->setSelectedIndex(KVTTabBarController::Invest);
        GuiFixture::waitFor([] { return false; }, 100);
        QCOMPARE(service.requestCount(kInvestPages), 1);

        service.enqueueEnvelope(kInvestPages, QJsonObject{});
        // Only a pull-down asks again, and the header must stop refreshing once the answer
        // arrives.
        tab->refreshHeader()->beginRefreshing();
        QVERIFY(service.waitForRequest(kInvestPages));
        QVERIFY(GuiFixture::waitFor([&] { return !tab->refreshHeader()->isRefreshing(); }));
    }

    void failuresToastAndKeepThePage_data()
    {
        QTest::addColumn<bool>("transport");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << false << "暂无数据";
        QTest::newRow("transport") << true << "呀！网络开小差了~";
    }

    void failuresToastAndKeepThePage()
    {
        QFETCH(bool, transport);
        QFETCH(QString, toast);
        const QJsonArray partners{link("", "a", "http://a"), link("", "b", "http://b"), link("", "c", "http://c")};
        // One entry of each list is seeded, so the counts checked after the failure show that
        // nothing was cleared.
        InvestTab t({{"rollImageList", QJsonArray{link("", "x", "http://x")}},
                     {"newsList", QJsonArray{QJsonObject{{"title", "n"}, {"url", "http://n"}}}},
                     {"preferenceList", partners}});
        QVERIFY(t.tab);
        QVERIFY(RequestFailures::pullShowsToast(t.service, kInvestPages, t.tab->refreshHeader(), t.tab, transport, toast));
        QVERIFY(!t.tab->refreshHeader()->isRefreshing());
        // A failed pull-down leaves the three partners, one carousel entry and one news item in
        // place.
        QCOMPARE(t.tab->platform().size(), 3);
        QCOMPARE(t.tab->banner().size(), 1);
        QCOMPARE(t.tab->newsArray().size(), 1);
    }

    void carouselNewsAndMore()
    {
        // The first carousel entry has product id "1001"; the second has an explicit null id and a
        // link with a query.
        InvestTab t({{"rollImageList", QJsonArray{link("", "商品", "http://shop", "1001"),
                                                  link("", "活动", "http://act/page?a=1", QJsonValue::Null)}},
                     {"newsList", QJsonArray{QJsonObject{{"title", "n"}, {"newsType", "公告"}, {"url", "http://news/1"}}}},
                     {"newTypeList", QJsonArray{QJsonObject{{"newsType", "公告"}, {"typeValue", "1"}}}}});
        QVERIFY(t.tab);
        const int depth = t.depth();

        // Calls the banner delegate method directly instead of tapping the carousel.
        t.tab->KVTBannerCellDidClicked(t.tab->bannerCell(), 0);
        QCOMPARE(pairOf(t.top()), QString("PointMarket/goodsDetails"));
        QCOMPARE(t.top()->property("productid").toString(), QString("1001"));
        // Popping to root without animation puts the tab back on top before the next push is
        // measured.
        t.tab->navigationController()->popToRootViewControllerAnimated(false);
        GuiFixture::settle();

        t.tab->KVTBannerCellDidClicked(t.tab->bannerCell(), 1);
        QCOMPARE(pairOf(t.top()), QString("Home/Web"));
        QCOMPARE(t.top()->property("urlString").toString(), QString("http://act/page?a=1"));
        QCOMPARE(t.top()->title(), QString("活动"));
        t.tab->navigationController()->popToRootViewControllerAnimated(false);
        GuiFixture::settle();

        QListView *news = t.tab->newsTableView();
        // Taps the centre of the first news row. The page is titled with the item's newsType, not
        // with its title "n".
        GuiFixture::tap(news->viewport(), news->visualRect(news->model()->index(0, 0)).center());
        GuiFixture::settle();
        QCOMPARE(pairOf(t.top()), QString("Home/Web"));
        QCOMPARE(t.top()->property("urlString").toString(), QString("http://news/1"));
        QCOMPARE(t.top()->title(), QString("公告"));
        t.tab->navigationController()->popToRootViewControllerAnimated(false);
        GuiFixture::settle();

        // More opens the news centre with the single type from newTypeList, pushed one level deep.
        GuiFixture::tap(t.tab->newsHeader()->MoreBtn());
        GuiFixture::settle();
        auto *centre = qobject_cast<KVTNewSCenterController *>(t.top());
        QVERIFY(centre);
        QCOMPARE(centre->typeArray().size(), 1);
        QCOMPARE(t.depth(), depth + 1);
    }
};

QTEST_MAIN(TestInvestTab)
#include "tst_investtab.moc"
