/*
 * Qt Test suite that drives the invite-friends page against a FakeService that answers
 * "invitationPages" and serves a red PNG for any path ending in ".png". Each test pushes the page
 * in a GuiFixture, then checks the friend rows, the QR code address, the share content, the
 * progress overlay, and how the shared ShareClient offers targets and builds per-target content.
 * UrlOpener is replaced once by a handler that records every URL and returns m_openerTakes, so
 * mailto and sms links can be inspected and their opening made to succeed or fail. init gives
 * every test a fresh ShareClient registered as shared, and cleanup unregisters it before
 * destroying it.
 */
#include "content/invite/KVTinviteFriendsController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/AppWindow.h"
#include "platform/NavigationContainer.h"
#include "platform/ProgressOverlay.h"
#include "platform/RowListModel.h"
#include "platform/ShareClient.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "platform/UrlOpener.h"
#include "service/KVTUserModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using Targets = QList<ShareClient::Target>;

class TestInvite : public QObject
{
    Q_OBJECT

    FakeService m_service;
    // Recreated in init and registered with ShareClient::setShared; cleanup clears the
    // registration before reset, so the shared pointer never refers to a destroyed client.
    std::unique_ptr<ShareClient> m_share;
    // Every URL passed to UrlOpener during the current test, in call order; emptied in init.
    QList<QUrl> m_opened;
    // What the UrlOpener handler reports: true means the URL was taken. Reset to true in init;
    // only the refusal row of finishReports200OnlyWhenTaken sets it to false.
    bool m_openerTakes = true;

    // Builds the body the page reads from "invitationPages", using the key spellings the page
    // expects ("qrcodeddr", "detial"). Both image addresses point at the fake service, so the .png
    // fallback serves them without queuing anything.
    QJsonObject invitation(const QString &title, const QJsonArray &friends, const QString &link = "http://127.0.0.1/i?c=1")
    {
        return {{"qrcodeddr", m_service.urlForPath("qr.png")},
                {"shareaddr",
                 QJsonObject{{"title", title},
                             {"picAddr", m_service.urlForPath("share.png")},
                             {"linkUrl", link},
                             {"detial", "一起来攒积分"}}},
                {"friendlist", friends}};
    }

    KVTinviteFriendsController *open(GuiFixture &f)
    {
        // Pushing the page makes it send its first load at once, so any answer for it must be
        // queued before this call.
        return f.pushPage<KVTinviteFriendsController>("More", "invite", true);
    }

    // Opens the page with an answer and waits until it is applied.
    KVTinviteFriendsController *openLoaded(GuiFixture &f, const QJsonObject &data)
    {
        m_service.enqueueEnvelope("invitationPages", data);
        KVTinviteFriendsController *page = open(f);
        // On timeout this returns nullptr, so the caller's QVERIFY(page) fails instead of
        // dereferencing a page that never got its content.
        if (!GuiFixture::waitFor([&] { return page->hasShareContent(); }))
            return nullptr;
        return page;
    }

