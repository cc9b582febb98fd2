/*
 * Drives the gesture lock screen, GestureViewController, in its Unlock and Set modes inside a
 * GuiFixture window, against a FakeService that GestureSession starts once for the whole class.
 * Before each test, init resets the session with an imei of "dev" and stores a member with the
 * pattern kPattern and the lock on. Tests then draw patterns with GestureSession::drawOn and call
 * GuiFixture::settle so that presentations and dismissals finish. They check labels, the retry
 * count, the presented screen stack, the saved user model and settings, and the requests the fake
 * service received. presentedTop finds the visible screen, inkOf measures painted text, and
 * ScreenSize sets the simulated phone size for one test.
 */
#include "account/gesture/GesturePatternDigest.h"
#include "FakeService.h"
#include "GestureSession.h"
#include "GuiFixture.h"
#include "account/gesture/GestureViewController.h"
#include "account/gesture/PCCircle.h"
#include "account/gesture/PCCircleInfoView.h"
#include "account/gesture/PCCircleView.h"
#include "account/gesture/PCCircleViewConst.h"
#include "account/gesture/PCLockLabel.h"
#include "account/login/KVTLoginController.h"
#include "account/realname/KVTRealNameAuthController.h"
#include "app/AppDelegate.h"
#include "app/KVTNavigationController.h"
#include "app/KVTTabBarController.h"
#include "platform/AppWindow.h"
#include "platform/MainScreen.h"
#include "platform/FilteredLineEdit.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Toast.h"
#include "service/AppConfig.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// The member's uid comes from the session helper, so every login reply, settings path and request
// check below uses the same value.
const QString kUid = GestureSession::uid();
// The stored unlock pattern is given to drawOn as a string of circle tags; the tests draw other
// strings, such as "1235", as wrong drawings.
const QString kPattern = QStringLiteral("14789");

// The screen on top of what the window presents last (inside its container).
Screen *presentedTop(AppWindow *window)
{
    // A presented NavigationContainer wraps the real screen, so this looks one level in to reach a
    // login or confirmation controller; any other presented screen is returned as it is.
    Screen *top = window->topPresentedViewController();
    if (auto *nav = qobject_cast<NavigationContainer *>(top))
        return nav->topViewController();
    return top;
}

// The bounding box, in the screen's view, of what widget itself paints
// (its text, without any background).
QRect inkOf(QWidget *widget, QWidget *view)
{
    // A premultiplied ARGB image cleared to transparent leaves every untouched pixel at alpha 0,
    // so any pixel with alpha above 0 was painted by the widget.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty RenderFlags leave out both DrawWindowBackground and DrawChildren, so only the widget's
    // own painting lands in the image.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Each painted pixel grows the union by a 1x1 rect; if nothing was painted the rect
            // stays null and isEmpty() is true, which nothingOverlapsAtAnySize checks against.
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // The box is in the widget's own coordinates until it is shifted by the widget's offset inside
    // view, so boxes of different widgets become comparable.
    return ink.translated(widget->mapTo(view, QPoint()));
}

// The phone screen for one test, the default again after it.
struct ScreenSize
{
    // This must be built before the screen is presented so the layout uses the new size.
    explicit ScreenSize(QSize size) { MainScreen::setSize(size); }
    // The destructor also runs when a failed QVERIFY returns early, so later tests still get the
    // 375x667 default.
    ~ScreenSize() { MainScreen::setSize(QSize(375, 667)); }
};
} // namespace

class TestGestureScreen : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Presents without animation on the fixture's top screen; settle() then runs pending events so
    // the screen is laid out and shown before the caller draws on it.
    GestureViewController *present(GuiFixture &f, int type, const QString &fromWhere = QString())
    {
        auto *screen = new GestureViewController;
        screen->setType(type);
        screen->setFromWhere(fromWhere);
        f.topScreen()->presentViewController(screen, false);
        GuiFixture::settle();
        return screen;
    }

