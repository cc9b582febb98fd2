/*
 * Tests the member's points: the total-text formatter, the points page and how often it asks, the
 * rules document, the page's links, the filtered and paged ledger, and the activity list with its
 * empty and failing states. Each test opens its screen from the Mine board in a fresh GuiFixture,
 * answers it through FakeService, and checks the request keys, the widgets and which screen ends
 * up on top. init resets the service and the uid u1 before each test. Tests that install a
 * fallback remove it again; the picture test does so through a scope guard.
 */
#include "app/KVTTabBarController.h"
#include "CalibrationPicture.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "member/points/KVTActivityListController.h"
#include "member/points/KVTGradesDetailController.h"
#include "member/points/KVTMineGradesViewController.h"
#include "platform/AppWindow.h"
#include "platform/MainScreen.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PlaceholderScreen.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"
#include "ui/KVTContractController.h"

#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QFrame>
#include <QPushButton>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTest>

namespace {
// count entries; every third (from the first) income, every fifth spending,
// the rest of another kind.
QJsonArray ledger(int count, int from = 0)
{
    QJsonArray list;
    for (int i = from; i < from + count; ++i) {
        // The conditions are tried in order, so a number divisible by both 3 and 5 counts as
        // income. In ledger(50) that gives 17 income, 6 spending and 4 deductions (7, 14, 28, 49),
        // leaving 23 of another kind.
        const QString kind = i % 3 == 0 ? "收入" : i % 5 == 0 ? "支出" : i % 7 == 0 ? "扣减" : "其他";
        list.append(QJsonObject{{"lx", kind}, {"point", QString::number(i)}, {"pointremark", "签到"},
                                {"acountdate", "2016-05-01"}});
    }
    return list;
}

int countOf(const QJsonArray &list, const QString &kind)
{
    int n = 0;
    for (const QJsonValue &v : list)
        n += v.toObject().value("lx").toString() == kind;
    return n;
}

template<class T>
T *push(GuiFixture &f, const QString &identifier)
{
    return f.pushPage<T>("Mine", identifier, true);
}
} // namespace

class TestPoints : public QObject
{
    Q_OBJECT

