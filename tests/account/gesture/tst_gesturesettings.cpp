/*
 * Checks the gesture settings page, KVTGesturePassWordController, against settings stored for one
 * member. init wipes the documents directory and saves a session with uid u1001. store() then
 * writes that member's KVTSetting with or without a pattern digest, plus the lock flag and the
 * isHiddenLocus flag, and push() puts the page on the fixture's navigation stack. Tests compare
 * the page's switches and rows with what was stored, follow taps to the confirmation screen, and
 * reread the saved setting after taps.
 */
#include "account/gesture/GesturePatternDigest.h"
#include "account/gesture/KVTGesturePassWordController.h"
#include "GuiFixture.h"
#include "platform/NavigationContainer.h"
#include "platform/SwitchButton.h"
#include "service/AppConfig.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {
const QString kUid = QStringLiteral("u1001");
}

class TestGestureSettings : public QObject
{
    Q_OBJECT

    void store(bool pattern, bool lockOn, bool trace)
    {
        // The setting is written straight to storage before the page exists, so the page must read
        // it when it appears; a missing pattern is stored as an empty string.
        KVTSetting setting;
        setting.user().uid = kUid;
        setting.setGesturePassword(pattern ? GesturePatternDigest::digest("1235") : QString());
        setting.setIsOpenGesture(lockOn);
        setting.setIsHiddenLocus(trace);
        setting.save();
    }

    KVTGesturePassWordController *push(GuiFixture &f)
    {
        auto *page = new KVTGesturePassWordController;
        // The page is pushed, not presented, so later checks use topScreen() and the confirmation
        // comes back with from = push.
        f.topScreen()->navigationController()->pushViewController(page, false);
        GuiFixture::settle();
        return page;
    }

private Q_SLOTS:
    void init()
    {
        // Removes every setting and session saved by earlier tests before saving a fresh session
        // with kUid.
        QDir(AppConfig::shared().documentsDir()).removeRecursively();
        KVTUserModel::resetSharedForTesting();
        KVTUserModel *session = KVTUserModel::sharedUserModel();
        session->setUid(kUid);
        KVTUserModel::saveModel(session);
    }

    void showsTheStoredState_data()
    {
        QTest::addColumn<bool>("pattern");
        QTest::addColumn<bool>("lockOn");
        QTest::addColumn<bool>("trace");
        QTest::addColumn<bool>("shownOn");
        QTest::newRow("pattern, lock on, trace on") << true << true << true << true;
        QTest::newRow("pattern, lock on, trace off") << true << true << false << true;
        QTest::newRow("pattern kept, lock off") << true << false << true << false;
        // A lock stored as on without a pattern still shows as off, and the page saves it as off.
        QTest::newRow("no pattern, lock said on") << false << true << true << false;
        QTest::newRow("no pattern") << false << false << true << false;
    }

    void showsTheStoredState()
    {
        QFETCH(bool, pattern);
        QFETCH(bool, lockOn);
        QFETCH(bool, trace);
        QFETCH(bool, shownOn);
        store(pattern, lockOn, trace);
        GuiFixture f;
        KVTGesturePassWordController *page = push(f);
        // The trace row and the change row are visible only while the lock shows as on.
        QCOMPARE(page->gesturePassWordSwich->isOn(), shownOn);
        QCOMPARE(page->gestureLineView->isVisible(), shownOn);
        QCOMPARE(page->changeGesturePasswordView->isVisible(), shownOn);
        if (shownOn)
            QCOMPARE(page->gestureLineSwich->isOn(), trace);
        // Without a pattern the lock is saved off.
        if (!pattern)
            QVERIFY(!KVTSetting::userSettingWithUid(kUid)->isOpenGesture());
    }

    void switchesLeadToTheConfirmation_data()
    {
        QTest::addColumn<bool>("changeRow");
        QTest::newRow("lock switch") << false;
        QTest::newRow("change gesture") << true;
    }

    void switchesLeadToTheConfirmation()
    {
        QFETCH(bool, changeRow);
        store(true, true, true);
        GuiFixture f;
        KVTGesturePassWordController *page = push(f);
        // The static casts give both arms of the conditional the same type.
        GuiFixture::tap(changeRow ? static_cast<QWidget *>(page->changeGesturePasswordView)
                                  : static_cast<QWidget *>(page->gesturePassWordSwich));
        GuiFixture::settle();
        Screen *confirm = f.topScreen();
        QVERIFY(confirm != page);
        QCOMPARE(confirm->property("from").toString(), QString("push"));
        QCOMPARE(confirm->property("fromWhere").toString(), QString("changeGesturePassword"));
        // Which row was tapped is passed on as isChangeGesture.
        QCOMPARE(confirm->property("isChangeGesture").toBool(), changeRow);

        // Back without confirming: the page shows the settings again.
        confirm->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
        // Popping back without confirming leaves the stored lock on and the page showing it.
        QCOMPARE(f.topScreen(), page);
        QVERIFY(page->gesturePassWordSwich->isOn());
        QVERIFY(page->changeGesturePasswordView->isVisible());
    }

    void traceSwitchIsSavedAtOnce()
    {
        store(true, true, true);
        GuiFixture f;
        KVTGesturePassWordController *page = push(f);
        // Each tap saves at once with no settle in between: stored as true, one tap gives false
        // and the next gives true again.
        GuiFixture::tap(page->gestureLineSwich);
        QVERIFY(!KVTSetting::userSettingWithUid(kUid)->isHiddenLocus());
        GuiFixture::tap(page->gestureLineSwich);
        QVERIFY(KVTSetting::userSettingWithUid(kUid)->isHiddenLocus());
        // The rest of the settings stay as they were.
        const auto setting = KVTSetting::userSettingWithUid(kUid);
        QVERIFY(setting->isOpenGesture());
        QVERIFY(GesturePatternDigest::matches("1235", setting->gesturePassword()));
    }
};

QTEST_MAIN(TestGestureSettings)
#include "tst_gesturesettings.moc"
