// The home is one screen of many parts (carousel, menu, pictures, news, sign-in): its tests stay in one file.
#include "FakeService.h"
#include "GuiFixture.h"
#include "MemberRecords.h"
#include "app/KVTTabBarController.h"
#include "content/news/KVTNewSCenterController.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "member/home/KVTHomeController.h"
#include "member/home/KVTMemberServiceCell.h"
#include "member/home/KVTNewsCell.h"
#include "member/home/KVTNewsCenterTitleView.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationContainer.h"
#include "platform/PictureCarousel.h"
#include "platform/PlaceholderScreen.h"
#include "platform/ProgressOverlay.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/Storyboard.h"
#include "platform/TabBar.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"
#include "ui/KVTBannerCell.h"
#include "ui/LinkOpener.h"

#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {
// Forwards to MemberRecords::pictureLink. The product id is a QJsonValue so rows can give it as
// missing, null, an empty string, a string or a number, as carouselTapRule_data does.
QJsonObject link(const QString &image, const QString &title, const QString &url, const QJsonValue &productId)
{
    return MemberRecords::pictureLink(image, title, url, productId);
}

// The toast text that failuresKeepTheContent expects when the transport fails (status 500 with a
// body that is not JSON), as opposed to a refusal carrying its own errorMessage.
const QString kNetworkFailure = QStringLiteral("呀！网络开小差了~");

QJsonObject news(int n)
{
    return {{"newId", QString("n%1").arg(n)},   {"title", QString("标题%1").arg(n)}, {"resume", "摘要"},
            {"newsType", QString("类型%1").arg(n)}, {"smaImageUrl", ""},               {"url", QString("http://news/%1").arg(n)},
            {"createTime", "2026-12-01"}};
}

// A home answer with pictures, pictures of member services and news.
QJsonObject homeData(int banners = 3, int newsCount = 4, const QJsonValue &isSign = QJsonValue::Undefined)
{
    // Pictures for the carousel. Only picture 0 carries a product id ("1001"); the rest get a null
    // product, so tapping them falls back to the web link.
    QJsonArray roll;
    for (int i = 0; i < banners; ++i)
        roll.append(link(QString("http://img/b%1.png").arg(i), QString("图%1").arg(i), QString("http://link/%1").arg(i),
                         i == 0 ? QJsonValue("1001") : QJsonValue(QJsonValue::Null)));
    // Two member-service pictures: the first has product "1002" and the second an empty product.
    // tapsOpenPages taps index 0 to show that a product does not stop the link from opening.
    QJsonArray members{link("http://img/m0.png", "客服", "http://member/0", "1002"),
                       link("http://img/m1.png", "礼遇", "http://member/1", "")};
    // The news count is what waitForAnswer watches, so each answer in a test is given a different
    // newsCount to tell the answers apart.
    QJsonArray list;
    for (int i = 0; i < newsCount; ++i)
        list.append(news(i));
    // Two news types. answerFillsTheSections checks the second, and tapsOpenPages expects the news
    // centre to receive the same list.
    QJsonArray types{QJsonObject{{"typeValue", "1"}, {"newsType", "公告"}},
                     QJsonObject{{"typeValue", "2"}, {"newsType", "资讯"}}};
    QJsonObject data{{"rollImageList", roll}, {"memberList", members}, {"newsList", list}, {"newTypeList", types}};
    // With isSign Undefined the key is left out entirely, which is the "missing" row of
    // isSign_data.
    if (!isSign.isUndefined())
        data.insert("isSign", isSign);
    return data;
}

// The screen is what the pair makes (a stand-in until its screen exists).
bool isPair(Screen *screen, const QString &pair)
{
    // A null screen never matches, so callers can pass top(f) straight in.
    if (!screen)
        return false;
    // A PlaceholderScreen is matched by its storyboard and identifier joined with a slash, e.g.
    // "Home" + "/" + "Web" == "Home/Web".
    if (auto *placeholder = qobject_cast<PlaceholderScreen *>(screen))
        return placeholder->storyboard() + "/" + placeholder->identifier() == pair;
    // Any other screen is compared with a fresh instance of the pair. section('/', 0, 0) takes the
    // text before the slash and section('/', 1) the rest, so "Home/SuperSale" gives "Home" and
    // "SuperSale". The unique_ptr deletes the made screen on return.
    std::unique_ptr<Screen> made(Storyboard::instantiate(pair.section('/', 0, 0), pair.section('/', 1)));
    // Fails if the storyboard makes nothing; otherwise only the class names are compared, so any
    // screen of the same class counts as a match.
    return made && qstrcmp(made->metaObject()->className(), screen->metaObject()->className()) == 0;
}
} // namespace