    FakeService m_service;

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        KVTUserModel::sharedUserModel()->setUid("u1");
        // Web pages open as a stand-in: the engine is not needed here.
        Storyboard::registerScreen("Home", "Web", [] { return new PlaceholderScreen("Home", "Web"); });
    }
    void init()
    {
        m_service.reset();
        KVTUserModel::sharedUserModel()->setUid("u1");
    }

    void totalText_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // Grouping follows the given locale, even C. A fraction is cut, not rounded, so 58000.9
        // gives 58,000, and text that is not a number shows 0.
        QTest::newRow("C locale still groups") << "58000" << "C" << "58,000";
        QTest::newRow("english") << "1234567" << "en_US" << "1,234,567";
        QTest::newRow("german") << "58000" << "de_DE" << "58.000";
        QTest::newRow("three digits") << "580" << "C" << "580";
        QTest::newRow("fraction cut") << "58000.9" << "C" << "58,000";
        QTest::newRow("word") << "abc" << "C" << "0";
    }

    void totalText()
    {
        QFETCH(QString, total);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(KVTMineGradesViewController::totalText(total, QLocale(locale)), text);
    }

    void pointsPageAsksOnEveryAppearance_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("member") << "u1" << QStringList{"access_token", "userId", "phoneModel"};
        // A user id missing altogether cuts the list at its first value.
        QTest::newRow("no user id") << QString() << QStringList{"access_token"};
    }

    void pointsPageAsksOnEveryAppearance()
    {
        QFETCH(QString, uid);
        QFETCH(QStringList, keys);
        KVTUserModel::sharedUserModel()->setUid(uid);
        // The total arrives as a JSON number here, and the label is compared with totalText in the
        // default locale.
        m_service.enqueueEnvelope("getTotalntegral", QJsonObject{{"totalIntegral", 58000}, {"activityPic", ""}});
        GuiFixture f;
        auto *page = push<KVTMineGradesViewController>(f, "grades");
        const auto request = m_service.waitForRequest("getTotalntegral");
        QVERIFY(request);
        QCOMPARE(request->keys(), keys);
        // The label shows "--" until the answer is applied.
        QVERIFY(GuiFixture::waitFor([&] { return page->totalGradesLabel()->text() != "--"; }));
        QCOMPARE(page->totalGradesLabel()->text(), KVTMineGradesViewController::totalText("58000", QLocale()));

        // Refused: the label stays, the message shows.
        m_service.enqueue("getTotalntegral", FakeService::Answer::envelope(QJsonValue(), 3, "稍后再试"));
        // Pushing any screen and popping it back makes the page appear again, and that must send a
        // new request.
        page->navigationController()->pushViewController(Storyboard::instantiate("Nowhere", "x"));
        page->navigationController()->popViewControllerAnimated(true);
        QVERIFY(m_service.waitForRequest("getTotalntegral"));
        // The refusal is an envelope with code 3 and a message. The message goes to a toast, and
        // the old total stays.
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(page->view()) == "稍后再试"; }));
        QCOMPARE(page->totalGradesLabel()->text(), KVTMineGradesViewController::totalText("58000", QLocale()));
    }

    void rulesOpenTheDocumentOnce()
    {
        m_service.enqueueEnvelope("getTotalntegral", QJsonObject{{"totalIntegral", "1"}});
        GuiFixture f;
        auto *page = push<KVTMineGradesViewController>(f, "grades");
        QVERIFY(m_service.waitForRequest("getTotalntegral"));
        // The rule answer is held back 200 ms, so both taps below fall while it is pending.
        m_service.enqueue("integralRule", FakeService::Answer::envelope(
                                              QJsonObject{{"pact_title", "积分规则"}, {"pact_cont", "<p>规则</p>"}})
                                              .after(200));
        page->gradesRuleBtnClick();
        page->gradesRuleBtnClick();
        const auto rule = m_service.waitForRequest("integralRule");
        QVERIFY(rule);
        QCOMPARE(rule->keys(), QStringList{"access_token"});
        QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTContractController *>(f.topScreen()); }));
        auto *document = qobject_cast<KVTContractController *>(f.topScreen());
        QCOMPARE(document->title(), QString("积分规则"));
        QCOMPARE(document->content(), QString("<p>规则</p>"));
        QVERIFY(document->hidesBottomBarWhenPushed());
        // The second tap sent nothing and opened nothing: one request and one document.
        QCOMPARE(m_service.requestCount("integralRule"), 1);
    }

    void pointsPageLinks()
    {
        // Every request gets an empty array, which is enough for each linked screen to load.
        m_service.setFallback([](const FakeService::Request &) { return FakeService::Answer::envelope(QJsonArray()); });
        GuiFixture f;
        auto *page = push<KVTMineGradesViewController>(f, "grades");
        QVERIFY(m_service.waitForRequest("getTotalntegral"));
        page->gradesDetail();
        QVERIFY(qobject_cast<KVTGradesDetailController *>(f.topScreen()));
        QVERIFY(m_service.waitForRequest("getlntegralRecord"));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        // Row 0 opens nothing; row 1 opens the activity list.
        page->didSelectRow(0);
        QCOMPARE(f.topScreen(), page);
        page->didSelectRow(1);
        QVERIFY(qobject_cast<KVTActivityListController *>(f.topScreen()));
        QVERIFY(f.topScreen()->hidesBottomBarWhenPushed());
        QVERIFY(m_service.waitForRequest("pointActivityPage"));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        // convertGoods switches the tab bar to index 3.
        page->convertGoods();
        auto *shell = qobject_cast<KVTTabBarController *>(f.window()->rootViewController());
        QVERIFY(shell);
        QCOMPARE(shell->selectedIndex(), 3);
        m_service.setFallback({});
    }

    void ledgerFilters()
    {
        const QJsonArray page1 = ledger(50);
        m_service.enqueueEnvelope("getlntegralRecord", page1);
        GuiFixture f;
        auto *screen = push<KVTGradesDetailController>(f, "gradesDetail");
        const auto first = m_service.waitForRequest("getlntegralRecord");
        // The first page is page 1 with size 50. Filtering never asks again, so requestCount stays
        // 1 below.
        QCOMPARE(first->keys(), QStringList({"access_token", "userId", "pageIndex", "pageSize"}));
        QCOMPARE(first->value("pageIndex"), QString("1"));
        QCOMPARE(first->value("pageSize"), QString("50"));
        QVERIFY(GuiFixture::waitFor([&] { return screen->totalDataArray()->rowCount() == 50; }));
        QCOMPARE(screen->shownRows()->rowCount(), 50);
        // The mark lies under the chosen filter only, from the first appearance on.
        const auto lineUnder = [&](int mark) {
            const QRect line = screen->pinkLine()->geometry();
            const QRect button = screen->filterButton(mark)->geometry();
            return line.width() > 0 && button.left() <= line.left() && line.right() <= button.right();
        };
        QVERIFY(GuiFixture::waitFor([&] { return lineUnder(0); }));
        // Tags 2000, 2001 and 2003 choose marks 0 (all), 1 (income) and 3 (deductions).
        screen->gradesBtnClick(2003);
        QVERIFY(GuiFixture::waitFor([&] { return lineUnder(3); }));
        screen->gradesBtnClick(2000);

        screen->gradesBtnClick(2001);
        QCOMPARE(screen->mark(), 1);
        QVERIFY(screen->filterButton(1)->isChecked());
        QVERIFY(!screen->filterButton(0)->isChecked());
        // 17 of the 50 rows are income; after the next tap, 4 are deductions.
        QCOMPARE(screen->shownRows()->rowCount(), countOf(page1, "收入"));
        screen->gradesBtnClick(2003);
        QCOMPARE(screen->shownRows()->rowCount(), countOf(page1, "扣减"));
        // Another kind is listed only under all.
        screen->gradesBtnClick(2000);
        QCOMPARE(screen->shownRows()->rowCount(), 50);
        QCOMPARE(m_service.requestCount("getlntegralRecord"), 1);

        // A failed next page asks the same page again; the filter survives paging.
        screen->gradesBtnClick(2001);
        // Page 2 fails. Once the list is no longer busy, the next footer load asks for page 2
        // again instead of moving on.
        m_service.enqueue("getlntegralRecord", FakeService::Answer::raw("x", "application/json", 500));
        screen->getFooterGradesDetailData();
        QCOMPARE(m_service.waitForRequest("getlntegralRecord")->value("pageIndex"), QString("2"));
        QVERIFY(GuiFixture::waitFor([&] { return !screen->list()->isBusy(); }));
        const QJsonArray page2 = ledger(10, 50);
        // ledger(10, 50) holds 51, 54 and 57 as income, so the income filter now shows 17 + 3 = 20
        // of 60 rows.
        m_service.enqueueEnvelope("getlntegralRecord", page2);
        screen->getFooterGradesDetailData();
        QCOMPARE(m_service.waitForRequest("getlntegralRecord")->value("pageIndex"), QString("2"));
        QVERIFY(GuiFixture::waitFor([&] { return screen->totalDataArray()->rowCount() == 60; }));
        QCOMPARE(screen->mark(), 1);
        QCOMPARE(screen->shownRows()->rowCount(), countOf(page1, "收入") + countOf(page2, "收入"));

        // Pull-down replaces with page 1.
        m_service.enqueueEnvelope("getlntegralRecord", ledger(4));
        // Pull-down replaces the rows with page 1, leaving 4 rows, not 64.
        screen->getHeaderGradesDetaiData();
        QVERIFY(GuiFixture::waitFor([&] { return screen->totalDataArray()->rowCount() == 4; }));

        // Coming back: all again, page 1.
        m_service.enqueueEnvelope("getlntegralRecord", ledger(5));
        screen->navigationController()->pushViewController(Storyboard::instantiate("Nowhere", "x"));
        screen->navigationController()->popViewControllerAnimated(true);
        // Appearing again resets the filter to all at once; page 1 then replaces the rows once it
        // arrives.
        QCOMPARE(screen->mark(), 0);
        QVERIFY(screen->filterButton(0)->isChecked());
        QVERIFY(GuiFixture::waitFor([&] { return screen->totalDataArray()->rowCount() == 5; }));
        QCOMPARE(screen->shownRows()->rowCount(), 5);
    }

    void activities()
    {
        const QJsonArray pictures{QJsonObject{{"imageUrl", ""}, {"title", "签到有礼"}, {"linkUrl", "http://127.0.0.1/a.html"},
                                              {"tProductId", "1001"}},
                                  QJsonObject{{"imageUrl", ""}, {"title", "抽奖"}, {"linkUrl", "http://127.0.0.1/b.html"}}};
        m_service.enqueueEnvelope("pointActivityPage", QJsonObject{{"rollImageList", pictures}});
        GuiFixture f;
        auto *list = push<KVTActivityListController>(f, "activityList");
        const auto request = m_service.waitForRequest("pointActivityPage");
        // The activity request carries no userId.
        QCOMPARE(request->keys(), QStringList({"access_token", "phoneModel"}));
        QVERIFY(GuiFixture::waitFor([&] { return list->dataArray()->rowCount() == 2; }));
        QVERIFY(!list->noActivityView()->isVisible());

        // The product of a picture plays no part: its page opens.
        list->didSelectActivity(0);
        Screen *web = f.topScreen();
        QVERIFY(web != list);
        QCOMPARE(web->title(), QString("签到有礼"));
        QCOMPARE(web->property("urlString").toString(), QString("http://127.0.0.1/a.html"));
        QVERIFY(web->hidesBottomBarWhenPushed());
    }

    void activitiesEmptyAndFailing()
    {
        m_service.enqueueEnvelope("pointActivityPage", QJsonObject{{"rollImageList", QJsonArray()}});
        GuiFixture f;
        auto *list = push<KVTActivityListController>(f, "activityList");
        QVERIFY(GuiFixture::waitFor([&] { return list->noActivityView()->isVisible(); }));

        // A transport failure is silent.
        m_service.enqueue("pointActivityPage", FakeService::Answer::raw("x", "application/json", 500));
        // The overlay must go away. settle gives any toast time to be posted before the count is
        // read.
        list->getActiivityListData();
        QVERIFY(m_service.waitForRequest("pointActivityPage"));
        QVERIFY(GuiFixture::waitFor([&] { return !list->progressOverlay(); }));
        GuiFixture::settle();
        QCOMPARE(Toast::pendingCount(list->view()), 0);

        // Picture, text and button one below the other, the button whole.
        EmptyView *empty = list->noActivityView();
        auto *toMall = empty->findChild<QPushButton *>("noActivityBtn");
        // Strict comparisons: the picture's bottom lies above the text's top, and the text's
        // bottom above the button's top.
        QVERIFY(empty->pictureRect().bottom() < empty->textRect().top());
        QVERIFY(empty->textRect().bottom() < toMall->geometry().top());
        QVERIFY(empty->rect().contains(toMall->geometry()));
        // The empty view's button also sends the member to tab 3.
        GuiFixture::tap(toMall);
        auto *shell = qobject_cast<KVTTabBarController *>(f.window()->rootViewController());
        QVERIFY(shell);
        QCOMPARE(shell->selectedIndex(), 3);
    }

    // The activity picture keeps its proportions on every phone: a circle
    // in it stays round.
    void activityPictureStaysRound_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320") << QSize(320, 568);
        QTest::newRow("375") << QSize(375, 667);
        QTest::newRow("414") << QSize(414, 736);
    }

    void activityPictureStaysRound()
    {
        QFETCH(QSize, screen);
        const QSize before = MainScreen::size();
        MainScreen::setSize(screen);
        // Only the picture path is served here; the total comes from the queued envelope.
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path == "pic/activity.png")
                return FakeService::Answer::png(CalibrationPicture::make(QSize(750, 290)));
            return std::nullopt;
        });
        // The guard restores the fallback and the screen size even when a QVERIFY returns early.
        auto restore = qScopeGuard([&] {
            m_service.setFallback({});
            MainScreen::setSize(before);
        });
        m_service.enqueueEnvelope("getTotalntegral", QJsonObject{{"totalIntegral", "10"},
                                                                  {"activityPic", m_service.urlForPath("pic/activity.png")}});
        GuiFixture f;
        auto *page = push<KVTMineGradesViewController>(f, "grades");
        QLabel *picture = page->activityImage();
        // Waits until the grabbed label shows the calibration picture before measuring.
        QVERIFY(GuiFixture::waitFor([&] { return CalibrationPicture::shows(picture->grab().toImage(), picture->rect()); }));
        GuiFixture::settle();
        // disc gives the circle's bounding box in the grab. isRound judges it, and a failure
        // prints its width and height.
        const QRect disc = CalibrationPicture::disc(picture->grab().toImage(), picture->rect());
        QVERIFY2(CalibrationPicture::isRound(disc), qPrintable(QStringLiteral("%1 x %2").arg(disc.width()).arg(disc.height())));
    }
};

// QTEST_MAIN supplies main for this test class.
QTEST_MAIN(TestPoints)
#include "tst_points.moc"
