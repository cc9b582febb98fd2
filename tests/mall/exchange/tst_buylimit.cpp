#include "app/KVTTabBarController.h"
#include "GuiFixture.h"
#include "mall/exchange/KVTBuyLimitAlertController.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/AppWindow.h"
#include "platform/InputBlocker.h"
#include "platform/TabBar.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestBuyLimit : public QObject
{
    Q_OBJECT

    static constexpr int kPastAnimation = KVTBuyLimitAlertController::kAnimationMs + 300;

    // Whether a tap on the middle of the tab bar lands on the view.
    static bool covers(GuiFixture &f, QWidget *view)
    {
        TabBar *bar = f.shell()->tabBar();
        const QPoint at = bar->mapTo(f.window(), bar->rect().center());
        QWidget *hit = f.window()->childAt(at);
        return view && hit && (hit == view || view->isAncestorOf(hit));
    }

    static QWidget *noticeView(GuiFixture &f)
    {
        return f.window()->findChild<QWidget *>("KVTBuyLimitAlertView", Qt::FindDirectChildrenOnly);
    }

private Q_SLOTS:
    void productPageHookLaysTheNoticeOverTheWindow()
    {
        GuiFixture f;
        QVERIFY(KVTGoodsDetailsViewController::showBuyLimitNotice);
        KVTGoodsDetailsViewController::showBuyLimitNotice();
        QPointer<QWidget> view = noticeView(f);
        QVERIFY(view);
        QCOMPARE(view->geometry(), f.window()->rect());
        QVERIFY(covers(f, view));
        auto *close = view->findChild<QPushButton *>();
        QVERIFY(close);
        QTest::qWait(kPastAnimation);
        GuiFixture::tap(close);
        QVERIFY(GuiFixture::waitFor([&] { return !view; }));
    }

    void opensAndClosesWholly()
    {
        GuiFixture f;
        QPointer<KVTBuyLimitAlertController> notice = KVTBuyLimitAlertController::showOverWindow(f.window());
        QVERIFY(notice);
        QPointer<QWidget> view = notice->view();
        QCOMPARE(notice->widthContraint(), 240);
        QCOMPARE(notice->heightContrait(), 197);
        QTest::qWait(kPastAnimation);
        QCOMPARE(notice->alertView()->size(), QSize(240, 197));
        QCOMPARE(notice->alertView()->geometry().center(), f.window()->rect().center());
        QCOMPARE(notice->backgroundOpacity(), 0.5);
        QVERIFY(covers(f, view));

        // Switching tabs underneath leaves it on top.
        f.shell()->setSelectedIndex(KVTTabBarController::Home);
        QVERIFY(covers(f, view));

        // Keys and taps stop at it: the tab bar beneath stays as it is.
        TabBar *bar = f.shell()->tabBar();
        GuiFixture::tap(bar, bar->rect().center());
        for (int key : {int(Qt::Key_Tab), int(Qt::Key_Tab), int(Qt::Key_Space), int(Qt::Key_Return)})
            GuiFixture::pressKey(f.window(), key);
        QCOMPARE(f.shell()->selectedIndex(), int(KVTTabBarController::Home));
        QVERIFY(InputBlocker::isBlocked(bar));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == view || view->isAncestorOf(focus)));

        GuiFixture::tap(notice->closeButton());
        QCOMPARE(notice->widthContraint(), 0);
        QCOMPARE(notice->heightContrait(), 0);
        QVERIFY(view); // leaves when the animation has ended
        QVERIFY(GuiFixture::waitFor([&] { return !notice && !view; }));
        GuiFixture::settle();
        QVERIFY(!noticeView(f));
        QVERIFY(!covers(f, noticeView(f)));
    }

    // A picture of the notice for people to look at (KVT_SCREENSHOT_DIR).
    void screenshot()
    {
        const QString dir = GuiFixture::screenshotDir();
        QVERIFY(!dir.isEmpty());
        GuiFixture f;
        f.shell()->setSelectedIndex(KVTTabBarController::PointMarket);
        KVTBuyLimitAlertController::showOverWindow(f.window());
        QTest::qWait(kPastAnimation);
        QVERIFY(f.window()->grab().save(dir + "/buy-limit-notice.png"));
    }

    void followsTheWindowsSize()
    {
        GuiFixture f;
        QPointer<KVTBuyLimitAlertController> notice = KVTBuyLimitAlertController::showOverWindow(f.window());
        QTest::qWait(kPastAnimation);
        f.window()->resize(320, 480);
        GuiFixture::settle();
        QCOMPARE(notice->view()->geometry(), f.window()->rect());
        QCOMPARE(notice->alertView()->geometry().center(), f.window()->rect().center());
    }

    void windowClosingTakesAnOpenNoticeAlong()
    {
        QPointer<KVTBuyLimitAlertController> notice;
        {
            GuiFixture f;
            notice = KVTBuyLimitAlertController::showOverWindow(f.window());
            QVERIFY(notice);
        }
        GuiFixture::settle();
        QVERIFY(!notice);
    }
};

QTEST_MAIN(TestBuyLimit)
#include "tst_buylimit.moc"
