/*
 * Checks the tab shell that GuiFixture builds: the five tabs' titles, icons, font and colours;
 * that each tab is its own KVTNavigationController stack holding one titled root; the highlight
 * colour per tab, whether chosen by a tap or by setSelectedIndex; and that the tab bar's hidden
 * state follows the selected tab's stack. It also covers the back button pushed screens get, and
 * backToMall swapping the whole shell for one opened on the mall tab. Each test makes its own
 * GuiFixture, so no state carries from one test to the next.
 */
#include "app/KVTNavigationController.h"
#include "app/KVTTabBarController.h"
#include "GuiFixture.h"
#include "platform/AppWindow.h"
#include "platform/NamedImage.h"
#include "platform/PlaceholderScreen.h"
#include "platform/TabBar.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>
#include <QTest>

namespace {
// Smallest concrete screen, used only as something to push onto a stack.
class PlainScreen : public KVTBaseViewController
{
public:
    QString pageName() const override { return QStringLiteral("PlainScreen"); }
};

// QList::value gives null for an index out of range, and qobject_cast gives null for a tab that is
// not a NavigationContainer, so callers must check the result.
NavigationContainer *navOf(KVTTabBarController *shell, int index)
{
    return qobject_cast<NavigationContainer *>(shell->viewControllers().value(index));
}
} // namespace

class TestTabShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fiveTabsWithTheirLook()
    {
        GuiFixture f;
        TabBar *bar = f.shell()->tabBar();
        QCOMPARE(bar->count(), 5);
        const QStringList titles{"首  页", "投  资", "借  款", "积分商城", "服  务"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(bar->item(i).title, titles.at(i));
            QVERIFY2(!bar->item(i).image.isNull() && !bar->item(i).selectedImage.isNull(), qPrintable(titles.at(i)));
            QCOMPARE(bar->item(i).titleFont.pixelSize(), 13);
            // At start only tab 0 is selected, so it alone has the highlight colour and the other
            // four are grey.
            QCOMPARE(bar->titleColorOf(i), i == 0 ? QColor(255, 183, 28) : QColor(101, 101, 101));
            // Each tab is its own stack whose root carries the tab's title.
            NavigationContainer *nav = navOf(f.shell(), i);
            QVERIFY(qobject_cast<KVTNavigationController *>(nav));
            QCOMPARE(nav->viewControllers().size(), 1);
            QCOMPARE(nav->viewControllers().first()->title(), titles.at(i));
        }
        QCOMPARE(f.shell()->selectedIndex(), 0);
    }

    void selectedTitleColour_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("byTap");
        QTest::addColumn<QColor>("colour");
        // One highlight colour per tab, in tab order; tab 0's matches the one
        // fiveTabsWithTheirLook sees on start.
        const QList<QColor> colours{{255, 183, 28}, {247, 93, 118}, {77, 174, 242}, {255, 120, 47}, {141, 138, 254}};
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("tab %d by tap", i) << i << true << colours.at(i);
            QTest::addRow("tab %d by code", i) << i << false << colours.at(i);
        }
    }

    void selectedTitleColour()
    {
        QFETCH(int, index);
        QFETCH(bool, byTap);
        QFETCH(QColor, colour);
        GuiFixture f;
        TabBar *bar = f.shell()->tabBar();
        // Start elsewhere so every case is a real change of tab.
        f.shell()->setSelectedIndex(index == 2 ? 1 : 2);
        if (byTap)
            GuiFixture::tap(bar, bar->itemRect(index).center());
        else
            f.shell()->setSelectedIndex(index);
        QCOMPARE(f.shell()->selectedIndex(), index);
        QCOMPARE(bar->titleColorOf(index), colour);
        // Selecting must also make the new tab's controller appear, not just recolour its title.
        QVERIFY(f.shell()->selectedViewController()->isAppeared());
    }

    void tabBarHiddenWhilePushed()
    {
        GuiFixture f;
        f.shell()->setSelectedIndex(KVTTabBarController::PointMarket);
        NavigationContainer *nav = navOf(f.shell(), KVTTabBarController::PointMarket);
        QVERIFY(!f.shell()->isTabBarHidden());
        auto *pushed = new PlainScreen;
        nav->pushViewController(pushed);
        QVERIFY(pushed->hidesBottomBarWhenPushed());
        QVERIFY(f.shell()->isTabBarHidden());
        nav->popViewControllerAnimated(true);
        QVERIFY(!f.shell()->isTabBarHidden());
        // Another tab's stack does not decide for the selected one.
        nav->pushViewController(new PlainScreen);
        f.shell()->setSelectedIndex(KVTTabBarController::Home);
        QVERIFY(!f.shell()->isTabBarHidden());
        f.shell()->setSelectedIndex(KVTTabBarController::PointMarket);
        QVERIFY(f.shell()->isTabBarHidden());
    }

    void backButtonFromTheSecondScreenOn()
    {
        GuiFixture f;
        NavigationContainer *nav = navOf(f.shell(), 0);
        auto *first = new PlainScreen;
        // The test builds its own stack and makes it the window's root, replacing the shell, so
        // the pushes here start from a plain root.
        auto *rootNav = new KVTNavigationController(first);
        f.window()->setRootViewController(rootNav);
        QVERIFY(first->isAppeared());
        QVERIFY2(!first->leftBarItem(), "the root of a stack has no back button");

        auto *second = new PlainScreen;
        rootNav->pushViewController(second);
        QWidget *back = second->leftBarItem();
        QVERIFY(back);
        QCOMPARE(back->objectName(), QString("backButton"));
        // Tapping back pops the second screen, leaving only the first on the stack.
        GuiFixture::tap(back);
        QCOMPARE(rootNav->viewControllers(), QList<Screen *>({first}));
        Q_UNUSED(nav);
    }

    void backToMallReplacesTheRoot()
    {
        GuiFixture f;
        NavigationContainer *nav = navOf(f.shell(), 0);
        nav->pushViewController(new PlainScreen);
        // The QPointer turns null once the old shell is deleted; settle gives any deferred
        // deletion time to run first.
        QPointer<KVTTabBarController> old = f.shell();
        KVTTabBarController::backToMall(f.window());
        GuiFixture::settle();
        QVERIFY(!old);
        QVERIFY(f.shell());
        QCOMPARE(f.shell()->selectedIndex(), int(KVTTabBarController::PointMarket));
        // Index 3 is the mall tab; this is its entry in the highlight colours of
        // selectedTitleColour_data.
        QCOMPARE(f.shell()->tabBar()->titleColorOf(3), QColor(255, 120, 47));
        QVERIFY(!f.shell()->isTabBarHidden());
        // Opened on the mall directly: no other tab loaded or showed a screen.
        for (int i = 0; i < int(f.shell()->viewControllers().size()); ++i) {
            NavigationContainer *tab = navOf(f.shell(), i);
            QVERIFY(tab);
            Screen *root = tab->viewControllers().value(0);
            // A tab whose root has not been created counts as not loaded, so only the mall tab may
            // have a loaded root.
            QCOMPARE(root && root->isViewLoaded(), i == KVTTabBarController::PointMarket);
            QCOMPARE(tab->isAppeared(), i == KVTTabBarController::PointMarket);
        }
    }
};

QTEST_MAIN(TestTabShell)
#include "tst_tabshell.moc"
