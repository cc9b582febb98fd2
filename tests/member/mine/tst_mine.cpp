/*
 * Tests the member's own page: its static text helpers, the badges, labels and layout it builds
 * from the myPages answer, which entries need a login, and how it handles late, stale and failed
 * answers. Each test queues an answer or installs a fallback built by page(), opens the screen in
 * a fresh GuiFixture and waits for the request before checking widgets. init resets the service
 * and logs u1 in before every test, so guest tests call login("") themselves. initTestCase
 * registers a screen for each pair the page may open, so a test can read which pair it reached.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "account/login/KVTLoginController.h"
#include "member/mine/KVTMIneViewController.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Storyboard.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// Member record in the shape the page reads. The uid parameter lets a test send a record whose id
// differs from the session's.
QJsonObject member(const QString &uid = "u1")
{
    return {{"uid", uid},           {"userName", "演示会员"}, {"mobile", "13800138000"}, {"isVerify", "1"},
            {"userPic", ""},        {"creditLevel", "A"},      {"totalIntegral", "58000"}, {"memberLevel", "2"}};
}

// Each picture gets its index in its title and its own link, so a test can tell which index was
// opened.
QJsonArray pictures(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"imageUrl", ""}, {"title", QString("活动%1").arg(i)},
                                {"linkUrl", QString("http://127.0.0.1/a%1.html").arg(i)}});
    return list;
}

// An Undefined value leaves its key out of the data, which lets the badge tests send a missing
// field. By default both counts are the string "0" and two pictures are sent.
QJsonObject page(const QJsonValue &unread = "0", const QJsonValue &favourites = "0", int rolls = 2)
{
    QJsonObject data{{"userInfo", member()}, {"exchangePic", ""}, {"rollImageList", pictures(rolls)}};
    if (!unread.isUndefined())
        data.insert("unreadMessageNum", unread);
    if (!favourites.isUndefined())
        data.insert("newProductFavoriteNum", favourites);
    return data;
}
} // namespace

class TestMine : public QObject
{
    Q_OBJECT

    FakeService m_service;

    KVTMIneViewController *open(GuiFixture &f)
    {
        return f.pushPage<KVTMIneViewController>("Mine", "mine", true);
    }

    static void login(const QString &uid)
    {
        // Sets both the uid and the token on the shared model. An empty uid is how these tests
        // make a guest.
        KVTUserModel::sharedUserModel()->setUid(uid);
        KVTUserModel::sharedUserModel()->setAccess_token("tok");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // Whatever the page opens is a stand-in here: only the pair counts.
        for (const auto &[board, id] : QList<std::pair<QString, QString>>{{"Home", "Web"},
                                                                         {"Mine", "care"},
                                                                         {"Mine", "account"},
                                                                         {"Mine", "grades"},
                                                                         {"Mine", "orders"},
                                                                         {"PointMarket", "news"},
                                                                         {"Mine", "vip"},
                                                                         {"Mine", "canConvertGoods"},
                                                                         {"Login", "RegisterAndActivate"}})
            Storyboard::registerScreen(board, id, [board, id] { return new PlaceholderScreen(board, id); });
    }
    void init()
    {
        // Clears the queued answers and fallback state, then restores the member that every test
        // starts as.
        m_service.reset();
        login("u1");
    }

    void nameAndMobile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("text");
        // The mobile keeps its first three and last four characters: 13800138000 gives
        // 138****8000. The name is joined to it with three spaces, and a seven-character mobile is
        // dropped, leaving only the name.
        QTest::newRow("11 digits with a name") << "张三" << "13800138000" << "张三   138****8000";
        QTest::newRow("no name") << "" << "13800138000" << "138****8000";
        QTest::newRow("8 characters") << "张三" << "12345678" << "张三   123****5678";
        QTest::newRow("7 characters with a name") << "张三" << "1234567" << "张三";
        QTest::newRow("no mobile") << "张三" << QString() << "张三";
        QTest::newRow("nothing") << QString() << QString() << "";
    }

    void nameAndMobile()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, text);
        QCOMPARE(KVTMIneViewController::nameAndMobileText(name, mobile), text);
    }

    void levelImage_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("image");
        // Only one to three ASCII digits map to a picture name. Letters, a path, a fourth digit or
        // a full-width digit give an empty name.
        QTest::newRow("digit") << "2" << "level@2_2";
        QTest::newRow("three digits") << "100" << "level@2_100";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("digit and letter") << "2a" << "";
        QTest::newRow("path") << "../x" << "";
        QTest::newRow("four digits") << "1234" << "";
        QTest::newRow("full-width digit") << "２" << "";
    }

    void levelImage()
    {
        QFETCH(QString, level);
        QFETCH(QString, image);
        QCOMPARE(KVTMIneViewController::levelImageName(level), image);
    }

    void badges_data()
    {
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QString>("shown");
        // Zero, empty, null and a missing field all hide every badge. 3 sent as a string or as a
        // number shows "3".
        QTest::newRow("zero") << QJsonValue("0") << "";
        QTest::newRow("empty") << QJsonValue("") << "";
        QTest::newRow("three") << QJsonValue("3") << "3";
        QTest::newRow("number zero") << QJsonValue(0) << "";
        QTest::newRow("number three") << QJsonValue(3) << "3";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
    }

    void badges()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QString, shown);
        // page(count, count) sends the same value for unread messages and new favourites, so all
        // three badge widgets are checked against one value.
        m_service.enqueueEnvelope("myPages", page(count, count));
        GuiFixture f;
        auto *mine = open(f);
        QVERIFY(m_service.waitForRequest("myPages"));
        // A filled name label shows that the answer has been applied, so visibility is read only
        // after that.
        QVERIFY(GuiFixture::waitFor([&] { return !mine->nameAndMobileLabel()->text().isEmpty(); }));
        QCOMPARE(mine->unReadMessageNum()->isVisible(), !shown.isEmpty());
        QCOMPARE(mine->popNewsImage()->isVisible(), !shown.isEmpty());
        QCOMPARE(mine->noticeImageView()->isVisible(), !shown.isEmpty());
        if (!shown.isEmpty()) {
            QCOMPARE(mine->unReadMessageNum()->text(), shown);
            QCOMPARE(mine->noticeLabel()->text(), shown);
        }
    }

    void formAndLabels_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("phoneModel");
        // At 320 points wide the request reports phoneModel 1, and at 375 it reports 2. A guest
        // still sends the userId key, but empty.
        QTest::newRow("member") << "u1" << 375 << QStringList{"access_token", "userId", "phoneModel"} << "2";
        QTest::newRow("guest") << "" << 375 << QStringList{"access_token", "userId", "phoneModel"} << "2";
        QTest::newRow("member at 320") << "u1" << 320 << QStringList{"access_token", "userId", "phoneModel"} << "1";
        QTest::newRow("guest at 320") << "" << 320 << QStringList{"access_token", "userId", "phoneModel"} << "1";
    }

    void formAndLabels()
    {
        QFETCH(QString, uid);
        QFETCH(int, screenWidth);
        QFETCH(QStringList, keys);
        QFETCH(QString, phoneModel);
        // The size is restored right after the request and before any QVERIFY can end the test
        // early, so later tests see the old size.
        const QSize before = MainScreen::size();
        MainScreen::setSize(QSize(screenWidth, 568));
        login(uid);
        m_service.enqueueEnvelope("myPages", page("3", "2"));
        GuiFixture f;
        auto *mine = open(f);
        const auto request = m_service.waitForRequest("myPages");
        MainScreen::setSize(before);
        QVERIFY(request);
        // keys() is compared in order: access_token, userId, phoneModel.
        QCOMPARE(request->keys(), keys);
        QCOMPARE(request->value("userId"), uid);
        QCOMPARE(request->value("phoneModel"), phoneModel);
        // noNetWork turning false marks a successful answer.
        QVERIFY(GuiFixture::waitFor([&] { return !mine->noNetWork(); }));
        if (uid.isEmpty()) {
            QVERIFY(mine->unLoginView()->isVisible());
            QVERIFY(!mine->nameAndPhoneNumView()->isVisible());
            QCOMPARE(mine->gradesLabel()->text(), QString("--"));
            QCOMPARE(mine->levelBtn()->text(), QString("--"));
            QCOMPARE(mine->creditLevelLabel()->text(), QString("--"));
            QVERIFY(!mine->unReadMessageNum()->isVisible());
            QVERIFY(!mine->noticeImageView()->isVisible());
            // The logged-out line is whole, also on the narrowest phone.
            GuiFixture::settle();
            // Each label must be at least as wide as its size hint, so its text is not cut.
            for (const char *name : {"noLevelLabel", "creditCaption", "creditLevelLabel"}) {
                const auto *label = mine->view()->findChild<QLabel *>(QString::fromLatin1(name));
                QVERIFY2(label && label->width() >= label->sizeHint().width(), name);
            }
        } else {
            QVERIFY(mine->nameAndPhoneNumView()->isVisible());
            QCOMPARE(mine->nameAndMobileLabel()->text(), QString("演示会员   138****8000"));
            QCOMPARE(mine->gradesLabel()->text(), QString("58000"));
            QCOMPARE(mine->levelBtn()->text(), QString("2"));
            QCOMPARE(mine->creditLevelLabel()->text(), QString("A"));
            // The level's picture and its title side by side, picture first,
            // both whole inside the button.
            const ImageButton *level = mine->levelBtn();
            QVERIFY(!level->image().isNull());
            QVERIFY(level->isTitleShown());
            // The image rect ends left of where the title starts, so the picture comes first and
            // the two do not overlap.
            QVERIFY(level->imageRect().right() < level->titleRect().left());
            GuiFixture::settle();
            QVERIFY(level->rect().contains(level->imageRect()));
            QVERIFY(level->rect().contains(level->titleRect()));
        }
    }

    void activityPictures_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("tappable");
        // Only exactly two pictures make the second activity row open a page. With none or three,
        // the test expects noNetWork to stay set and the tap to leave this page on top.
        QTest::newRow("none") << 0 << false;
        QTest::newRow("two") << 2 << true;
        QTest::newRow("three") << 3 << false;
    }

    void activityPictures()
    {
        QFETCH(int, count);
        QFETCH(bool, tappable);
        // Guests too: the pictures need no member.
        login("");
        m_service.enqueueEnvelope("myPages", page("0", "0", count));
        GuiFixture f;
        auto *mine = open(f);
        QVERIFY(m_service.waitForRequest("myPages"));
        // The failing cases have no change to wait for, so they give the page 300 ms and then
        // check that nothing moved.
        if (tappable)
            QVERIFY(GuiFixture::waitFor([&] { return !mine->noNetWork(); }));
        else
            GuiFixture::waitForInEventLoop([] { return false; }, 300);
        QCOMPARE(!mine->noNetWork(), tappable);
        mine->didSelectRow(KVTMIneViewController::SecondActivityRow);
        if (!tappable) {
            QCOMPARE(f.topScreen(), mine);
            return;
        }
        Screen *web = f.topScreen();
        QVERIFY(web != mine);
        // SecondActivityRow opens picture index 1, so the title and link of that picture are
        // expected.
        QCOMPARE(web->title(), QString("活动1"));
        QCOMPARE(web->property("urlString").toString(), QString("http://127.0.0.1/a1.html"));
        QVERIFY(web->hidesBottomBarWhenPushed());
    }

    void gate_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("pair");
        QTest::newRow("favourites") << "care" << "Mine/care";
        QTest::newRow("account") << "account" << "Mine/account";
        // Numeric triggers are tags passed to fourBtnClick: 1000 points, 1001 orders, 1002
        // messages, 1003 member card.
        QTest::newRow("points") << "1000" << "Mine/grades";
        QTest::newRow("orders") << "1001" << "Mine/orders";
        QTest::newRow("messages") << "1002" << "PointMarket/news";
        QTest::newRow("member card") << "1003" << "Mine/vip";
        QTest::newRow("exchangeable goods") << "exchange" << "Mine/canConvertGoods";
    }

    void gate()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, pair);
        // Every request gets a default page, so nothing the screen loads waits on the queue.
        m_service.setFallback([](const FakeService::Request &) { return FakeService::Answer::envelope(page()); });
        // Maps a trigger onto its click handler, so the guest half and the member half below drive
        // the same entry.
        const auto act = [&](KVTMIneViewController *mine) {
            if (trigger == "care")
                mine->careBtnClick();
            else if (trigger == "account")
                mine->accountMangerBtnClick();
            else if (trigger == "exchange")
                mine->didSelectRow(KVTMIneViewController::ExchangeRow);
            else
                mine->fourBtnClick(trigger.toInt());
        };
        {
            // As a guest, each entry lands on the login screen, flagged as coming from the mall.
            login("");
            GuiFixture f;
            auto *mine = open(f);
            act(mine);
            QCOMPARE(f.topScreen()->metaObject()->className(), "KVTLoginController");
            QVERIFY(qobject_cast<KVTLoginController *>(f.topScreen())->fromMall());
        }
        {
            // As a member, the registered pair opens with the bottom bar hidden. The account
            // screen also receives the current user's record.
            login("u1");
            GuiFixture f;
            auto *mine = open(f);
            act(mine);
            auto *opened = qobject_cast<PlaceholderScreen *>(f.topScreen());
            QVERIFY(opened);
            QCOMPARE(opened->storyboard() + "/" + opened->identifier(), pair);
            QVERIFY(opened->hidesBottomBarWhenPushed());
            if (trigger == "account")
                QCOMPARE(opened->property("user").value<KVTUser>().uid, QString("u1"));
        }
        // An empty function removes the fallback, so later tests see only their own queue.
        m_service.setFallback({});
    }

    void otherTagAndUngatedEntries()
    {
        login("");
        m_service.setFallback([](const FakeService::Request &) { return FakeService::Answer::envelope(page()); });
        GuiFixture f;
        auto *mine = open(f);
        // Tag 1004 has no entry, so the page stays on top.
        mine->fourBtnClick(1004);
        QCOMPARE(f.topScreen(), mine);
        // Register and login open even for a guest.
        mine->registerBtnClick();
        auto *opened = qobject_cast<PlaceholderScreen *>(f.topScreen());
        QVERIFY(opened);
        QCOMPARE(opened->identifier(), QString("RegisterAndActivate"));
        // Popped so that the login tap below starts from the member page again.
        opened->navigationController()->popViewControllerAnimated(false);
        mine->loginBtnClick();
        QVERIFY(qobject_cast<KVTLoginController *>(f.topScreen()));
        m_service.setFallback({});
    }

    void loginThroughTheGateReloads()
    {
        login("");
        m_service.setFallback([](const FakeService::Request &) { return FakeService::Answer::envelope(page()); });
        GuiFixture f;
        auto *mine = open(f);
        // The first load asks with an empty userId.
        QCOMPARE(m_service.waitForRequest("myPages")->value("userId"), QString());
        mine->careBtnClick();
        Screen *loginScreen = f.topScreen();
        QVERIFY(qobject_cast<KVTLoginController *>(loginScreen));
        // The member logs in; the login screen goes.
        login("u7");
        // Dismissing the login screen after the uid has changed makes the page ask again, now with
        // u7.
        mine->dismissViewControllerAnimated(true);
        const auto again = m_service.waitForRequest("myPages");
        QVERIFY(again);
        QCOMPARE(again->value("userId"), QString("u7"));
        m_service.setFallback({});
    }

    void memberRecordSavedUnderTheSessionsId()
    {
        // A pattern saved meanwhile stays; the answer's own uid is not taken.
        auto setting = KVTSetting::userSettingWithUid("u1");
        setting->user().uid = "u1";
        setting->setGesturePassword("digest");
        setting->save();
        QJsonObject data = page();
        QJsonObject info = member("other");
        info.insert("userName", "新名字");
        data.insert("userInfo", info);
        m_service.enqueue("myPages", FakeService::Answer::envelope(data).after(150));
        GuiFixture f;
        auto *mine = open(f);
        QVERIFY(m_service.waitForRequest("myPages"));
        // Another writer sets the gesture flag while the answer is on its way. The checks below
        // require the page's later save to keep both this flag and the password.
        auto meanwhile = KVTSetting::userSettingWithUid("u1");
        meanwhile->setIsOpenGesture(true);
        meanwhile->save();
        QVERIFY(GuiFixture::waitFor([&] { return mine->nameAndMobileLabel()->text().startsWith("新名字"); }));
        auto saved = KVTSetting::userSettingWithUid("u1");
        // The uid stays u1 although the answer said other; only the name is taken from the answer.
        QCOMPARE(saved->user().uid, QString("u1"));
        QCOMPARE(saved->user().userName, QString("新名字"));
        QCOMPARE(saved->gesturePassword(), QString("digest"));
        QVERIFY(saved->isOpenGesture());
        QCOMPARE(mine->userInfoM().uid, QString("u1"));
    }

    void onlyTheLatestAnswerCounts()
    {
        // The slow answer, with five unread, and the quick one, with none, are queued in that
        // order. Both arrive within the 600 ms wait, and the badge must follow the later request,
        // not the later arrival.
        QJsonObject first = page("5");
        m_service.enqueue("myPages", FakeService::Answer::envelope(first).after(400));
        m_service.enqueue("myPages", FakeService::Answer::envelope(page("0")));
        GuiFixture f;
        auto *mine = open(f);
        // A second request, sent while the first answer is still held back.
        mine->getUserInfoData();
        QVERIFY(m_service.waitForRequest("myPages"));
        QVERIFY(m_service.waitForRequest("myPages"));
        GuiFixture::waitForInEventLoop([] { return false; }, 600);
        QVERIFY(!mine->unReadMessageNum()->isVisible());
    }

    void memberPartOnlyForTheMemberAsked()
    {
        // The answer, with four unread, is held back 200 ms, so the logout below happens first.
        m_service.enqueue("myPages", FakeService::Answer::envelope(page("4")).after(200));
        GuiFixture f;
        auto *mine = open(f);
        QVERIFY(m_service.waitForRequest("myPages"));
        // Logged out while the answer was on its way.
        login("");
        // The answer still clears noNetWork, but its member badges are not shown for the guest.
        QVERIFY(GuiFixture::waitFor([&] { return !mine->noNetWork(); }));
        QVERIFY(!mine->unReadMessageNum()->isVisible());
    }

    void transportFailureHidesTheBadges()
    {
        m_service.enqueueEnvelope("myPages", page("3", "2"));
        GuiFixture f;
        auto *mine = open(f);
        QVERIFY(GuiFixture::waitFor([&] { return mine->unReadMessageNum()->isVisible(); }));
        // An HTTP 500 with a body that is not JSON: the badges shown before must disappear and
        // noNetWork must be set.
        m_service.enqueue("myPages", FakeService::Answer::raw("x", "application/json", 500));
        mine->getUserInfoData();
        QVERIFY(GuiFixture::waitFor([&] { return !mine->unReadMessageNum()->isVisible(); }));
        QVERIFY(!mine->noticeImageView()->isVisible());
        QVERIFY(mine->noNetWork());
    }
};

// QTEST_MAIN supplies main. The moc include builds the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestMine)
#include "tst_mine.moc"
