/*
 * Checks the buy-limit notice, a dimmed cover over the whole window with a panel in the middle
 * that opens and closes with an animation. Cases show it through the product page's
 * showBuyLimitNotice hook or through showOverWindow, and use opened to wait until the panel is at
 * full size and the background at 0.5. covers asks whether a tap on the tab bar would land on the
 * notice. QPointers track the controller and its view, so a case can wait for both to be deleted
 * after closing or after the window goes.
 */
#include "app/KVTTabBarController.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "mall/exchange/KVTBuyLimitAlertController.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/AppWindow.h"
#include "platform/InputBlocker.h"
#include "platform/TabBar.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestBuyLimit : public QObject
{
    Q_OBJECT

    // The notice has opened wholly: the panel at its full size, the background dimmed.
    static bool opened(const KVTBuyLimitAlertController *notice)
    {
        // A null notice or panel counts as not opened; otherwise the panel must be exactly
        // kPanelWidth by kPanelHeight and the opacity exactly 0.5.
        return notice && notice->alertView()
            && notice->alertView()->size()
            == QSize(KVTBuyLimitAlertController::kPanelWidth, KVTBuyLimitAlertController::kPanelHeight)
            && notice->backgroundOpacity() == 0.5;
    }

    // Whether a tap on the middle of the tab bar lands on the view.
    static bool covers(GuiFixture &f, QWidget *view)
    {
        // Maps the tab bar's centre into window coordinates and asks the window which child is
        // there; the notice covers it if that child is the view or inside it.
        TabBar *bar = f.shell()->tabBar();
        const QPoint at = bar->mapTo(f.window(), bar->rect().center());
        QWidget *hit = f.window()->childAt(at);
        return view && hit && (hit == view || view->isAncestorOf(hit));
    }

    static QWidget *noticeView(GuiFixture &f)
    {
        // Only a direct child of the window with this object name is found.
        return f.window()->findChild<QWidget *>("KVTBuyLimitAlertView", Qt::FindDirectChildrenOnly);
    }

private Q_SLOTS:
    void productPageHookLaysTheNoticeOverTheWindow()
    {
        GuiFixture f;
        // The hook is a static function pointer and must be set before it is called.
        QVERIFY(KVTGoodsDetailsViewController::showBuyLimitNotice);
        KVTGoodsDetailsViewController::showBuyLimitNotice();
        QPointer<QWidget> view = noticeView(f);
        QVERIFY(view);
        // The cover fills the whole window.
        QCOMPARE(view->geometry(), f.window()->rect());
        QVERIFY(covers(f, view));
        auto *close = view->findChild<QPushButton *>();
        QVERIFY(close);
        // The panel the button sits in opens to its full size.
        QWidget *panel = close->parentWidget()->parentWidget();
        QVERIFY(GuiFixture::waitFor([&] {
            return panel->size() == QSize(KVTBuyLimitAlertController::kPanelWidth, KVTBuyLimitAlertController::kPanelHeight);
        }));
        GuiFixture::tap(close);
        // The QPointer turns null once the view has been deleted after closing.
        QVERIFY(GuiFixture::waitFor([&] { return !view; }));
    }

    void opensAndClosesWholly()
    {
        GuiFixture f;
        QPointer<KVTBuyLimitAlertController> notice = KVTBuyLimitAlertController::showOverWindow(f.window());
        QVERIFY(notice);
        QPointer<QWidget> view = notice->view();
        // The target constraints are 240 by 197 as soon as the notice is shown, before checking
        // that the panel has reached them.
        QCOMPARE(notice->widthContraint(), 240);
        QCOMPARE(notice->heightContrait(), 197);
        QVERIFY(GuiFixture::waitFor([&] { return opened(notice); }));
        QCOMPARE(notice->alertView()->size(), QSize(240, 197));
        QCOMPARE(notice->alertView()->geometry().center(), f.window()->rect().center());
        QCOMPARE(notice->backgroundOpacity(), 0.5);
        QVERIFY(covers(f, view));

        // Switching tabs underneath leaves it on top.
        f.shell()->setSelectedIndex(KVTTabBarController::Home);
        QVERIFY(covers(f, view));

        // Keys and taps stop at it: the tab bar beneath stays as it is.
        TabBar *bar = f.shell()->tabBar();
        QSignalSpy tabTaps(bar, &TabBar::tapped);
        GuiFixture::tap(bar, bar->rect().center());
        // Tab, Tab, Space and Return sent to the window must not change the selected tab.
        for (int key : {int(Qt::Key_Tab), int(Qt::Key_Tab), int(Qt::Key_Space), int(Qt::Key_Return)})
            GuiFixture::pressKey(f.window(), key);
        QCOMPARE(f.shell()->selectedIndex(), int(KVTTabBarController::Home));
        QCOMPARE(tabTaps.count(), 0);
        QVERIFY(InputBlocker::isBlocked(bar));
        QWidget *focus = QApplication::focusWidget();
        // Focus stays on the notice or a widget inside it.
        QVERIFY(focus && (focus == view || view->isAncestorOf(focus)));

        GuiFixture::tap(notice->closeButton());
        // Closing drops both constraints to 0 at once.
        QCOMPARE(notice->widthContraint(), 0);
        QCOMPARE(notice->heightContrait(), 0);
        QVERIFY(view); // leaves when the animation has ended
        QVERIFY(GuiFixture::waitFor([&] { return !notice && !view; }));
        GuiFixture::settle();
        QVERIFY(!noticeView(f));
        // Taps reach the tab bar again.
        QVERIFY(!InputBlocker::isBlocked(bar));
        // The tap on the Home item is reported with that index as the signal's first argument.
        GuiFixture::tap(bar, bar->itemRect(KVTTabBarController::Home).center());
        QCOMPARE(tabTaps.count(), 1);
        QCOMPARE(tabTaps.first().at(0).toInt(), int(KVTTabBarController::Home));
    }

    // A picture of the notice for people to look at (KVT_SCREENSHOT_DIR):
    // the page dimmed, tab bar included, and the white panel in the middle.
    void screenshot()
    {
        // Fails unless a screenshot directory is set.
        QVERIFY(!GuiFixture::screenshotDir().isEmpty());
        GuiFixture f;
        f.shell()->setSelectedIndex(KVTTabBarController::PointMarket);
        GuiFixture::settle();
        // A picture of the page before the notice, for comparing pixels against.
        const QImage before = f.window()->grab().toImage();
        QPointer<KVTBuyLimitAlertController> notice = KVTBuyLimitAlertController::showOverWindow(f.window());
        QVERIFY(GuiFixture::waitFor([&] { return opened(notice); }));
        PhoneShots::shoot(f.window(), QStringLiteral("buy-limit-notice"));
        PhoneShots::check(f.window());

        const QImage shot = f.window()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        // Points are in logical pixels, so they are scaled by the device pixel ratio before
        // reading the grabbed image.
        auto pixel = [ratio](const QImage &image, QPoint at) { return image.pixelColor(at * ratio); };
        // Dimmed to about half outside the panel, the tab bar too.
        TabBar *bar = f.shell()->tabBar();
        const QRect panel(notice->alertView()->mapTo(f.window(), QPoint()), notice->alertView()->size());
        for (const QPoint at : {QPoint(5, 5), bar->mapTo(f.window(), QPoint(5, bar->height() / 2))}) {
            const int was = qGray(pixel(before, at).rgb());
            const int now = qGray(pixel(shot, at).rgb());
            // The gray value must be within 3 of half its earlier value: a white 255 halves to
            // 127, so it must now read 124 to 130.
            QVERIFY2(qAbs(now - was / 2) <= 3, qPrintable(QString("%1 -> %2").arg(was).arg(now)));
        }
        // The panel is white, not dimmed, just inside its edge.
        QCOMPARE(pixel(shot, panel.topLeft() + QPoint(10, 10)), QColor(Qt::white));
        QVERIFY(notice->closeButton()->isVisible());
    }

    void followsTheWindowsSize()
    {
        GuiFixture f;
        QPointer<KVTBuyLimitAlertController> notice = KVTBuyLimitAlertController::showOverWindow(f.window());
        QVERIFY(GuiFixture::waitFor([&] { return opened(notice); }));
        // After resizing to 320 by 480 the cover must still fill the window and the panel must be
        // re-centred.
        f.window()->resize(320, 480);
        GuiFixture::settle();
        QCOMPARE(notice->view()->geometry(), f.window()->rect());
        QCOMPARE(notice->alertView()->geometry().center(), f.window()->rect().center());
    }

    void windowClosingTakesAnOpenNoticeAlong()
    {
        // Declared outside the block so the QPointer outlives the fixture and its window.
        QPointer<KVTBuyLimitAlertController> notice;
        {
            GuiFixture f;
            notice = KVTBuyLimitAlertController::showOverWindow(f.window());
            QVERIFY(notice);
        }
        // Settling lets queued events run before checking that the controller went with the
        // window.
        GuiFixture::settle();
        QVERIFY(!notice);
    }
};

QTEST_MAIN(TestBuyLimit)
#include "tst_buylimit.moc"