// Qt Test case for the home screen. A single FakeService serves every test and is reset in init.
// m_fixture holds the shell built by showHome until cleanup destroys it after each test function.
class TestHome : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // The shell with the home shown, its first answer applied.
    KVTHomeController *openHome(GuiFixture &f)
    {
        // The shell's first tab holds a NavigationContainer whose root is the home screen.
        auto *nav = qobject_cast<NavigationContainer *>(f.shell()->viewControllers().at(0));
        auto *screen = qobject_cast<KVTHomeController *>(nav->viewControllers().at(0));
        // Building the fixture shows the home, which sends homePages at once. This waits only for
        // that request, not for its answer; waitForAnswer covers the answer.
        m_service.waitForRequest("homePages");
        return screen;
    }

    void waitForAnswer(KVTHomeController *screen, int newsCount)
    {
        // Waits until the news list has the expected size, which is how each test recognises that
        // a given answer has been applied.
        QVERIFY(GuiFixture::waitFor([&] { return screen->newsArray().size() == newsCount; }));
    }

    // Shorthand for the screen currently on top of the fixture, used after taps to see what
    // opened.
    Screen *top(GuiFixture &f) { return f.topScreen(); }

    // The shell with the home shown and data (newsCount news) applied; it
    // lives until the test function is done.
    KVTHomeController *showHome(const QJsonObject &data, int newsCount)
    {
        // The answer must be queued before the fixture exists, because building the fixture
        // triggers the home's request immediately.
        m_service.enqueueEnvelope("homePages", data);
        // Kept in the member so the shell outlives this helper; cleanup resets it after each test
        // function.
        m_fixture = std::make_unique<GuiFixture>();
        KVTHomeController *screen = openHome(*m_fixture);
        waitForAnswer(screen, newsCount);
        return screen;
    }

    // Null outside tests that call showHome; tests that need the shell themselves use a local
    // GuiFixture instead.
    std::unique_ptr<GuiFixture> m_fixture;