private Q_SLOTS:
    // Runs once per class; every test relies on the session that this starts against m_service.
    void initTestCase() { QVERIFY(GestureSession::start(m_service)); }

    void init()
    {
        // Each test starts from a fresh session with the imei "dev", which switchToPasswordLogin
        // later expects in the access token request.
        GestureSession::reset(m_service, QStringLiteral("dev"));
        // Stores the member with kPattern and the lock on; the mobile is left to storeMember's
        // default, which later tests see masked as 138xxxx8000.
        GestureSession::storeMember(kPattern, true);
    }

    void cleanup()
    {
        // Lets any dismissal, deletion or pending request started at the end of a test run before
        // the next init resets the session.
        GuiFixture::settle();
    }

    // Four wrong drawings count down; the fifth logs the member out on the
    // device. Reopening the screen gives no new tries.
    void wrongDrawingsEndInALockout()
    {
        AppDelegate delegate;
        // The flag starts false, and the test reads its turn to true as the sign that the fifth
        // wrong drawing, and nothing earlier, has acted.
        delegate.setIsExist(false);
        GuiFixture f;
        GestureViewController *screen = present(f, GestureViewController::Unlock, "fromBackGround");
        // index() starts at 4 and drops by one with each wrong drawing, while the message names
        // the tries left: the first wrong drawing gives index 3 and 4 tries, the second gives
        // index 2 and 3 tries.
        QCOMPARE(screen->index(), 4);
        GestureSession::drawOn(screen, "1235");
        QCOMPARE(screen->msgLabel->text(), QString("密码错误,还可绘制4次"));
        QVERIFY(screen->msgLabel->isWarning());
        GestureSession::drawOn(screen, "1235");
        QCOMPARE(screen->msgLabel->text(), QString("密码错误,还可绘制3次"));

        // Closed and opened again (a restart does the same): the count goes on.
        screen->dismissViewControllerAnimated(false);
        GuiFixture::settle();
        // The count is kept outside the screen, so a fresh controller reads index 2, left by the
        // two earlier wrong drawings.
        screen = present(f, GestureViewController::Unlock, "fromBackGround");
        QCOMPARE(screen->index(), 2);
        GestureSession::drawOn(screen, "1235");
        QCOMPARE(screen->msgLabel->text(), QString("密码错误,还可绘制2次"));
        GestureSession::drawOn(screen, "1235");
        QCOMPARE(screen->msgLabel->text(), QString("密码错误,还可绘制1次"));
        QVERIFY(!delegate.isExist());

        // The fifth wrong drawing logs the member out on the device and presents a login screen.
        GestureSession::drawOn(screen, "1235");
        GuiFixture::settle();
        QVERIFY(delegate.isExist());
        QVERIFY(KVTUserModel::sharedUserModel()->uid().isEmpty());
        // Reloading the shared model from storage proves that the empty uid was saved, while the
        // stored access token is kept.
        KVTUserModel::resetSharedForTesting();
        QVERIFY(KVTUserModel::sharedUserModel()->uid().isEmpty()); // saved
        QCOMPARE(KVTUserModel::sharedUserModel()->access_token(), QString("stored-token"));
        auto *login = qobject_cast<KVTLoginController *>(presentedTop(f.window()));
        QVERIFY(login);
        QVERIFY(login->fromGestureView());
        // The login controller sits inside a KVTNavigationController that is presented on top of
        // the window.
        QVERIFY(qobject_cast<KVTNavigationController *>(f.window()->topPresentedViewController()));
        // The settings stay, as at any logout; nothing is asked of the service.
        QVERIFY(QFile::exists(QDir(AppConfig::shared().documentsDir()).filePath(kUid)));
        QVERIFY(!KVTSetting::userSettingWithUid(kUid)->gesturePassword().isEmpty());
        QCOMPARE(m_service.requestCount("logout"), 0);
        QCOMPARE(m_service.requestCount("accesstoken"), 0);
    }

    void triesComeBack_data()
    {
        QTest::addColumn<bool>("byLogin");
        QTest::newRow("login with the password after a lockout") << true;
        QTest::newRow("a new gesture") << false;
    }

    // A lockout is not forever: proving the password or setting a new
    // gesture gives all the tries back.
    void triesComeBack()
    {
        QFETCH(bool, byLogin);
        GuiFixture f;
        GestureViewController *screen = present(f, GestureViewController::Unlock, "fromBackGround");
        // Five wrong drawings reach the lockout and its login screen; three leave index 1, one try
        // short of it, so the new gesture is set without any lockout first.
        for (int i = 0; i < (byLogin ? 5 : 3); ++i)
            GestureSession::drawOn(screen, "1235");
        GuiFixture::settle();
        if (byLogin) {
            auto *login = qobject_cast<KVTLoginController *>(presentedTop(f.window()));
            QVERIFY(login);
            // The queued login reply gives back the same uid, so the wait below ends once the
            // login has stored the member again.
            m_service.enqueueEnvelope("login", QJsonObject{{"uid", kUid}, {"mobile", "13800138000"}});
            login->phoneTextF->setText("13800138000");
            login->passWordTextF->setText("abc12345");
            GuiFixture::tap(login->loginBtn);
            QVERIFY(GuiFixture::waitFor([] { return KVTUserModel::sharedUserModel()->uid() == kUid; }));
            GuiFixture::settle();
        } else {
            QCOMPARE(screen->index(), 1);
            screen->dismissViewControllerAnimated(false);
            GuiFixture::settle();
            // A Set screen opened from the settings takes the new pattern after two identical
            // drawings.
            GestureViewController *set = present(f, GestureViewController::Set, "setting");
            GestureSession::drawOn(set, "2589");
            GestureSession::drawOn(set, "2589");
            GuiFixture::settle();
        }
        // This is presented over the window's topmost presented screen, not through present(), so
        // it lands above whatever the login or set flow left showing.
        screen = new GestureViewController;
        screen->setType(GestureViewController::Unlock);
        screen->setFromWhere("fromBackGround");
        f.window()->topPresentedViewController()->presentViewController(screen, false);
        GuiFixture::settle();
        // Both ways reset the count to 4, and the first wrong drawing again reports 4 tries left.
        QCOMPARE(screen->index(), 4);
        GestureSession::drawOn(screen, "1235");
        QCOMPARE(screen->msgLabel->text(), QString("密码错误,还可绘制4次"));
    }

    void unlockLeadsOn_data()
    {
        QTest::addColumn<QString>("fromWhere");
        QTest::newRow("background") << "fromBackGround";
        QTest::newRow("launch") << "";
    }

    void unlockLeadsOn()
    {
        QFETCH(QString, fromWhere);
        AppDelegate delegate;
        delegate.setIsExist(false);
        GuiFixture f;
        // The QPointer turns null if the shell is deleted, which tells the launch case apart from
        // the background case.
        QPointer<Screen> oldShell = f.shell();
        GestureViewController *screen = present(f, GestureViewController::Unlock, fromWhere);
        GestureSession::drawOn(screen, "1235");
        // One wrong drawing comes first, so the final check shows that the correct drawing
        // restored the count.
        QCOMPARE(screen->index(), 3);
        GestureSession::drawOn(screen, kPattern);
        GuiFixture::settle();
        QVERIFY(delegate.isExist());
        // An empty origin means the lock was shown at launch, so the old shell is deleted and
        // replaced.
        if (fromWhere.isEmpty()) {
            // A new tab shell is the window's root.
            QVERIFY(!oldShell);
            QVERIFY(qobject_cast<KVTTabBarController *>(f.window()->rootViewController()));
            QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
        } else {
            // From the background the unlock screen is only dismissed, which uncovers the shell
            // that was there before.
            QCOMPARE(f.window()->topPresentedViewController(), oldShell.data());
        }
        // The tries are back after an unlock.
        screen = present(f, GestureViewController::Unlock, "fromBackGround");
        QCOMPARE(screen->index(), 4);
    }

    void unlockScreenLayout_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("shown");
        // The mobile is masked as its first three characters, then xxxx, then its last four:
        // 13800138000 gives 138xxxx8000 and 12345678 gives 123xxxx5678, while seven characters or
        // fewer show nothing.
        QTest::newRow("eleven digits") << "13800138000" << "138xxxx8000";
        QTest::newRow("eight characters") << "12345678" << "123xxxx5678";
        QTest::newRow("seven characters") << "1234567" << "";
        QTest::newRow("none") << "" << "";
    }

    // Nothing but an unlock closes the unlock screen: no back, no skip.
    void unlockScreenLayout()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, shown);
        // This replaces init's member with the row's mobile; the pattern and the lock stay as init
        // stored them.
        GestureSession::storeMember(kPattern, true, mobile);
        GuiFixture f;
        GestureViewController *screen = present(f, GestureViewController::Unlock, "fromBackGround");
        QCOMPARE(screen->nameLabel->text(), shown);
        // In Unlock mode the back, skip and info widgets are not created at all, so the pointers
        // are null rather than hidden.
        QVERIFY(!screen->backBtn);
        QVERIFY(!screen->rightBtn);
        QVERIFY(!screen->infoView);
        QCOMPARE(screen->titleLabel->text(), QString("欢迎回来"));
        QCOMPARE(screen->msgLabel->text(), QString("请绘制手势密码图案"));
        QVERIFY(screen->forgetBtn && screen->switchBtn);
    }

    void textButtonsTakeTapsOverTheirOwnTitles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("forget"); // which title: 忘记手势密码, else 切换登录方式
        QTest::addColumn<bool>("last");   // its last character, else its first
        // There are eight rows: both screen widths, each title, and the first or last character of
        // it.
        for (int width : {320, 375}) {
            for (bool forget : {true, false}) {
                for (bool last : {false, true}) {
                    const QString name = QStringLiteral("%1 %2 %3")
                                             .arg(width)
                                             .arg(forget ? "forget" : "switch", last ? "last" : "first");
                    QTest::newRow(qPrintable(name)) << width << forget << last;
                }
            }
        }
    }

    // Clicks on the characters of each title where it is drawn (the first
    // from x 50, the second ending 50 from the right edge): only that
    // title's action runs, even where the frames overlap.
    void textButtonsTakeTapsOverTheirOwnTitles()
    {
        QFETCH(int, width);
        QFETCH(bool, forget);
        QFETCH(bool, last);
        // With height 568 the click y is 568 - 60 + 10 = 518, which is 10 points into the band 60
        // points above the bottom where the titles are drawn.
        const ScreenSize size(QSize(width, 568));
        AppDelegate delegate;
        delegate.setIsExist(false);
        GuiFixture f;
        GestureViewController *screen = present(f, GestureViewController::Unlock, "fromBackGround");
        QPushButton *button = forget ? screen->forgetBtn : screen->switchBtn;
        const QString title = button->text();
        const QFontMetrics metrics(button->font());
        const int titleWidth = metrics.horizontalAdvance(title);
        // The second frame: from 50 left of the middle, half the width.
        const int rightEdge = width / 2 - 50 + width / 2;
        // The forget title is drawn from x 50, and the switch title is right-aligned so that it
        // ends at rightEdge.
        const int left = forget ? 50 : rightEdge - titleWidth;
        const QString character = last ? title.right(1) : title.left(1);
        // For the last character, its left edge is the title's end minus that character's own
        // advance; the click goes to the middle of the character.
        const int charLeft = last ? left + titleWidth - metrics.horizontalAdvance(character) : left;
        const QPoint at(charLeft + metrics.horizontalAdvance(character) / 2, 568 - 60 + 10);

        // The click goes to a position in the window rather than to a button, so the screen's
        // layout and stacking decide which widget takes it.
        GuiFixture::clickInWindow(screen->view(), at);
        GuiFixture::settle();
        Screen *top = presentedTop(f.window());
        if (forget) {
            QVERIFY(top != screen);
            // Forget opens a confirmation screen presented with from = present; the member stays
            // logged in and the delegate flag is unchanged.
            QCOMPARE(top->property("from").toString(), QString("present"));
            QCOMPARE(KVTUserModel::sharedUserModel()->uid(), kUid);
            QVERIFY(!delegate.isExist());
            // After every queued answer is handled, no logout request may have been sent.
            QVERIFY(m_service.waitForAnswers());
            GuiFixture::settle();
            QCOMPARE(m_service.requestCount("logout"), 0);
        } else {
            auto *login = qobject_cast<KVTLoginController *>(top);
            QVERIFY(login && login->fromGestureView());
            // Unlike forgetting, switching sends a logout to the service.
            QVERIFY(m_service.waitForRequest("logout"));
        }
    }

    // The titles keep their places and colour: link-blue ink from x 50 on the
    // left, and on the right ending where the second frame ends.
    void textButtonTitlesStayInPlace_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("320") << 320;
        QTest::newRow("375") << 375;
    }

    void textButtonTitlesStayInPlace()
    {
        QFETCH(int, width);
        const ScreenSize size(QSize(width, 568));
        GuiFixture f;
        GestureViewController *screen = present(f, GestureViewController::Unlock, "fromBackGround");
        // grab() yields device pixels, so logical points are scaled by devicePixelRatio before
        // sampling.
        const QImage shot = screen->view()->grab().toImage();
        // This matches only the link-blue title ink: high blue, low red, and green between 140 and
        // 200.
        const auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 150 && c.green() > 140 && c.green() < 200; };
        // from starts at width and to starts at -1, so if no matching pixel is found the checks
        // below fail instead of passing on default values.
        int leftFrom = width, leftTo = -1, rightFrom = width, rightTo = -1;
        // For height 568 this scans rows 508 to 527, the band where both titles are drawn.
        for (int y = 568 - 60; y < 568 - 40; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!blue(shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio())))
                    continue;
                // Pixels left of width / 2 - 20 belong to the forget title and the rest to the
                // switch title; for width 375 the split is at x 167.
                int &from = x < width / 2 - 20 ? leftFrom : rightFrom;
                int &to = x < width / 2 - 20 ? leftTo : rightTo;
                from = std::min(from, x);
                to = std::max(to, x);
            }
        }
        const int rightEdge = width / 2 - 50 + width / 2;
        const QFontMetrics metrics(screen->forgetBtn->font());
        const int forgetWidth = metrics.horizontalAdvance(screen->forgetBtn->text());
        const int switchWidth = metrics.horizontalAdvance(screen->switchBtn->text());
        // The tolerances of 2 points at the start and 3 at the end absorb the gap between glyph
        // ink and the font metrics' advance width.
        QVERIFY2(std::abs(leftFrom - 50) <= 2 && std::abs(leftTo - (50 + forgetWidth)) <= 3,
                 qPrintable(QString("%1-%2").arg(leftFrom).arg(leftTo)));
        QVERIFY2(std::abs(rightTo - rightEdge) <= 3 && std::abs(rightFrom - (rightEdge - switchWidth)) <= 2,
                 qPrintable(QString("%1-%2").arg(rightFrom).arg(rightTo)));
    }

    void nothingOverlapsAtAnySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("320x480") << QSize(320, 480);
        QTest::newRow("320x568") << QSize(320, 568);
        QTest::newRow("375x667") << QSize(375, 667);
        QTest::newRow("414x736") << QSize(414, 736);
    }

    // Avatar, masked mobile, message line and the grid's circles never
    // overlap, with the first message or a warning; the message's line is
    // centred 15 points above the grid.
    void nothingOverlapsAtAnySize()
    {
        QFETCH(QSize, size);
        const ScreenSize screenSize(size);
        GuiFixture f;
        GestureViewController *screen = present(f, GestureViewController::Unlock, "fromBackGround");
        QWidget *view = screen->view();
        QCOMPARE(QRectF(screen->msgLabel->geometry()).center().y(), qreal(screen->lockView->y() - 15));
        QRect circles;
        // The grid is the union of all circle rects mapped into the view, so the gaps between
        // circles count as grid too.
        for (PCCircle *circle : screen->lockView->circles())
            circles |= QRect(circle->mapTo(view, QPoint()), circle->size());
        const QRect avatar = screen->avatarView->geometry();
        // This uses the mobile's ink, not its label frame, so blank space inside a large label is
        // not counted as overlap.
        const QRect mobile = inkOf(screen->nameLabel, view);
        QCOMPARE(screen->nameLabel->text(), QString("138xxxx8000"));
        // Round 0 checks the first message; round 1 draws a wrong pattern so that the warning text
        // is checked in the same layout.
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                GestureSession::drawOn(screen, "1235");
            const QRect message = inkOf(screen->msgLabel, view);
            QVERIFY(!message.isEmpty() && !mobile.isEmpty());
            const QList<std::pair<const char *, QRect>> parts{
                {"avatar", avatar}, {"mobile", mobile}, {"message", message}, {"grid", circles}};
            // Every pair of the four boxes, six pairs in all, must be disjoint; a failure names
            // the two parts and the message then shown.
            for (int i = 0; i < parts.size(); ++i) {
                for (int j = i + 1; j < parts.size(); ++j) {
                    QVERIFY2(!parts[i].second.intersects(parts[j].second),
                             qPrintable(QStringLiteral("%1 and %2 (%3)")
                                            .arg(parts[i].first, parts[j].first, screen->msgLabel->text())));
                }
            }
        }
        // This confirms that round 1 really measured the warning.
        QCOMPARE(screen->msgLabel->text(), QString("密码错误,还可绘制4次"));
    }

    void setEndings_data()
    {
        QTest::addColumn<QString>("fromWhere");
        QTest::addColumn<bool>("fromConfirm");
        QTest::addColumn<QString>("next"); // shell, realname, dismissed, unlock
        QTest::newRow("activation") << "FROMACTIVATE" << false << "shell";
        QTest::newRow("registration") << "FROMREGISTER" << false << "realname";
        QTest::newRow("card activation") << "KFROMCHP" << false << "realname";
        QTest::newRow("settings") << "setting" << false << "dismissed";
        QTest::newRow("forgotten gesture") << "setting" << true << "unlock";
    }

    void setEndings()
    {
        QFETCH(QString, fromWhere);
        QFETCH(bool, fromConfirm);
        QFETCH(QString, next);
        // With no pattern and the lock off, the Set flow starts with nothing saved.
        GestureSession::storeMember(QString(), false);
        AppDelegate delegate;
        delegate.setIsExist(false);
        GuiFixture f;
        Screen *covered = f.topScreen();
        auto *screen = new GestureViewController;
        screen->setType(GestureViewController::Set);
        screen->setFromWhere(fromWhere);
        screen->setFromConfirm(fromConfirm);
        // The ID number reaches the real-name form only for the card activation origin, as checked
        // below.
        screen->setIDNum("440306199001010014");
        covered->presentViewController(screen, false);
        GuiFixture::settle();
        // The QPointer watches for the screen being deleted, which the settings ending expects.
        QPointer<GestureViewController> guard(screen);

        // Three points are under the four-point minimum, so the drawing is rejected and does not
        // count as a first drawing; the next one becomes the first.
        GestureSession::drawOn(screen, "123");
        QCOMPARE(screen->msgLabel->text(), QString("最少连接4个点，请重新输入"));
        GestureSession::drawOn(screen, "2589");
        QCOMPARE(screen->msgLabel->text(), QString("再次绘制解锁图案"));
        // The small info grid mirrors the accepted first drawing: the circle at index 1 is lit and
        // the one at index 0 is not.
        QCOMPARE(screen->infoView->circles().at(1)->state(), int(PCCircle::Selected));
        QCOMPARE(screen->infoView->circles().at(0)->state(), int(PCCircle::Normal));
        GestureSession::drawOn(screen, "2587");
        QCOMPARE(screen->msgLabel->text(), QString("与上次绘制不一致，请重新绘制"));
        // After a mismatch the reset button shows, and nothing is saved until the two drawings
        // agree.
        QVERIFY(!screen->resetBtn->isHidden());
        QVERIFY(KVTSetting::userSettingWithUid(kUid)->gesturePassword().isEmpty());
        GestureSession::drawOn(screen, "2589");
        GuiFixture::settle();

        // The matching second drawing saves the lock as on together with a digest, which is
        // checked with matches() rather than compared to the pattern.
        QVERIFY(delegate.isExist());
        const auto setting = KVTSetting::userSettingWithUid(kUid);
        QVERIFY(setting->isOpenGesture());
        QVERIFY(GesturePatternDigest::matches("2589", setting->gesturePassword()));

        Screen *top = presentedTop(f.window());
        if (next == "shell") {
            QVERIFY(qobject_cast<KVTTabBarController *>(f.window()->rootViewController()));
            QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
        } else if (next == "realname") {
            auto *form = qobject_cast<KVTRealNameAuthController *>(top);
            QVERIFY(form);
            QCOMPARE(form->from(), fromWhere);
            // The ID number set above reaches the form only for KFROMCHP; other origins leave it
            // empty.
            QCOMPARE(form->IDNum(), fromWhere == "KFROMCHP" ? QString("440306199001010014") : QString());
            QVERIFY(qobject_cast<KVTNavigationController *>(f.window()->topPresentedViewController()));
        } else if (next == "dismissed") {
            // From the settings, the Set screen is dismissed and deleted, which leaves the screen
            // it covered on top.
            QVERIFY(!guard);
            QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
            QCOMPARE(f.topScreen(), covered);
        } else {
            // With fromConfirm set, the new gesture must be proved at once on a fresh Unlock
            // screen with no origin, which, like a launch unlock, ends in the tab shell.
            auto *unlock = qobject_cast<GestureViewController *>(top);
            QVERIFY(unlock && unlock != screen);
            QCOMPARE(unlock->type(), int(GestureViewController::Unlock));
            QVERIFY(unlock->fromWhere().isEmpty());
            GestureSession::drawOn(unlock, "2589");
            GuiFixture::settle();
            QVERIFY(qobject_cast<KVTTabBarController *>(f.window()->rootViewController()));
        }
    }

    void skipAndBack_data()
    {
        QTest::addColumn<QString>("fromWhere");
        QTest::addColumn<bool>("backShown");
        QTest::addColumn<bool>("skipShown");
        QTest::addColumn<QString>("next"); // shell, realname, none
        QTest::newRow("activation") << "FROMACTIVATE" << false << true << "shell";
        QTest::newRow("registration") << "FROMREGISTER" << false << true << "realname";
        QTest::newRow("card activation") << "KFROMCHP" << false << true << "realname";
        QTest::newRow("settings") << "setting" << true << false << "none";
        QTest::newRow("nowhere") << "" << true << true << "none";
    }

    void skipAndBack()
    {
        QFETCH(QString, fromWhere);
        QFETCH(bool, backShown);
        QFETCH(bool, skipShown);
        QFETCH(QString, next);
        // No pattern with the lock on, so a skip can be seen turning the lock off.
        GestureSession::storeMember(QString(), true);
        GuiFixture f;
        GestureViewController *screen = present(f, GestureViewController::Set, fromWhere);
        QCOMPARE(!screen->backBtn->isHidden(), backShown);
        QCOMPARE(!screen->rightBtn->isHidden(), skipShown);
        QCOMPARE(screen->titleLabel->text(), QString("设置手势密码"));

        // skip() is called directly rather than tapped, so rows with the button hidden still test
        // the action itself; for the settings and empty origins it leaves the screen up and the
        // lock on.
        screen->skip();
        GuiFixture::settle();
        const bool lockOn = KVTSetting::userSettingWithUid(kUid)->isOpenGesture();
        if (next == "none") {
            QCOMPARE(presentedTop(f.window()), screen);
            QVERIFY(lockOn);
            return;
        }
        // A skip from the activation, registration or card activation origin saves the lock as off
        // before moving on to the tab shell or the real-name form.
        QVERIFY(!lockOn);
        if (next == "shell")
            QVERIFY(qobject_cast<KVTTabBarController *>(f.window()->topPresentedViewController()));
        else
            QCOMPARE(qobject_cast<KVTRealNameAuthController *>(presentedTop(f.window()))->from(), fromWhere);
    }

    void appearingStartsAfresh()
    {
        // A first drawing is left saved under the first-drawing key, and presenting a Set screen
        // must clear it.
        PCCircleViewConst::saveGesture(GesturePatternDigest::digest("1235"), PCCircleViewConst::gestureOneSaveKey);
        GuiFixture f;
        auto *screen = new GestureViewController;
        screen->setType(GestureViewController::Set);
        screen->setFromWhere("FROMREGISTER");
        // Registration mode makes the screen show the registration toast as it appears.
        screen->setIsRegister(true);
        f.topScreen()->presentViewController(screen, false);
        GuiFixture::settle();
        QVERIFY(PCCircleViewConst::getGestureWithKey(PCCircleViewConst::gestureOneSaveKey).isNull());
        QCOMPARE(Toast::currentText(screen->view()), QString("注册成功"));
        // Asked for before the view had its size, it sits in the laid-out view's middle.
        auto *toast = screen->view()->findChild<QLabel *>("toast");
        QVERIFY(toast);
        // The toast's centre must lie within 2 points, by Manhattan distance, of the view's
        // centre.
        QVERIFY((toast->geometry().center() - screen->view()->rect().center()).manhattanLength() <= 2);

        // Too few after a first drawing: the reset item shows; a click where
        // it shows starts over.
        GestureSession::drawOn(screen, "1235");
        // With a first drawing stored, a second one that is too short is reported as a mismatch,
        // not as too few points.
        GestureSession::drawOn(screen, "12");
        QCOMPARE(screen->msgLabel->text(), QString("与上次绘制不一致，请重新绘制"));
        QVERIFY(!screen->resetBtn->isHidden());
        GuiFixture::clickInWindow(screen->resetBtn);
        // Starting over hides the button, restores the plain prompt, clears the saved first
        // drawing and resets every info circle.
        QVERIFY(screen->resetBtn->isHidden());
        QCOMPARE(screen->msgLabel->text(), QString("绘制解锁图案"));
        QVERIFY(!screen->msgLabel->isWarning());
        QVERIFY(PCCircleViewConst::getGestureWithKey(PCCircleViewConst::gestureOneSaveKey).isNull());
        for (PCCircle *circle : screen->infoView->circles())
            QCOMPARE(circle->state(), int(PCCircle::Normal));
    }

    void switchToPasswordLogin_data()
    {
        QTest::addColumn<bool>("logoutAnswers");
        QTest::newRow("logout answered") << true;
        QTest::newRow("logout fails") << false;
    }

    // Logged out on the device first; the service hears of it after.
    void switchToPasswordLogin()
    {
        QFETCH(bool, logoutAnswers);
        // Only the answered case queues replies; the failing case queues nothing and then expects
        // the network error toast.
        if (logoutAnswers) {
            m_service.enqueueEnvelope("logout", QJsonObject{});
            m_service.enqueueEnvelope("accesstoken", QJsonObject{{"access_token", "fresh-token"}});
        }
        AppDelegate delegate;
        delegate.setIsExist(false);
        GuiFixture f;
        GestureViewController *screen = present(f, GestureViewController::Unlock, "fromBackGround");
        // There is no settle here: the device logout and the login screen happen at the tap
        // itself, before any reply.
        GuiFixture::tap(screen->switchBtn);
        QVERIFY(delegate.isExist());
        // Reloading from storage shows that the empty uid was saved.
        KVTUserModel::resetSharedForTesting();
        QVERIFY(KVTUserModel::sharedUserModel()->uid().isEmpty());
        auto *login = qobject_cast<KVTLoginController *>(presentedTop(f.window()));
        QVERIFY(login && login->fromGestureView());

        const auto logout = m_service.waitForRequest("logout");
        QVERIFY(logout);
        // The logout request still carries the old uid, although the device session has already
        // dropped it.
        QCOMPARE(logout->value("uid"), kUid);
        if (logoutAnswers) {
            const auto token = m_service.waitForRequest("accesstoken");
            QVERIFY(token);
            // The imei sent is the one that init gave to the session.
            QCOMPARE(token->value("imei"), QString("dev"));
            QVERIFY(GuiFixture::waitFor([] { return KVTUserModel::sharedUserModel()->access_token() == "fresh-token"; }));
        } else {
            // On failure the progress overlay goes away and a network error toast shows, and no
            // token is requested.
            QVERIFY(GuiFixture::waitFor([screen] { return !screen->progressOverlay(); }));
            QCOMPARE(Toast::currentText(screen->view()), QString("呀！网络开小差了~"));
            QCOMPARE(m_service.requestCount("accesstoken"), 0);
        }
        // Whatever the service answers, the member stays logged out on the device.
        QVERIFY(KVTUserModel::sharedUserModel()->uid().isEmpty());
    }

    void screenshots()
    {
        const QString dir = GuiFixture::screenshotDir();
        // The screenshot directory must be configured, or the test fails.
        QVERIFY(!dir.isEmpty());
        GuiFixture f;
        GestureViewController *unlock = present(f, GestureViewController::Unlock, "fromBackGround");
        GestureSession::drawOn(unlock, "1235");
        // A touch begun on circle 0 and moved to circle 4 is not ended, so the capture shows a
        // drawing in progress over the warning.
        unlock->lockView->touchesBegan(QRectF(unlock->lockView->circles().at(0)->geometry()).center());
        unlock->lockView->touchesMoved(QRectF(unlock->lockView->circles().at(4)->geometry()).center());
        QVERIFY(f.window()->grab().save(dir + "/gesture_unlock.png"));
        QCOMPARE(unlock->nameLabel->text(), QString("138xxxx8000"));
        QCOMPARE(unlock->msgLabel->text(), QString("密码错误,还可绘制4次"));
        QVERIFY(unlock->avatarView->isVisible() && unlock->forgetBtn->isVisible() && unlock->switchBtn->isVisible());
        QVERIFY(f.window()->rect().contains(unlock->switchBtn->geometry()));
        // No scroll bar may be visible anywhere in the window, so the layout must fit the screen.
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
        // The touch is ended before dismissing, so the grid is not left in the middle of a
        // drawing.
        unlock->lockView->touchesEnded();
        unlock->dismissViewControllerAnimated(false);
        GuiFixture::settle();

        GestureViewController *set = present(f, GestureViewController::Set, "FROMREGISTER");
        GestureSession::drawOn(set, "14789");
        QVERIFY(f.window()->grab().save(dir + "/gesture_set_second.png"));
        QCOMPARE(set->msgLabel->text(), QString("再次绘制解锁图案"));
        for (PCCircle *circle : set->infoView->circles())
            QCOMPARE(circle->state() == PCCircle::Selected, QString("14789").contains(QString::number(circle->tag())));
        QVERIFY(set->rightBtn->isVisible() && !set->backBtn->isVisible());
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
        set->dismissViewControllerAnimated(false);
        GuiFixture::settle();

        // From the settings, after a mismatch: the reset item lies on top
        // where it shows, and the back chevron is light on the dark picture.
        set = present(f, GestureViewController::Set, "setting");
        GestureSession::drawOn(set, "14789");
        GestureSession::drawOn(set, "1478");
        QVERIFY(f.window()->grab().save(dir + "/gesture_set_mismatch.png"));
        QVERIFY(set->resetBtn->isVisible());
        const QPoint resetAt = set->resetBtn->mapTo(f.window(), set->resetBtn->rect().center());
        // childAt at the button's centre must return the button itself, so no other widget lies
        // over it.
        QCOMPARE(f.window()->childAt(resetAt), set->resetBtn.data());
        QVERIFY(set->backBtn->isVisible());
        const QImage shot = f.window()->grab().toImage();
        const QRect back(set->backBtn->mapTo(f.window(), QPoint()), set->backBtn->size());
        int light = 0;
        // This counts pixels with lightness above 200 inside the back button's rect; at least 10
        // such pixels means a light chevron was drawn.
        for (int y = back.top(); y <= back.bottom(); ++y) {
            for (int x = back.left(); x <= back.right(); ++x) {
                const QColor c = shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio());
                light += c.lightness() > 200 ? 1 : 0;
            }
        }
        QVERIFY2(light >= 10, qPrintable(QString::number(light)));
    }

    void forgottenGestureAsksForThePassword()
    {
        GuiFixture f;
        GestureViewController *screen = present(f, GestureViewController::Unlock, "fromBackGround");
        GuiFixture::tap(screen->forgetBtn);
        GuiFixture::settle();
        Screen *confirm = presentedTop(f.window());
        QVERIFY(confirm != screen);
        QCOMPARE(confirm->property("from").toString(), QString("present"));
        // The confirmation is presented inside a navigation container that holds only that one
        // screen.
        QCOMPARE(qobject_cast<NavigationContainer *>(f.window()->topPresentedViewController())->viewControllers().size(), 1);
    }
};

QTEST_MAIN(TestGestureScreen)
#include "tst_gesturescreen.moc"
