/*
 * Drives the member home and the news centre against a FakeService whose fallback serves images,
 * the home data, the news list and sign-in, then writes screenshots through PhoneShots and checks
 * the layout. initTestCase must run first, because it points the service base at the fake and sets
 * a uid before any GuiFixture is built. The home slot then follows one path on a single navigation
 * stack: the home is loaded, the sign-in overlay is shown and dismissed, and the news centre is
 * pushed.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "app/KVTTabBarController.h"
#include "content/news/KVTNewSCenterController.h"
#include "content/news/KVTNewsTableViewController.h"
#include "member/home/KVTBtnMenuCell.h"
#include "member/home/KVTHomeController.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/KVTUserModel.h"

#include <QImage>
#include <QJsonArray>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The home, its sign-in overlay and the news centre as a member sees them,
// written under KVT_SCREENSHOT_DIR.
class TestHomeScreenshots : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Builds one picture entry. The product id is a JSON value, so a caller can send a string, an
    // empty string or null.
    QJsonObject picture(const QString &name, const QString &title, const QJsonValue &productId)
    {
        return {{"imageUrl", m_service.urlForPath("img/" + name)}, {"title", title},
                {"linkUrl", "http://example.invalid/" + name}, {"isLink", "1"}, {"tProductId", productId}};
    }

    QJsonObject news(int n)
    {
        // The small image is picked by n % 3, so consecutive items cycle through img/n0, n1 and n2
        // and so through the three fallback colours.
        return {{"newId", QString::number(n)},
                {"title", QString("会员积分第%1期活动开启").arg(n)},
                {"resume", "活动期间每日签到可获得额外积分，积分商城精选好物持续上新，数量有限先到先得。"},
                {"newsType", "平台公告"},
                {"smaImageUrl", m_service.urlForPath(QString("img/n%1").arg(n % 3))},
                {"url", "http://example.invalid/news"},
                {"createTime", "2026-12-01"}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!GuiFixture::screenshotDir().isEmpty());
        m_service.useAsServiceBase();
        KVTUserModel::sharedUserModel()->setUid("u1");
        const QList<QColor> colours{QColor(245, 93, 118), QColor(74, 144, 226), QColor(80, 200, 120)};
        m_service.setFallback([this, colours](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path.startsWith("img/")) {
                // The last character of the path picks the colour: img/b1 gives 1 and img/m2 gives
                // 2. digitValue returns -1 for a non-digit, and qMax turns that into colour 0.
                const int k = request.path.back().digitValue();
                return FakeService::Answer::png(colours.value(qMax(0, k) % 3), QSize(300, 200));
            }
            if (request.path == "homePages") {
                QJsonArray list;
                for (int n = 1; n <= 6; ++n)
                    list.append(news(n));
                QJsonArray types;
                for (const char *name : {"平台公告", "行业资讯", "媒体报道", "理财知识", "活动专区", "会员动态"})
                    types.append(QJsonObject{{"typeValue", QString::number(types.size() + 1)}, {"newsType", name}});
                return FakeService::Answer::envelope(QJsonObject{
                    {"rollImageList", QJsonArray{picture("b0", "活动", "1001"), picture("b1", "会员日", QJsonValue::Null)}},
                    {"memberList", QJsonArray{picture("m1", "客服", ""), picture("m2", "礼遇", ""), picture("m0", "通道", "")}},
                    {"newsList", list},
                    {"newTypeList", types},
                    {"isSign", "0"}});
            }
            if (request.path == "newsList") {
                QJsonArray page;
                for (int n = 1; n <= 8; ++n)
                    page.append(news(n));
                return FakeService::Answer::envelope(page);
            }
            if (request.path == "signIn")
                return FakeService::Answer::envelope(QJsonValue::Null);
            // This fallback gives no answer for any other path.
            return std::nullopt;
        });
    }

    void home()
    {
        GuiFixture f;
        auto *nav = qobject_cast<NavigationContainer *>(f.shell()->viewControllers().at(0));
        auto *screen = qobject_cast<KVTHomeController *>(nav->topViewController());
        QVERIFY(GuiFixture::waitFor([&] { return screen->newsArray().size() == 6; }));
        // Spins the event loop for 300 ms with a predicate that never holds, which gives the
        // pictures time to arrive.
        GuiFixture::waitForInEventLoop([] { return false; }, 300); // the pictures
        PhoneShots::shoot(f.window(), "home");
        PhoneShots::check(f.window());
        QCOMPARE(screen->newsTableView()->model()->rowCount(), 6);
        // The sign-in button floats clear of the menu.
        QVERIFY(screen->signBtn()->isVisible());
        // Both rectangles are mapped into window coordinates, so buttons that sit in different
        // parents can be compared.
        const QRect sign(screen->signBtn()->mapTo(f.window(), QPoint()), screen->signBtn()->size());
        for (ImageButton *button : screen->btnMenuCell()->buttons())
            QVERIFY(!sign.intersects(QRect(button->mapTo(f.window(), QPoint()), button->size())));

        screen->signBtnClick();
        QVERIFY(GuiFixture::waitFor([&] { return screen->animatedOverlay() != nullptr; }));
        PhoneShots::shoot(f.window(), "home-sign-in");
        QPointer<ProgressOverlay> overlay = screen->animatedOverlay();
        // Firing the overlay's own timer at once ends it without waiting. The QPointer turns null
        // when the overlay is deleted.
        overlay->findChild<QTimer *>("signOverlayTimer")->start(0);
        QVERIFY(GuiFixture::waitFor([&] { return overlay.isNull(); }));

        // The centre takes its type tabs from the types the home parsed. Its first list loads the
        // eight-item newsList answer.
        auto *centre = qobject_cast<KVTNewSCenterController *>(Storyboard::instantiate("NewsCenter", "NewSCenter"));
        centre->setTypeArray(screen->newsTypeArray());
        nav->pushViewController(centre, false);
        QVERIFY(GuiFixture::waitFor([&] { return centre->newsLists().at(0)->dataSource()->rowCount() == 8; }));
        GuiFixture::waitForInEventLoop([] { return false; }, 300);
        PhoneShots::shoot(f.window(), "news-centre");
        PhoneShots::check(f.window());
        QVERIFY(centre->newsLists().at(0)->tableView()->isVisible());
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestHomeScreenshots)
#include "tst_homescreenshots.moc"