    // Searched by object name over the whole window; null while no share sheet exists.
    QWidget *sheet(GuiFixture &f) { return f.window()->findChild<QWidget *>("shareSheet"); }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // Requests that are not for .png and have nothing queued get no answer from this fallback,
        // because it returns nullopt.
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path.endsWith(".png"))
                return FakeService::Answer::png(Qt::red, QSize(20, 20));
            return std::nullopt;
        });
        // Installed once for the whole run; it captures this, so it reads the current
        // m_openerTakes on every call.
        UrlOpener::setHandler([this](const QUrl &url) {
            m_opened << url;
            return m_openerTakes;
        });
    }
    void init()
    {
        m_service.reset();
        m_opened.clear();
        m_openerTakes = true;
        KVTUserModel::sharedUserModel()->setUid("u1");
        m_share = std::make_unique<ShareClient>();
        // offeredTargetsFollowInstalledApps repeats this call after installing its own probe.
        m_share->hideNotInstallPlatforms({ShareClient::QQ, ShareClient::Qzone, ShareClient::WechatSession,
                                          ShareClient::WechatTimeline, ShareClient::Sina});
        ShareClient::setShared(m_share.get());
    }
    void cleanup()
    {
        ShareClient::setShared(nullptr);
        m_share.reset();
    }

    void loadsOnEveryAppearanceWithTheOverlay()
    {
        GuiFixture f;
        KVTinviteFriendsController *page =
            openLoaded(f, invitation("邀请", QJsonArray{QJsonObject{{"name", "王"}, {"mobile", "138****1234"},
                                                                     {"date", "2016-05-02"}, {"time", "10:21"}}}));
        QVERIFY(page);
        // The comparisons that follow require exactly access_token and userId, in that order, and
        // the id set in init.
        const auto request = m_service.waitForRequest("invitationPages");
        QCOMPARE(request->keys(), QStringList({"access_token", "userId"}));
        QCOMPARE(request->value("userId"), QString("u1"));
        QCOMPARE(page->dataArray()->rowCount(), 1);
        QCOMPARE(page->qrcodeddrStr(), m_service.urlForPath("qr.png"));
        // The share picture is fetched from picAddr after the answer is applied, so it gets its
        // own wait.
        QVERIFY(GuiFixture::waitFor([&] { return !page->shareImage().isNull(); }));
        QVERIFY(!page->progressOverlay());

        // Back from another screen: loaded again, overlay up meanwhile.
        m_service.enqueue("invitationPages", FakeService::Answer::envelope(invitation("邀请", {})).after(100));
        // Pushing another screen and popping it without animation makes the page appear again,
        // which starts a new load. The 100 ms delay on the queued answer keeps the overlay up long
        // enough for the check that follows.
        NavigationContainer *nav = page->navigationController();
        nav->pushViewController(Storyboard::instantiate("More", "aboutus"), false);
        nav->popViewControllerAnimated(false);
        QVERIFY(page->progressOverlay());
        QVERIFY(m_service.waitForRequest("invitationPages"));
        QVERIFY(GuiFixture::waitFor([&] { return page->dataArray()->rowCount() == 0; }));
        // An empty friend list still sets the code and the share content.
        QCOMPARE(page->qrcodeddrStr(), m_service.urlForPath("qr.png"));
        QCOMPARE(page->shareModel().detial, QString("一起来攒积分"));
    }

    // An answer carrying errorCode 9 shows its errorMessage as a toast but keeps the earlier row
    // and share title, and still removes the overlay.
    void refusalKeepsRowsAndShareContent()
    {
        GuiFixture f;
        KVTinviteFriendsController *page =
            openLoaded(f, invitation("第一次", QJsonArray{QJsonObject{{"name", "王"}}}));
        QVERIFY(page);
        m_service.enqueue("invitationPages",
                          FakeService::Answer::raw(R"({"errorCode":9,"errorMessage":"稍后再试"})", "application/json"));
        page->loadInvitation();
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(page->view()) == "稍后再试"; }));
        QCOMPARE(page->dataArray()->rowCount(), 1);
        QCOMPARE(page->shareModel().title, QString("第一次"));
        QVERIFY(!page->progressOverlay());
    }

    // Two loads overlap: the one sent on opening gets "早" after 250 ms, while the explicit
    // loadInvitation gets "晚" at once. After "晚" is applied, the 400 ms wait lets the late "早"
    // answer arrive; the title must stay "晚", so only the newest load's answer counts.
    void onlyTheLatestLoadIsApplied()
    {
        m_service.enqueue("invitationPages", FakeService::Answer::envelope(invitation("早", {})).after(250));
        m_service.enqueueEnvelope("invitationPages", invitation("晚", {}));
        GuiFixture f;
        KVTinviteFriendsController *page = open(f);
        QVERIFY(m_service.waitForRequest("invitationPages"));
        page->loadInvitation();
        QVERIFY(GuiFixture::waitFor([&] { return page->shareModel().title == "晚"; }));
        // A condition that is never true turns this into a plain 400 ms run of the event loop,
        // longer than the 250 ms delay above.
        GuiFixture::waitForInEventLoop([] { return false; }, 400);
        QCOMPARE(page->shareModel().title, QString("晚"));
        QVERIFY(!page->progressOverlay());
    }

    void shareDoesNothingBeforeAnAnswer()
    {
        // The 300 ms delay means no share content exists yet when shareBtn runs, so it must open
        // no sheet and register no custom platform.
        m_service.enqueue("invitationPages", FakeService::Answer::envelope(invitation("邀请", {})).after(300));
        GuiFixture f;
        KVTinviteFriendsController *page = open(f);
        page->shareBtn();
        QVERIFY(!sheet(f));
        QVERIFY(!m_share->customPlatform());
    }

    void offeredTargetsFollowInstalledApps_data()
    {
        QTest::addColumn<Targets>("installed");
        QTest::addColumn<Targets>("offered");
        // Offered after the installed social targets in every row, in this order; the comparison
        // is on a QList, so order counts.
        const Targets always{ShareClient::Email, ShareClient::Sms, ShareClient::CopyLink};
        QTest::newRow("none") << Targets{} << always;
        QTest::newRow("WeChat") << Targets{ShareClient::WechatSession, ShareClient::WechatTimeline}
                                << Targets{ShareClient::WechatSession, ShareClient::WechatTimeline} + always;
        QTest::newRow("QQ") << Targets{ShareClient::QQ, ShareClient::Qzone}
                            << Targets{ShareClient::QQ, ShareClient::Qzone} + always;
        // Weibo is configured but never offered here.
        QTest::newRow("all") << Targets{ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::QQ,
                                        ShareClient::Qzone, ShareClient::Sina}
                             << Targets{ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::QQ,
                                        ShareClient::Qzone} + always;
    }

    void offeredTargetsFollowInstalledApps()
    {
        QFETCH(Targets, installed);
        QFETCH(Targets, offered);
        // The probe captures the row's list by value, so it stays valid after this test function
        // returns.
        m_share->setInstalledProbe([installed](ShareClient::Target t) { return installed.contains(t); });
        m_share->hideNotInstallPlatforms({ShareClient::QQ, ShareClient::Qzone, ShareClient::WechatSession,
                                          ShareClient::WechatTimeline, ShareClient::Sina});
        GuiFixture f;
        KVTinviteFriendsController *page = openLoaded(f, invitation("邀请", {}));
        QVERIFY(page);
        GuiFixture::tap(page->shareButton());
        QWidget *s = sheet(f);
        QVERIFY(s && s->isVisible());
        Targets shown;
        for (QPushButton *b : s->findChildren<QPushButton *>()) {
            if (b->objectName().startsWith("shareTarget"))
                shown << ShareClient::Target(b->objectName().mid(11).toInt());
        }
        QCOMPARE(shown, offered);
        auto *copy = s->findChild<QPushButton *>(QString("shareTarget%1").arg(int(ShareClient::CopyLink)));
        QCOMPARE(copy->text(), QString("复制链接"));
        // The copy-link entry is registered on the client as a custom platform named
        // "CustomPlatform" with image "copy".
        QCOMPARE(m_share->customPlatform()->name, QString("CustomPlatform"));
        QCOMPARE(m_share->customPlatform()->image, QString("copy"));
        QCOMPARE(s->findChild<QLabel *>("shareText")->text(), QString("一起来攒积分"));
    }

    void contentPerTarget()
    {
        GuiFixture f;
        KVTinviteFriendsController *page = openLoaded(f, invitation("邀请您加入", {}, "http://127.0.0.1/i?c=9"));
        QVERIFY(page);
        page->shareBtn();
        // Social targets get the link and the title; Email gets the title with no URL; Sms and
        // Sina get empty content.
        const ShareClient::Content both{"http://127.0.0.1/i?c=9", "邀请您加入"};
        QCOMPARE(m_share->content(ShareClient::WechatSession), both);
        QCOMPARE(m_share->content(ShareClient::WechatTimeline), both);
        QCOMPARE(m_share->content(ShareClient::QQ), both);
        QCOMPARE(m_share->content(ShareClient::Qzone), both);
        QCOMPARE(m_share->content(ShareClient::Email), (ShareClient::Content{QString(), "邀请您加入"}));
        QCOMPARE(m_share->content(ShareClient::Sms), ShareClient::Content{});
        QCOMPARE(m_share->content(ShareClient::Sina), ShareClient::Content{});

        // E-mail: subject the title, body the text.
        GuiFixture::tap(sheet(f)->findChild<QPushButton *>(QString("shareTarget%1").arg(int(ShareClient::Email))));
        // One tap must open exactly one URL, a mailto link.
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.last().scheme(), QString("mailto"));
        const QUrlQuery mail(m_opened.last());
        QCOMPARE(mail.queryItemValue("subject", QUrl::FullyDecoded), QString("邀请您加入"));
        QCOMPARE(mail.queryItemValue("body", QUrl::FullyDecoded), QString("一起来攒积分"));
        QCOMPARE(m_share->lastShare()->target, ShareClient::Email);

        // SMS: the text only.
        GuiFixture::settle();
        page->shareBtn();
        GuiFixture::tap(sheet(f)->findChild<QPushButton *>(QString("shareTarget%1").arg(int(ShareClient::Sms))));
        QCOMPARE(m_opened.last().scheme(), QString("sms"));
        QCOMPARE(QUrlQuery(m_opened.last()).queryItemValue("body", QUrl::FullyDecoded), QString("一起来攒积分"));
        // The sms link carries only "body": no subject and no link.
        QCOMPARE(QUrlQuery(m_opened.last()).queryItems().size(), 1);
        QCOMPARE(m_share->lastShare()->content, ShareClient::Content{});
    }

    void finishReports200OnlyWhenTaken_data()
    {
        QTest::addColumn<ShareClient::Target>("target");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("code");
        QTest::newRow("mail taken") << ShareClient::Email << true << 200;
        QTest::newRow("mail refused") << ShareClient::Email << false << 500;
        QTest::newRow("sms taken") << ShareClient::Sms << true << 200;
        // WechatSession reports 500 even though the opener would take the URL.
        QTest::newRow("no social app") << ShareClient::WechatSession << true << 500;
    }

    void finishReports200OnlyWhenTaken()
    {
        QFETCH(ShareClient::Target, target);
        QFETCH(bool, taken);
        QFETCH(int, code);
        m_openerTakes = taken;
        QList<std::pair<int, ShareClient::Target>> finished;
        // The callback is checked right after the call with no wait, so it must run synchronously,
        // exactly once. The "&" in the text checks that lastShare keeps it as given.
        m_share->shareTo(target, "text & more", QPixmap(),
                         [&finished](int c, ShareClient::Target t) { finished.append({c, t}); });
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first, code);
        QCOMPARE(finished.first().second, target);
        QCOMPARE(m_share->lastShare()->text, QString("text & more"));
    }

    void copyLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("toast");
        QTest::newRow("with a link") << "http://127.0.0.1/i?c=9" << "http://127.0.0.1/i?c=9" << "复制成功";
        // With an empty link nothing is copied: the clipboard keeps its earlier text and the
        // failure toast shows.
        QTest::newRow("without") << "" << "before" << "复制失败";
    }

    void copyLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, clipboard);
        QFETCH(QString, toast);
        // Seeded so that an unchanged clipboard can be told apart from a copy.
        QGuiApplication::clipboard()->setText("before");
        GuiFixture f;
        KVTinviteFriendsController *page = openLoaded(f, invitation("邀请", {}, link));
        QVERIFY(page);
        page->shareBtn();
        GuiFixture::tap(sheet(f)->findChild<QPushButton *>(QString("shareTarget%1").arg(int(ShareClient::CopyLink))));
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QCOMPARE(Toast::currentText(page->view()), toast);
        // Copying a link never goes through UrlOpener.
        QVERIFY(m_opened.isEmpty());
    }
};

QTEST_MAIN(TestInvite)
#include "tst_invite.moc"