private Q_SLOTS:
    // Runs once for the whole case. Registering Home/Web as a PlaceholderScreen lets isPair
    // recognise every web page the home opens.
    void initTestCase()
    {
        m_service.useAsServiceBase();
        Storyboard::registerScreen("Home", "Web", [] { return new PlaceholderScreen("Home", "Web"); });
    }

    // Runs before every test function. It restores the state tests change: an empty answer queue,
    // no fallback, a 375x667 screen, and a logged-in member u1 with access token t0 and device
    // token d0.
    void init()
    {
        m_service.reset();
        // Clears any fallback installed by navigation or carouselTapRule, so an unqueued request
        // gets no automatic answer.
        m_service.setFallback({});
        MainScreen::setSize(QSize(375, 667));
        KVTUserModel::sharedUserModel()->setUid("u1");
        KVTUserModel::sharedUserModel()->setAccess_token("t0");
        KVTUserModel::sharedUserModel()->setDevice_token("d0");
    }

    // Destroys the shell after every test function so the next one starts from a fresh home.
    void cleanup() { m_fixture.reset(); }

    // Three rows. A member sends userId. A guest with an empty uid still sends the userId key. A
    // null uid drops the key. phoneModel follows the screen size: "2" at 375x667 and "1" at
    // 320x568.
    void homePagesForm_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("phoneModel");
        QTest::newRow("member") << "u1" << QSize(375, 667) << QStringList{"access_token", "phoneModel", "userId"} << "2";
        QTest::newRow("guest") << "" << QSize(375, 667) << QStringList{"access_token", "phoneModel", "userId"} << "2";
        QTest::newRow("uid missing") << QString() << QSize(320, 568) << QStringList{"access_token", "phoneModel"} << "1";
    }

    // Only the request matters here, so a local fixture is enough and no answer is awaited.
    void homePagesForm()
    {
        QFETCH(QString, uid);
        QFETCH(QSize, screen);
        QFETCH(QStringList, keys);
        QFETCH(QString, phoneModel);
        KVTUserModel::sharedUserModel()->setUid(uid);
        MainScreen::setSize(screen);
        m_service.enqueueEnvelope("homePages", homeData());
        GuiFixture f;
        const auto request = m_service.waitForRequest("homePages");
        QVERIFY(request);
        // The exact set of keys is compared, so any extra or missing parameter fails the row.
        QCOMPARE(request->keys(), keys);
        QCOMPARE(request->value("access_token"), QString("t0"));
        QCOMPARE(request->value("phoneModel"), phoneModel);
        // isNull separates QString() from "". Only the "uid missing" row skips the userId check,
        // because its request has no such key.
        if (!uid.isNull())
            QCOMPARE(request->value("userId"), uid);
    }

    // Two valid pictures plus three added records exercise the parser's skipping and alignment
    // rules; the answer also carries five news items and isSign "0".
    void answerFillsTheSections()
    {
        QJsonObject data = homeData(2, 5, "0");
        // A non-object element is skipped and a picture without an address
        // keeps its place, so addresses and records stay aligned.
        QJsonArray roll = data.value("rollImageList").toArray();
        // The roll becomes [b0, "junk", b1]. The string element is dropped, so b1 still ends up
        // second.
        roll.insert(1, QJsonValue("junk"));
        // An explicit null imageUrl and, on the next line, a missing one. Both become "" in
        // bannerImg, giving four addresses for four records.
        roll.append(QJsonObject{{"title", "无图"}, {"linkUrl", "http://link/x"}, {"imageUrl", QJsonValue::Null}});
        roll.append(QJsonObject{{"title", "缺图"}, {"linkUrl", "http://link/y"}});
        data.insert("rollImageList", roll);
        KVTHomeController *screen = showHome(data, 5);
        QCOMPARE(screen->bannerImg(), QStringList({"http://img/b0.png", "http://img/b1.png", "", ""}));
        QCOMPARE(screen->banner().size(), 4);
        // Index 2 is the record with the null image, so records and addresses line up after the
        // junk is skipped.
        QCOMPARE(screen->banner().at(2).title, QString("无图"));
        // The carousel must be fed exactly the parsed addresses, empty ones included.
        QCOMPARE(screen->bannerCell()->bannerView()->imageUrls(), screen->bannerImg());
        QCOMPARE(screen->singleImg(), QStringList({"http://img/m0.png", "http://img/m1.png"}));
        QCOMPARE(screen->memberServiceCell()->imgArray(), screen->singleImg());
        QCOMPARE(screen->newsTableView()->model()->rowCount(), 5);
        // The news list is sized to all its rows (5 × kRowHeight), so the page scrolls as a whole
        // rather than the list scrolling on its own.
        QCOMPARE(screen->newsTableView()->height(), 5 * KVTNewsCell::kRowHeight);
        QCOMPARE(screen->newsTypeArray().size(), 2);
        QCOMPARE(screen->newsTypeArray().at(1).newsType, QString("资讯"));

        // The bar: the two items of the mall home and the picture title.
        auto *nav = screen->navigationController();
        // The home's navigation bar uses a custom title view, checked by its object name.
        QVERIFY(nav->navigationBar()->titleView());
        QCOMPARE(nav->navigationBar()->titleView()->objectName(), QString("homeTitleView"));
        QVERIFY(screen->leftBarItem());
        QCOMPARE(screen->rightBarItems().size(), 1);
    }

    // One picture leaves auto-scroll off. A second answer with three pictures, distinguished by
    // its 2 news items, turns it on and sets the count to 3.
    void carouselTurnsExactlyWithSeveralPictures()
    {
        KVTHomeController *screen = showHome(homeData(1, 1), 1);
        QVERIFY(!screen->bannerCell()->bannerView()->autoScroll());
        m_service.enqueueEnvelope("homePages", homeData(3, 2));
        screen->reGetData();
        waitForAnswer(screen, 2);
        QCOMPARE(screen->bannerCell()->bannerView()->count(), 3);
        QVERIFY(screen->bannerCell()->bannerView()->autoScroll());
    }

    // Reading the rows: "0" and the number 0 show the button, and "1" hides it. "2" and a missing
    // key leave it hidden on the first answer but shown after a pull that follows a shown state,
    // so those values keep whatever visibility the button already had.
    void isSign_data()
    {
        QTest::addColumn<QJsonValue>("isSign");
        QTest::addColumn<bool>("shownAfterAppearing");
        QTest::addColumn<bool>("shownAfterPull");
        QTest::newRow("\"0\"") << QJsonValue("0") << true << true;
        QTest::newRow("\"1\"") << QJsonValue("1") << false << false;
        QTest::newRow("\"2\"") << QJsonValue("2") << false << true;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false << true;
        QTest::newRow("number 0") << QJsonValue(0) << true << true;
    }

    void isSign()
    {
        QFETCH(QJsonValue, isSign);
        QFETCH(bool, shownAfterAppearing);
        QFETCH(bool, shownAfterPull);
        // The appearance's answer carries the row's isSign value.
        KVTHomeController *screen = showHome(homeData(3, 1, isSign), 1);
        QCOMPARE(screen->signBtn()->isVisible(), shownAfterAppearing);
        // Alpha is checked only when the button is shown; a hidden button's alpha is not fixed by
        // this first answer.
        if (shownAfterAppearing)
            QCOMPARE(screen->signBtnAlpha(), 1.0);

        // From a shown button, a pull-down's answer decides again.
        m_service.enqueueEnvelope("homePages", homeData(3, 2, "0"));
        // An answer with "0" first makes the button shown, so the pull that follows is tested
        // starting from a visible button.
        screen->reGetData();
        waitForAnswer(screen, 2);
        QVERIFY(screen->signBtn()->isVisible());
        m_service.enqueueEnvelope("homePages", homeData(3, 3, isSign));
        // Starting the pull-to-refresh header sends a new homePages request, which gets the row's
        // isSign value.
        screen->refreshHeader()->beginRefreshing();
        waitForAnswer(screen, 3);
        // The header must stop refreshing once the answer is applied.
        QVERIFY(!screen->refreshHeader()->isRefreshing());
        QCOMPARE(screen->signBtn()->isVisible(), shownAfterPull);
        // Alpha follows visibility after a pull: 1.0 when shown and 0.0 when hidden.
        QCOMPARE(screen->signBtnAlpha(), shownAfterPull ? 1.0 : 0.0);
    }

    // "refused" is an HTTP 200 envelope with a non-zero errorCode, whose errorMessage becomes the
    // toast. "transport" is a 500 with an unparsable body, which shows kNetworkFailure.
    void failuresKeepTheContent_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << 200 << QByteArray(R"({"errorCode":1,"errorMessage":"稍后再试","data":{}})")
                                 << "稍后再试";
        QTest::newRow("transport") << 500 << QByteArray("x") << kNetworkFailure;
    }

    void failuresKeepTheContent()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        // Initial content: 3 pictures, 4 news and a visible sign button. All of it must survive
        // the failed pull.
        KVTHomeController *screen = showHome(homeData(3, 4, "0"), 4);
        m_service.enqueue("homePages", FakeService::Answer::raw(body, "application/json", status));
        screen->refreshHeader()->beginRefreshing();
        // The toast is looked up on the home's own view.
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == toast; }));
        // The header must stop refreshing on failure too, or the page would stay stuck in the
        // refreshing state.
        QVERIFY(!screen->refreshHeader()->isRefreshing());
        QCOMPARE(screen->bannerImg().size(), 3);
        QCOMPARE(screen->newsArray().size(), 4);
        QCOMPARE(screen->newsTableView()->model()->rowCount(), 4);
        QVERIFY(screen->signBtn()->isVisible());
    }

    // The first queued answer (1 news, isSign "0") is delayed 300 ms. The second (2 news, isSign
    // "1") answers the reGetData that follows the appearance.
    void lateAnswerToAnEarlierRequestIsDropped()
    {
        // The appearance's answer comes late, after a pull-down's.
        m_service.enqueue("homePages", FakeService::Answer::envelope(homeData(3, 1, "0")).after(300));
        m_service.enqueueEnvelope("homePages", homeData(2, 2, "1"));
        GuiFixture f;
        KVTHomeController *screen = openHome(f);
        screen->reGetData();
        waitForAnswer(screen, 2);
        // A predicate that is never true just runs the event loop for 500 ms, long enough for the
        // 300 ms answer to arrive.
        GuiFixture::waitForInEventLoop([] { return false; }, 500);
        // The late answer must change nothing: news, pictures and the hidden button all still come
        // from the pull's answer.
        QCOMPARE(screen->newsArray().size(), 2);
        QCOMPARE(screen->bannerImg().size(), 2);
        QVERIFY(!screen->signBtn()->isVisible());
    }

    // An access token is fetched on appearing only when the access token is empty and the device
    // token is empty but not null. A null device token, or any access token, means no fetch.
    void tokenFetchOnAppearing_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("deviceToken");
        QTest::addColumn<bool>("fetches");
        QTest::newRow("no token, device token empty") << "" << "" << true;
        QTest::newRow("no token, device token missing") << "" << QString() << false;
        QTest::newRow("token present") << "t1" << "" << false;
    }

    void tokenFetchOnAppearing()
    {
        QFETCH(QString, token);
        QFETCH(QString, deviceToken);
        QFETCH(bool, fetches);
        KVTUserModel::sharedUserModel()->setAccess_token(token);
        KVTUserModel::sharedUserModel()->setDevice_token(deviceToken);
        m_service.enqueueEnvelope("homePages", homeData());
        // Queued in every row, so a fetch would always get an answer; the non-fetching rows check
        // that none is made.
        m_service.enqueueEnvelope("accesstoken", QJsonObject{{"access_token", "fresh"}});
        GuiFixture f;
        QVERIFY(m_service.waitForRequest("homePages"));
        if (fetches) {
            const auto request = m_service.waitForRequest("accesstoken");
            QVERIFY(request);
            // The fetch must carry a non-empty imei.
            QVERIFY(!request->value("imei").isEmpty());
        } else {
            // Runs the event loop 200 ms to give any unwanted fetch time to show up before
            // counting.
            GuiFixture::waitForInEventLoop([] { return false; }, 200);
            QCOMPARE(m_service.requestCount("accesstoken"), 0);
        }
    }

    void signInAsGuestPresentsTheLogin()
    {
        // An empty uid makes the user a guest, so tapping the sign button leads to login instead
        // of a signIn request.
        KVTUserModel::sharedUserModel()->setUid("");
        KVTHomeController *screen = showHome(homeData(3, 1, "0"), 1);
        GuiFixture &f = *m_fixture;
        QVERIFY(screen->signBtn()->isVisible());
        GuiFixture::tap(screen->signBtn());
        // The login is presented modally as a navigation container whose top screen has fromMall
        // set.
        auto *login = qobject_cast<NavigationContainer *>(f.window()->topPresentedViewController());
        QVERIFY(login);
        QCOMPARE(login->topViewController()->property("fromMall").toBool(), true);
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        QCOMPARE(m_service.requestCount("signIn"), 0);

        // Logged in meanwhile: leaving the login shows the home again,
        // which asks with the member's id.
        KVTUserModel::sharedUserModel()->setUid("u7");
        m_service.enqueueEnvelope("homePages", homeData(3, 2, "0"));
        login->dismissViewControllerAnimated(false);
        const auto again = m_service.waitForRequest("homePages");
        QVERIFY(again);
        QCOMPARE(again->value("userId"), QString("u7"));
        // Logging in and coming back must not sign in by itself.
        QCOMPARE(m_service.requestCount("signIn"), 0);
    }

    void signInSucceeds()
    {
        KVTHomeController *screen = showHome(homeData(3, 1, "0"), 1);
        GuiFixture &f = *m_fixture;
        // The signIn answer is delayed 150 ms so the in-flight state can be checked.
        m_service.enqueue("signIn", FakeService::Answer::envelope(QJsonValue::Null).after(150));
        GuiFixture::tap(screen->signBtn());
        // One tap, one request: the button takes none while it is out.
        QVERIFY(!screen->signBtn()->isEnabled());
        // Meanwhile the home cannot be left: the shell is covered.
        QVERIFY(screen->signingOverlay() && screen->signingOverlay()->isVisible());
        // The signing overlay covers the whole shell view, tab bar area included.
        QCOMPARE(screen->signingOverlay()->geometry(), f.shell()->view()->rect());
        screen->signBtnClick();
        const auto request = m_service.waitForRequest("signIn");
        QVERIFY(request);
        // The signIn request sends only access_token and userId.
        QCOMPARE(request->keys(), QStringList({"access_token", "userId"}));
        QCOMPARE(request->value("userId"), QString("u1"));

        // On success the signing overlay gives way to an animated ProgressOverlay.
        QVERIFY(GuiFixture::waitFor([&] { return screen->animatedOverlay() != nullptr; }));
        QVERIFY(!screen->signingOverlay()->isVisible());
        ProgressOverlay *overlay = screen->animatedOverlay();
        // Over the whole shell, the tab bar included.
        QWidget *shellView = f.shell()->view();
        QCOMPARE(overlay->parentWidget(), shellView);
        QCOMPARE(overlay->geometry(), shellView->rect());
        QVERIFY(overlay->isVisible());
        QVERIFY(overlay->geometry().contains(f.shell()->tabBar()->geometry()));
        // Half-transparent black dim with a fully transparent box, so only the custom view is seen
        // over the dim.
        QCOMPARE(overlay->dimColor(), QColor(0, 0, 0, 128));
        QCOMPARE(overlay->boxColor().alpha(), 0);
        QVERIFY(overlay->customView());
        QCOMPARE(m_service.requestCount("signIn"), 1);

        // The overlay leaves after 2 s and the button fades over as long.
        auto *timer = overlay->findChild<QTimer *>("signOverlayTimer");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), KVTHomeController::kSignOverlayMs);
        QVERIFY(timer->isActive());
        auto *fade = screen->signBtn()->findChild<QPropertyAnimation *>();
        QVERIFY(fade);
        QCOMPARE(fade->duration(), 2000);
        QCOMPARE(fade->endValue().toDouble(), 0.0);
        // A QPointer becomes null when the overlay is deleted, which is how the test sees it
        // leave.
        QPointer<ProgressOverlay> gone(overlay);
        // Restarting with 0 ms makes the timer fire now instead of after 2 s.
        timer->start(0);
        QVERIFY(GuiFixture::waitFor([&] { return gone.isNull(); }));
        // Jumps the fade to its end so the final alpha of 0 can be checked.
        fade->setCurrentTime(fade->duration());
        QCOMPARE(screen->signBtnAlpha(), 0.0);

        // Invisible, it takes no taps until an answer shows it again.
        QVERIFY(screen->signBtn()->isEnabled());
        GuiFixture::tap(screen->signBtn());
        screen->signBtnClick();
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        QCOMPARE(m_service.requestCount("signIn"), 1);
        // An answer with isSign "0" brings the alpha back to 1, after which a tap sends a new
        // signIn.
        m_service.enqueueEnvelope("homePages", homeData(3, 2, "0"));
        screen->reGetData();
        waitForAnswer(screen, 2);
        QCOMPARE(screen->signBtnAlpha(), 1.0);
        m_service.enqueueEnvelope("signIn", QJsonValue::Null);
        GuiFixture::tap(screen->signBtn());
        QVERIFY(m_service.waitForRequest("signIn"));
    }

    // A homePages answer that arrives during the fade removes the running animation and resets
    // alpha to 1.
    void answerStopsARunningFade()
    {
        KVTHomeController *screen = showHome(homeData(3, 1, "0"), 1);
        m_service.enqueueEnvelope("signIn", QJsonValue::Null);
        // Clicking directly with an undelayed answer reaches the animated overlay at once.
        screen->signBtnClick();
        QVERIFY(GuiFixture::waitFor([&] { return screen->animatedOverlay() != nullptr; }));
        m_service.enqueueEnvelope("homePages", homeData(3, 2, "0"));
        screen->reGetData();
        waitForAnswer(screen, 2);
        QVERIFY(!screen->signBtn()->findChild<QPropertyAnimation *>());
        QCOMPARE(screen->signBtnAlpha(), 1.0);
    }

    // "refused" (200 with errorCode 2) toasts the server's errorMessage. "transport" (500) toasts
    // a fixed failure text.
    void signInFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << 200 << QByteArray(R"({"errorCode":2,"errorMessage":"今天已签到"})") << "今天已签到";
        QTest::newRow("transport") << 500 << QByteArray("x") << "签到失败";
    }

    void signInFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        KVTHomeController *screen = showHome(homeData(3, 1, "0"), 1);
        m_service.enqueue("signIn", FakeService::Answer::raw(body, "application/json", status));
        GuiFixture::tap(screen->signBtn());
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == toast; }));
        // After a failure the button is enabled and fully visible, and neither overlay remains, so
        // the user can try again.
        QVERIFY(screen->signBtn()->isEnabled());
        QVERIFY(!screen->signingOverlay()->isVisible());
        QVERIFY(!screen->animatedOverlay());
        QCOMPARE(screen->signBtnAlpha(), 1.0);
        // A fresh answer is queued and the button tapped again to show that signing in still works
        // after a failure.
        m_service.enqueueEnvelope("signIn", QJsonValue::Null);
        GuiFixture::tap(screen->signBtn());
        QVERIFY(m_service.waitForRequest("signIn"));
        QVERIFY(m_service.waitForRequest("signIn"));
    }

    // A non-empty pair means a screen is pushed while tab 0 stays selected. An empty pair means
    // the shell switches to the given tab (1, 2 or 3) instead.
    void navigation_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("tab");
        QTest::newRow("bar: me") << "NavMeClick" << "Mine/mine" << "" << 0;
        QTest::newRow("bar: more") << "NavMoreClick" << "More/more" << "更多" << 0;
        QTest::newRow("account") << "accountBtnClick" << "Mine/mine" << "" << 0;
        QTest::newRow("special sale") << "specialSaleBtnClick" << "Home/SuperSale" << "" << 0;
        QTest::newRow("gift packs") << "giftPacketBtnClick" << "Home/GiftPacket" << "" << 0;
        QTest::newRow("invest") << "investBtnClick" << "" << "" << 1;
        QTest::newRow("borrow") << "borrowBtnClick" << "" << "" << 2;
        QTest::newRow("points mall") << "pointMarketBtnClick" << "" << "" << 3;
    }

    void navigation()
    {
        QFETCH(QString, action);
        QFETCH(QString, pair);
        QFETCH(QString, title);
        QFETCH(int, tab);
        // Every request the opened screens make gets an empty envelope, so none of them waits for
        // an answer.
        m_service.setFallback([](const FakeService::Request &) { return FakeService::Answer::envelope(QJsonObject()); });
        KVTHomeController *screen = showHome(homeData(), 4);
        GuiFixture &f = *m_fixture;
        // The menu buttons are wired in order.
        static const QStringList menu{"accountBtnClick", "investBtnClick", "borrowBtnClick",
                                      "pointMarketBtnClick", "specialSaleBtnClick", "giftPacketBtnClick"};
        // An action's position in menu is its button index, e.g. borrowBtnClick is index 2. The
        // two bar actions use the left item and the first right item.
        if (menu.contains(action))
            GuiFixture::tap(screen->btnMenuCell()->buttons().at(menu.indexOf(action)));
        else if (action == "NavMeClick")
            GuiFixture::tap(screen->leftBarItem());
        else
            GuiFixture::tap(screen->rightBarItems().at(0));
        QCOMPARE(f.shell()->selectedIndex(), tab);
        if (pair.isEmpty()) {
            // A tab switch is confirmed by the tab's title taking its configured selected colour.
            QCOMPARE(f.shell()->tabBar()->titleColorOf(tab), KVTTabBarController::tabs().at(tab).selectedTitleColor);
            return;
        }
        Screen *opened = top(f);
        // The pushed screen must be the pair's screen, on the home's own navigation container,
        // with the tab bar hidden.
        QVERIFY2(isPair(opened, pair), qPrintable(opened->metaObject()->className()));
        QCOMPARE(opened->navigationController(), screen->navigationController());
        QVERIFY(f.shell()->isTabBarHidden());
        if (!title.isEmpty())
            QCOMPARE(opened->title(), title);
    }

    // A pull that starts on the carousel reloads the page and opens nothing.
    void pullFromTheCarouselReloads()
    {
        // One news item, so the pull's answer with two can be recognised.
        KVTHomeController *screen = showHome(homeData(3, 1), 1);
        GuiFixture &f = *m_fixture;
        // The request count is taken before the drag, so any increase proves the drag started a
        // reload.
        const qsizetype asked = m_service.requestsFor("homePages").size();
        m_service.enqueueEnvelope("homePages", homeData(3, 2));
        QWidget *carousel = screen->bannerCell();
        const QPoint from = carousel->rect().center();
        // A 120-pixel downward drag in 8 steps, starting at the carousel's centre.
        GuiFixture::drag(carousel, from, from + QPoint(0, 120), 8);
        QVERIFY(GuiFixture::waitFor([&] { return m_service.requestsFor("homePages").size() > asked; }));
        waitForAnswer(screen, 2);
        // The drag must not count as a tap on a picture: the home stays on top.
        QCOMPARE(top(f), static_cast<Screen *>(screen));
    }

    void tapsOpenPages()
    {
        KVTHomeController *screen = showHome(homeData(3, 4), 4);
        GuiFixture &f = *m_fixture;
        auto *nav = screen->navigationController();

        // A news row: its type as title and its url.
        QListView *list = screen->newsTableView();
        // At 667 high the news list may be below the fold, so it is scrolled into view and layout
        // is settled before the row's rectangle is read.
        screen->mainTableView()->ensureWidgetVisible(list);
        GuiFixture::settle();
        GuiFixture::tap(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
        QVERIFY(isPair(top(f), "Home/Web"));
        // A news row opens with its newsType as the title and its url as urlString.
        QCOMPARE(top(f)->title(), QString("类型2"));
        QCOMPARE(top(f)->property("urlString").toString(), QString("http://news/2"));
        QVERIFY(f.shell()->isTabBarHidden());
        // Back on the home: it asks again.
        nav->popToRootViewControllerAnimated(false);
        QVERIFY(m_service.waitForRequest("homePages"));

        // A member-service picture opens its link even with a product.
        screen->memberServiceCell()->didSelectItemAtIndex(0);
        QVERIFY(isPair(top(f), "Home/Web"));
        QCOMPARE(top(f)->title(), QString("客服"));
        QCOMPARE(top(f)->property("urlString").toString(), QString("http://member/0"));
        nav->popToRootViewControllerAnimated(false);
        QVERIFY(m_service.waitForRequest("homePages"));

        // The news header's more button: the centre with the home's types.
        GuiFixture::tap(screen->newsHeader()->MoreBtn());
        auto *centre = qobject_cast<KVTNewSCenterController *>(top(f));
        QVERIFY(centre);
        // The news centre receives the same type list the home parsed.
        QCOMPARE(centre->typeArray(), screen->newsTypeArray());
        QVERIFY(f.shell()->isTabBarHidden());
    }

    void memberRowScrollsSideways()
    {
        // Four member pictures at a width of 375 overflow the row, so it gets a horizontal scroll
        // range.
        QJsonObject data = homeData(1, 1);
        QJsonArray members;
        for (int i = 0; i < 4; ++i)
            members.append(link(QString("http://img/m%1.png").arg(i), "服务", "http://member/x", ""));
        data.insert("memberList", members);
        KVTHomeController *screen = showHome(data, 1);
        GuiFixture &f = *m_fixture;
        QListView *row = screen->memberServiceCell()->collectionV();
        GuiFixture::settle();
        QVERIFY(row->horizontalScrollBar()->maximum() > 0);
        // A vertical wheel step leaves the horizontal position at 0.
        GuiFixture::wheel(row->viewport(), -1);
        QCOMPARE(row->horizontalScrollBar()->value(), 0);
        // A 100-pixel leftward drag with a 2-pixel vertical wobble scrolls by exactly 100.
        GuiFixture::drag(row->viewport(), QPoint(300, 70), QPoint(200, 72), 5);
        QCOMPARE(row->horizontalScrollBar()->value(), 100);
        // A drag is no tap.
        QCOMPARE(top(f), static_cast<Screen *>(screen));
    }

    // A missing, null or empty product opens the web link. Any non-empty string, "0" included, or
    // a number opens the product page with that id as text, e.g. 1001 gives "1001".
    void carouselTapRule_data()
    {
        QTest::addColumn<QJsonValue>("productId");
        QTest::addColumn<QString>("opens");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "web";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "web";
        QTest::newRow("empty") << QJsonValue("") << "web";
        QTest::newRow("\"0\"") << QJsonValue("0") << "0";
        QTest::newRow("\"123\"") << QJsonValue("123") << "123";
        QTest::newRow("number 1001") << QJsonValue(1001) << "1001";
    }

    void carouselTapRule()
    {
        QFETCH(QJsonValue, productId);
        QFETCH(QString, opens);
        m_service.setFallback([](const FakeService::Request &) { return FakeService::Answer::envelope(QJsonObject()); });
        // No generated pictures; the roll is replaced by a single picture carrying the row's
        // product id.
        QJsonObject data = homeData(0, 1);
        data.insert("rollImageList", QJsonArray{link("http://img/x.png", "活动", "http://link/x", productId)});
        KVTHomeController *screen = showHome(data, 1);
        GuiFixture &f = *m_fixture;
        GuiFixture::tap(screen->bannerCell()->bannerView());
        if (opens == "web") {
            QVERIFY(isPair(top(f), "Home/Web"));
            QCOMPARE(top(f)->title(), QString("活动"));
            QCOMPARE(top(f)->property("urlString").toString(), QString("http://link/x"));
        } else {
            auto *product = qobject_cast<KVTGoodsDetailsViewController *>(top(f));
            QVERIFY(product);
            QCOMPARE(product->productModel().productid, opens);
        }
        // Both kinds of page hide the tab bar.
        QVERIFY(f.shell()->isTabBarHidden());
    }

    void tapOutsideTheListDoesNothing()
    {
        KVTHomeController *screen = showHome(homeData(2, 1), 1);
        GuiFixture &f = *m_fixture;
        // -1, 2 (one past the last of two pictures) and 99 are all out of range for the carousel.
        for (qint64 index : {qint64(-1), qint64(2), qint64(99)})
            screen->KVTBannerCellDidClicked(screen->bannerCell(), index);
        // Index 2 is past both member pictures, and news row 1 is past the single news item; none
        // of these calls may open a page.
        screen->MemberServiceCellDidSelectItemAtIndex(screen->memberServiceCell(), 2);
        screen->didSelectNewsRow(1);
        QCOMPARE(top(f), static_cast<Screen *>(screen));
    }

    void alwaysLinkForm()
    {
        // A local fixture, since no home answer is needed here.
        GuiFixture f;
        Screen *root = f.topScreen();
        // AlwaysLink opens the web link even though a product "123" is given.
        QVERIFY(LinkOpener::openPictureLink(root, "123", "https://link/a", "标题",
                                                LinkOpener::PictureLinkRule::AlwaysLink));
        QVERIFY(isPair(f.topScreen(), "Home/Web"));
        QCOMPARE(f.topScreen()->property("urlString").toString(), QString("https://link/a"));
        // Only web addresses open.
        root->navigationController()->popToRootViewControllerAnimated(false);
        QVERIFY(m_service.waitForRequest("homePages"));
        QVERIFY(m_service.waitForRequest("homePages"));
        QVERIFY(!LinkOpener::openPictureLink(root, "", "javascript:alert(1)", "x",
                                                 LinkOpener::PictureLinkRule::AlwaysLink));
        QCOMPARE(f.topScreen(), root);
    }

    // A height below 568 gives 1/229 whatever the width, as 736x414 shows. Otherwise the pairs are
    // 20/96 at 320x568; 28/195 at 375x667, 375x812 and 768x1024; and 40/270 at 414x736, 1024x736
    // and 736x1024.
    void signButtonOffsets_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::newRow("320x480") << QSize(320, 480) << 1 << 229;
        QTest::newRow("320x568") << QSize(320, 568) << 20 << 96;
        QTest::newRow("375x667") << QSize(375, 667) << 28 << 195;
        QTest::newRow("414x736") << QSize(414, 736) << 40 << 270;
        QTest::newRow("736x414") << QSize(736, 414) << 1 << 229; // height below 568 comes first
        QTest::newRow("1024x736") << QSize(1024, 736) << 40 << 270;
        QTest::newRow("736x1024") << QSize(736, 1024) << 40 << 270;
        QTest::newRow("768x1024") << QSize(768, 1024) << 28 << 195;
        QTest::newRow("375x812") << QSize(375, 812) << 28 << 195;
    }

    void signButtonOffsets()
    {
        QFETCH(QSize, screen);
        QFETCH(int, right);
        QFETCH(int, bottom);
        // A pure function of the size; no shell is built.
        const auto offsets = KVTHomeController::signButtonOffsets(screen);
        QCOMPARE(offsets.right, right);
        QCOMPARE(offsets.bottom, bottom);
    }

    void signButtonClearOfTheMenu_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320x480") << QSize(320, 480);
        QTest::newRow("320x568") << QSize(320, 568);
        QTest::newRow("375x667") << QSize(375, 667);
        QTest::newRow("414x736") << QSize(414, 736);
    }

    // Placed from the screen's edges, and over no menu button or label
    // while the page is at its top.
    void signButtonClearOfTheMenu()
    {
        // Set before the fixture is built, so the window takes this size.
        QFETCH(QSize, screen);
        MainScreen::setSize(screen);
        m_service.enqueueEnvelope("homePages", homeData(3, 1, "0"));
        GuiFixture f;
        KVTHomeController *home = openHome(f);
        waitForAnswer(home, 1);
        QVERIFY(home->signBtn()->isVisible());
        GuiFixture::settle();
        QWidget *window = f.window();
        QCOMPARE(window->size(), screen);
        const QRect sign(home->signBtn()->mapTo(window, QPoint()), home->signBtn()->size());
        const auto offsets = KVTHomeController::signButtonOffsets(screen);
        // QRect::right() is left + width - 1, hence the -1. For example, at 375 wide with offset
        // 28 the button's right() is 346.
        QCOMPARE(window->width() - sign.right() - 1, offsets.right);
        QCOMPARE(window->height() - sign.bottom() - 1, offsets.bottom);
        // With the page at its top, the sign button must overlap no menu button; the title checks
        // are done on the same pass.
        for (ImageButton *button : home->btnMenuCell()->buttons()) {
            auto *title = button->findChild<QLabel *>("menuTitle");
            const QRect buttonRect(button->mapTo(window, QPoint()), button->size());
            const QRect titleRect(title->mapTo(window, QPoint()), title->size());
            QVERIFY2(!sign.intersects(buttonRect), qPrintable(title->text()));
            // The title stands whole inside its button.
            QVERIFY2(buttonRect.contains(titleRect), qPrintable(title->text()));
        }
    }

    // Rows 0 to 2 show a mark and put the title at 43. From row 3 on there is no mark and the
    // title starts at 10.
    void newsRowLook_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<int>("margin");
        QTest::newRow("0") << 0 << true << 43;
        QTest::newRow("1") << 1 << true << 43;
        QTest::newRow("2") << 2 << true << 43;
        QTest::newRow("3") << 3 << false << 10;
        QTest::newRow("9") << 9 << false << 10;
    }

    void newsRowLook()
    {
        QFETCH(int, row);
        QFETCH(bool, mark);
        QFETCH(int, margin);
        const auto look = KVTNewsCell::lookFor(row);
        QCOMPARE(look.showsMark, mark);
        QCOMPARE(look.titleLeft, margin);
        const QRect rect(0, 0, 375, KVTNewsCell::kRowHeight);
        // The cell's title rectangle starts at the look's margin.
        QCOMPARE(KVTNewsDetialXibCell::titleRect(rect, look.titleLeft).left(), margin);
        if (mark)
            QVERIFY(KVTNewsDetialXibCell::markRect(rect).right() < margin);
    }
};

// Creates the application and runs every slot in order. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestHome)
#include "tst_home.moc"
