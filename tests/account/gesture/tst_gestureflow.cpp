// The gesture screens together with the password confirmation in front of
// them, as a member walks through.
#include "account/gesture/GesturePatternDigest.h"
#include "account/gesture/GestureViewController.h"
#include "account/gesture/KVTGesturePassWordController.h"
#include "account/password/KVTConfirmPasswordController.h"
#include "app/AppDelegate.h"
#include "app/KVTTabBarController.h"
#include "FakeService.h"
#include "GestureSession.h"
#include "GuiFixture.h"
#include "platform/AppWindow.h"
#include "platform/FilteredLineEdit.h"
#include "platform/NavigationContainer.h"
#include "platform/SwitchButton.h"
#include "service/AppConfig.h"
#include "service/KVTMD5.h"
#include "service/KVTSetting.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace {
// Settings are read back under the uid the session helper uses, so what the screens store can be
// checked here.
const QString kUid = GestureSession::uid();

GestureViewController *presentedGesture(AppWindow *window)
{
    // Returns null when the topmost presented screen is not a gesture screen, so it can serve
    // directly as a wait condition.
    return qobject_cast<GestureViewController *>(window->topPresentedViewController());
}
} // namespace

class TestGestureFlow : public QObject
{
    Q_OBJECT

    FakeService m_service;

    void confirm(KVTConfirmPasswordController *screen)
    {
        // The answer is queued before the tap, so the fake service already holds a success reply
        // when the request arrives.
        m_service.enqueueEnvelope("checkPassword", QJsonObject{});
        screen->passwordTextF->setText("demo1234");
        GuiFixture::tap(screen->confirmBtn);
        const auto request = m_service.waitForRequest("checkPassword");
        QVERIFY(request);
        // Only the MD5 of the typed password travels to the service, never the password itself.
        QCOMPARE(request->value("password"), KVTMD5::md5("demo1234"));
    }

private Q_SLOTS:
    // If the session cannot start, every test in this class fails here.
    void initTestCase() { QVERIFY(GestureSession::start(m_service)); }

    void init()
    {
        // Each test starts with a fresh fake service and a freshly stored member, so a gesture
        // saved by one test cannot carry into the next.
        GestureSession::reset(m_service);
        GestureSession::storeMember(QString(), false);
    }

    // Settings page: switch on, confirm, draw twice; the page shows it on.
    // Switch off again: confirm, and the pattern is gone.
    void switchTheLockOnAndOff()
    {
        GuiFixture f;
        auto *page = new KVTGesturePassWordController;
        f.topScreen()->navigationController()->pushViewController(page, false);
        GuiFixture::settle();
        // After init the lock is off, so the first tap switches it on.
        QVERIFY(!page->gesturePassWordSwich->isOn());

        GuiFixture::tap(page->gesturePassWordSwich);
        GuiFixture::settle();
        auto *confirmScreen = qobject_cast<KVTConfirmPasswordController *>(f.topScreen());
        QVERIFY(confirmScreen);
        confirm(confirmScreen);
        // The gesture screen appears only after the reply to checkPassword, so the test waits for
        // it.
        QVERIFY(GuiFixture::waitFor([&] { return presentedGesture(f.window()); }));
        GestureViewController *gesture = presentedGesture(f.window());
        QCOMPARE(gesture->type(), int(GestureViewController::Set));
        QCOMPARE(gesture->fromWhere(), QString("setting"));
        QVERIFY(gesture->rightBtn->isHidden()); // no skip from the settings
        // The first drawing is followed by an equal second one, which sets the pattern and closes
        // the screen.
        GestureSession::drawOn(gesture, "1478");
        GestureSession::drawOn(gesture, "1478");
        QVERIFY(GuiFixture::waitFor([&] { return !presentedGesture(f.window()); }));
        QCOMPARE(f.topScreen(), page);
        QVERIFY(page->gesturePassWordSwich->isOn());
        QVERIFY(page->changeGesturePasswordView->isVisible());
        // Only a digest is stored, so the pattern is checked with matches rather than compared as
        // text.
        QVERIFY(GesturePatternDigest::matches("1478", KVTSetting::userSettingWithUid(kUid)->gesturePassword()));

        // Switching the lock off also asks for the password first.
        GuiFixture::tap(page->gesturePassWordSwich);
        GuiFixture::settle();
        confirmScreen = qobject_cast<KVTConfirmPasswordController *>(f.topScreen());
        QVERIFY(confirmScreen);
        confirm(confirmScreen);
        // Switching off presents no gesture screen. A confirmed password alone leads back to the
        // settings page.
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() == page; }));
        QVERIFY(!page->gesturePassWordSwich->isOn());
        QVERIFY(!page->changeGesturePasswordView->isVisible());
        const auto setting = KVTSetting::userSettingWithUid(kUid);
        QVERIFY(setting->gesturePassword().isEmpty());
        QVERIFY(!setting->isOpenGesture());
    }

    // The lock at launch: forgotten gesture, password, a new gesture, one
    // unlock with it, and the tab shell.
    void forgottenGestureAtLaunch()
    {
        {
            // The lock is stored switched on, with a digest of 1235, before any screen exists, so
            // the unlock screen has a pattern to compare against.
            auto setting = KVTSetting::userSettingWithUid(kUid);
            setting->setGesturePassword(GesturePatternDigest::digest("1235"));
            setting->setIsOpenGesture(true);
            setting->save();
        }
        AppDelegate delegate;
        // The flag starts false; the successful unlock at the end sets it.
        delegate.setIsExist(false);
        GuiFixture f;
        auto *lock = new GestureViewController;
        lock->setType(GestureViewController::Unlock);
        f.window()->setRootViewController(lock);
        GuiFixture::settle();

        // Forgetting the gesture presents the password confirmation inside a navigation container.
        GuiFixture::tap(lock->forgetBtn);
        GuiFixture::settle();
        auto *nav = qobject_cast<NavigationContainer *>(f.window()->topPresentedViewController());
        QVERIFY(nav);
        auto *confirmScreen = qobject_cast<KVTConfirmPasswordController *>(nav->topViewController());
        QVERIFY(confirmScreen);
        confirm(confirmScreen);
        QVERIFY(GuiFixture::waitFor([&] { return presentedGesture(f.window()); }));
        GestureViewController *set = presentedGesture(f.window());
        // The gesture screen knows it was reached through the password confirmation.
        QVERIFY(set->fromConfirm());
        GestureSession::drawOn(set, "9632");
        GestureSession::drawOn(set, "9632");
        QVERIFY(GuiFixture::waitFor([&] {
            GestureViewController *top = presentedGesture(f.window());
            // Once the new pattern is set, a different gesture screen of type Unlock must replace
            // the one used for setting it.
            return top && top != set && top->type() == GestureViewController::Unlock;
        }));
        GestureViewController *unlock = presentedGesture(f.window());
        GestureSession::drawOn(unlock, "1235"); // the old gesture no longer opens
        // The old pattern is refused and the unlock screen stays on top.
        QCOMPARE(presentedGesture(f.window()), unlock);
        GestureSession::drawOn(unlock, "9632");
        // The new pattern unlocks the app, and the tab shell becomes the root with nothing
        // presented over it.
        QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTTabBarController *>(f.window()->rootViewController()); }));
        QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
        QVERIFY(delegate.isExist());
    }
};

QTEST_MAIN(TestGestureFlow)
#include "tst_gestureflow.moc"
