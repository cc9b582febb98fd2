/*
 * Captures each content screen as a member sees it. For every state, PhoneShots::shoot writes the
 * image and PhoneShots::check runs right after it. Each test queues its own service answers before
 * building a GuiFixture and pushing screens through it. The fallback installed in initTestCase
 * answers any image path that was not queued, so pictures referenced by those answers still load.
 * Some tests also compare layout or model values between shots.
 */
#include "content/help/KVTDetialQAController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "content/help/KVTFeedBackController.h"
#include "content/help/KVThelpCenterController.h"
#include "content/invite/KVTinviteFriendsController.h"
#include "content/messages/KVTMessageDetailViewController.h"
#include "content/messages/KVTMessageTableViewController.h"
#include "content/messages/KVTMineNewsController.h"
#include "content/more/KVTMoreViewController.h"
#include "content/news/KVTNewsButton.h"
#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/RowListModel.h"
#include "platform/ShareClient.h"
#include "platform/Storyboard.h"
#include "service/KVTUserModel.h"

#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

// The content screens as a member sees them, written as PNG files under
// KVT_SCREENSHOT_DIR.
class TestContentScreenshots : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Wraps pushPage so every screen in these tests is pushed with the same third argument.
    Screen *push(GuiFixture &f, const QString &storyboard, const QString &identifier)
    {
        return f.pushPage(storyboard, identifier, false);
    }

    // The id is put into the title, so a row read back later can be identified by its title text.
    static QJsonObject message(int id, const QString &status, const QString &sendtime)
    {
        return {{"message_id", QString::number(id)},
                {"title", QString("兑换成功通知（%1）").arg(id)},
                {"content", "您兑换的商品已下单成功，我们会尽快为您发货，请留意物流信息。"},
                {"status", status},
                {"sendtime", sendtime},
                {"remark", "积分商城"}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fails at the start when no screenshot directory is configured, rather than running every
        // test without writing anything.
        QVERIFY(!GuiFixture::screenshotDir().isEmpty());
        m_service.useAsServiceBase();
        // "qr.png" is tested before the general ".png" case because it also ends in ".png". For it
        // the fallback draws a black dot every 16 px on every 8th row, shifting odd rows by 8 px:
        // row 0 gets x=0,16,…, row 8 gets x=8,24,…. Any other PNG gets a flat 60×60 orange square.
        // Non-image paths are declined.
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path.endsWith("qr.png")) {
                QImage image(120, 120, QImage::Format_RGB32);
                image.fill(Qt::white);
                for (int y = 0; y < 120; y += 8)
                    for (int x = (y / 8) % 2 * 8; x < 120; x += 16)
                        image.setPixelColor(x, y, Qt::black);
                return FakeService::Answer::png(image);
            }
            if (request.path.endsWith(".png"))
                return FakeService::Answer::png(QColor(255, 120, 47), QSize(60, 60));
            return std::nullopt;
        });
        KVTUserModel::sharedUserModel()->setUid("u1");
    }

    void moreAndAbout()
    {
        GuiFixture f;
        auto *more = static_cast<KVTMoreViewController *>(push(f, "More", "more"));
        PhoneShots::shoot(f.window(), "more");
        PhoneShots::check(f.window());
        // The hotline alert is removed before About is pushed so it does not appear in that shot.
        more->addAlertView();
        PhoneShots::shoot(f.window(), "more-hotline");
        PhoneShots::check(f.window());
        more->remove();
        push(f, "More", "aboutus");
        PhoneShots::shoot(f.window(), "about");
        PhoneShots::check(f.window());
    }

    void helpAndFeedback()
    {
        QJsonArray questions;
        for (const char *title : {"如何获得积分？", "积分可以兑换什么？", "兑换的商品多久发货？", "忘记登录密码怎么办？"})
            questions.append(QJsonObject{{"title", title}, {"content", "登录、每日签到、投资理财和参与积分活动都可以获得积分。"}});
        m_service.enqueueEnvelope("helpPages", questions);
        GuiFixture f;
        auto *help = static_cast<KVThelpCenterController *>(push(f, "More", "help"));
        // Waits for all four queued questions to become rows before the first shot.
        QVERIFY(GuiFixture::waitFor([&] { return help->rows()->rowCount() == 4; }));
        PhoneShots::shoot(f.window(), "help");
        PhoneShots::check(f.window());
        help->didSelectRow(0);
        PhoneShots::shoot(f.window(), "help-question");
        PhoneShots::check(f.window());
        push(f, "More", "feedback");
        PhoneShots::shoot(f.window(), "feedback");
        PhoneShots::check(f.window());
    }

    void invitation()
    {
        // The image URLs point back at the fake service, so the fallback serves the QR pattern and
        // the orange share picture.
        m_service.enqueueEnvelope(
            "invitationPages",
            QJsonObject{{"qrcodeddr", m_service.urlForPath("qr.png")},
                        {"shareaddr", QJsonObject{{"title", "邀请您加入"}, {"picAddr", m_service.urlForPath("share.png")},
                                                  {"linkUrl", "http://127.0.0.1/i?c=1"},
                                                  {"detial", "我在用会员积分APP，签到、投资都能攒积分，快来和我一起吧！"}}},
                        {"friendlist", QJsonArray{QJsonObject{{"name", "王小明"}, {"mobile", "138****1234"},
                                                              {"date", "2016-05-02"}, {"time", "10:21"}}}}});
        GuiFixture f;
        auto *invite = static_cast<KVTinviteFriendsController *>(push(f, "More", "invite"));
        QVERIFY(GuiFixture::waitFor([&] { return !invite->shareImage().isNull(); }));
        // Unlike the share image, the result of this wait is not verified, so the shots go ahead
        // even if the QR pixmap never arrives.
        GuiFixture::waitFor([&] { return !invite->qrcodeddrImage()->pixmap().isNull(); });
        PhoneShots::shoot(f.window(), "invite");
        PhoneShots::check(f.window());
        invite->shareBtn();
        PhoneShots::shoot(f.window(), "invite-share");
        PhoneShots::check(f.window());
    }

    void messages()
    {
        // Dates are taken from the current day so the list shows both a today entry and one 20
        // days older. Message 4 has no send time, and the statuses alternate between "0" and "1".
        const QDateTime now = QDateTime::currentDateTime();
        const QString today = now.toString("yyyy-MM-dd  09:05:00");
        const QString older = now.addDays(-20).toString("yyyy-MM-dd  18:30:00");
        m_service.enqueueEnvelope("readALLMes", QJsonObject{{"msgList", QJsonArray{message(1, "0", today),
                                                                                   message(2, "1", today),
                                                                                   message(3, "0", older),
                                                                                   message(4, "1", "")}}});
        GuiFixture f;
        auto *page = static_cast<KVTMineNewsController *>(push(f, "PointMarket", "news"));
        KVTMessageTableViewController *list = page->lists().at(0);
        QVERIFY(GuiFixture::waitFor([&] { return list->listArray()->rowCount() == 4; }));
        PhoneShots::shoot(f.window(), "messages");
        PhoneShots::check(f.window());
        QVERIFY(!list->emptyView()->isVisible());
        // The tabs: "全部" narrow at 31, the others 80 wide, 90 apart; idle
        // titles in the page's grey.
        const QList<QRect> tabs{{31, 0, 40, 0}, {102, 0, 80, 0}, {192, 0, 80, 0}, {282, 0, 80, 0}};
        const QList<SyncedTitleButton *> buttons = page->headScrollView()->buttons();
        QCOMPARE(buttons.size(), tabs.size());
        // Only x and width are compared; the rect's y and height are unused. For example, the
        // second tab sits at 102 and the next at 192, 90 further on. The first tab is skipped in
        // the colour check.
        for (int i = 0; i < tabs.size(); ++i) {
            QCOMPARE(buttons.at(i)->x(), tabs.at(i).x());
            QCOMPARE(buttons.at(i)->width(), tabs.at(i).width());
            if (i > 0)
                QCOMPARE(static_cast<KVTNewsButton *>(buttons.at(i))->titleColor(), QColor(53, 53, 53));
        }
        // Switches to manage mode and selects row 0 for the shot, then leaves it before pushing
        // the detail screen.
        page->administrationMessage();
        list->didSelectRow(0);
        PhoneShots::shoot(f.window(), "messages-manage");
        PhoneShots::check(f.window());
        page->cancelDetail();
        auto *detail = static_cast<KVTMessageDetailViewController *>(push(f, "PointMarket", "messageDetail"));
        // Row 2 holds message 3, the older one; the title comparison below confirms which row was
        // shown.
        detail->setMessageModel(list->listArray()->rowAs<KVTMyMessageModel>(2));
        PhoneShots::shoot(f.window(), "messages-detail");
        PhoneShots::check(f.window());
        QCOMPARE(detail->messageModel().title, QString("兑换成功通知（3）"));
    }
};

QTEST_MAIN(TestContentScreenshots)
#include "tst_screenshots.moc"
