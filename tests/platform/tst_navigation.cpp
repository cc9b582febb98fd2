/*
 * Drives screens through a navigation controller, a tab shell and presentations on an AppWindow,
 * and checks the order of their lifecycle calls. Each RecordingScreen appends "<name>:<call>" to
 * the shared g_log. The tests compare that log with the expected order after each push, pop, tab
 * switch, present, dismiss and root replacement. Further tests cover the swipe-back decision, the
 * placeholder given for unknown storyboard pairs, the hit area of the back button and the elision
 * of long titles.
 */
#include "app/KVTNavigationController.h"
#include "GuiFixture.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/NavigationBar.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Storyboard.h"
#include "platform/TabShell.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QDir>
#include <QCoreApplication>
#include <memory>
#include <QRegularExpression>
#include <QTest>

namespace {
// Shared by every RecordingScreen. init clears it, so each test function starts with an empty log.
QStringList g_log;

// Writes every lifecycle call to the shared log as "<name>:<call>".
class RecordingScreen : public Screen
{
public:
    explicit RecordingScreen(const QString &name)
        : m_name(name)
    {
    }
    // Counts viewDidLoad calls. lifecycleOnPushAndPop uses it to check that a screen shown again
    // is not loaded a second time.
    int loads = 0;
    // Holds the value seen during the most recent viewWillAppear. It stays true for screens that
    // have no navigation controller.
    bool gestureEnabledOnAppear = true;

protected:
    void viewDidLoad() override
    {
        ++loads;
        g_log << m_name + ":load";
    }
    void viewWillAppear(bool) override
    {
        g_log << m_name + ":willAppear";
        // A screen used as a window root or as a modal has no navigation controller, so the flag
        // is left as it was.
        if (auto *nav = navigationController())
            gestureEnabledOnAppear = nav->interactivePopGestureRecognizer()->isEnabled();
    }
    void viewDidAppear(bool) override { g_log << m_name + ":didAppear"; }
    void viewWillDisappear(bool) override { g_log << m_name + ":willDisappear"; }
    void viewDidDisappear(bool) override { g_log << m_name + ":didDisappear"; }

private:
    QString m_name;
};
} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { g_log.clear(); }

    void lifecycleOnPushAndPop()
    {
        AppWindow window;
        auto *a = new RecordingScreen("a");
        auto *nav = new KVTNavigationController(a);
        window.setRootViewController(nav);
        QVERIFY2(g_log.isEmpty(), "nothing loads before the window is shown");
        window.makeKeyAndVisible();
        // Loading happens only once the window is shown, and then runs load, willAppear and
        // didAppear in that order.
        QCOMPARE(g_log, QStringList({"a:load", "a:willAppear", "a:didAppear"}));

        g_log.clear();
        auto *b = new RecordingScreen("b");
        nav->pushViewController(b);
        // The outgoing screen hears willDisappear before the new one loads, and didDisappear comes
        // before the new screen's didAppear.
        QCOMPARE(g_log, QStringList({"a:willDisappear", "b:load", "b:willAppear", "a:didDisappear", "b:didAppear"}));
        // Swipe-back is off while a push is in progress and is back on once it finishes.
        QVERIFY(!b->gestureEnabledOnAppear);
        QVERIFY(nav->interactivePopGestureRecognizer()->isEnabled());

        g_log.clear();
        // The popped screen is returned. The QPointer becomes null once that screen is deleted,
        // which happens only after the event loop settles.
        QPointer<Screen> popped = nav->popViewControllerAnimated(true);
        QCOMPARE(g_log, QStringList({"b:willDisappear", "a:willAppear", "b:didDisappear", "a:didAppear"}));
        QCOMPARE(a->loads, 1);
        GuiFixture::settle();
        QVERIFY2(!popped, "a popped screen is released");
    }

    void popToRootAndToScreen()
    {
        AppWindow window;
        auto *a = new RecordingScreen("a");
        auto *nav = new KVTNavigationController(a);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        auto *b = new RecordingScreen("b");
        nav->pushViewController(b);
        nav->pushViewController(new RecordingScreen("c"));
        nav->pushViewController(new RecordingScreen("d"));

        g_log.clear();
        // Popping from d back to b: c, which sat in the middle, gets no lifecycle calls, and only
        // d and b appear in the log.
        nav->popToViewController(b);
        QCOMPARE(nav->viewControllers(), QList<Screen *>({a, b}));
        QCOMPARE(g_log, QStringList({"d:willDisappear", "b:willAppear", "d:didDisappear", "b:didAppear"}));

        nav->popToRootViewControllerAnimated();
        QCOMPARE(nav->viewControllers(), QList<Screen *>({a}));
        QVERIFY(a->isAppeared());
    }

    void tabSwitchByTapAndCode()
    {
        AppWindow window;
        auto *shell = new TabShell;
        auto *first = new RecordingScreen("first");
        auto *second = new RecordingScreen("second");
        TabBarItem item;
        item.title = "1";
        shell->addChildViewController(first, item);
        item.title = "2";
        shell->addChildViewController(second, item);
        window.setRootViewController(shell);
        window.makeKeyAndVisible();
        // Only the selected tab loads when the window is shown. The second tab loads when it is
        // first selected.
        QCOMPARE(g_log, QStringList({"first:load", "first:willAppear", "first:didAppear"}));

        g_log.clear();
        // Taps the centre of the second item's rect, the same way a finger would.
        GuiFixture::tap(shell->tabBar(), shell->tabBar()->itemRect(1).center());
        QCOMPARE(shell->selectedIndex(), 1);
        QCOMPARE(g_log,
                 QStringList({"first:willDisappear", "second:load", "second:willAppear", "first:didDisappear",
                              "second:didAppear"}));

        g_log.clear();
        // Selecting a tab from code gives the same order of calls as a tap, and the first tab,
        // already loaded, does not load again.
        shell->setSelectedIndex(0);
        QCOMPARE(g_log, QStringList({"second:willDisappear", "first:willAppear", "second:didDisappear",
                                     "first:didAppear"}));
    }

    void presentDismissAndTopMost()
    {
        AppWindow window;
        auto *root = new RecordingScreen("root");
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        g_log.clear();

        auto *modal = new RecordingScreen("modal");
        root->presentViewController(modal);
        QCOMPARE(g_log, QStringList({"root:willDisappear", "modal:load", "modal:willAppear", "root:didDisappear",
                                     "modal:didAppear"}));
        auto *nav = new KVTNavigationController(new RecordingScreen("inner"));
        modal->presentViewController(nav);
        QCOMPARE(window.topPresentedViewController(), nav);
        QCOMPARE(nav->presentingViewController(), modal);
        // Screens inside a presented container still report the presenting window as theirs.
        QCOMPARE(nav->viewControllers().first()->window(), &window);

        g_log.clear();
        // Dismissing from the middle takes everything above along.
        QPointer<Screen> gone = nav;
        // Dismissing from root removes both modal and nav. Only the topmost visible screen (inner)
        // and root get calls, while modal gets none.
        root->dismissViewControllerAnimated(true);
        QCOMPARE(g_log, QStringList({"inner:willDisappear", "root:willAppear", "inner:didDisappear",
                                     "root:didAppear"}));
        QCOMPARE(window.topPresentedViewController(), root);
        GuiFixture::settle();
        QVERIFY(!gone);
    }

    void rootReplacementDropsEverything()
    {
        AppWindow window;
        auto *root = new RecordingScreen("old");
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        auto *modal = new RecordingScreen("modal");
        root->presentViewController(modal);
        QPointer<Screen> oldRoot = root, oldModal = modal;

        g_log.clear();
        window.setRootViewController(new RecordingScreen("new"));
        // Only the visible modal gets disappear calls. The old root, which was hidden under it,
        // gets none before being released.
        QCOMPARE(g_log, QStringList({"modal:willDisappear", "new:load", "new:willAppear", "modal:didDisappear",
                                     "new:didAppear"}));
        GuiFixture::settle();
        QVERIFY(!oldRoot);
        QVERIFY(!oldModal);
        QCOMPARE(window.topPresentedViewController(), window.rootViewController());
    }

    void swipeBackDecision()
    {
        AppWindow window;
        auto *nav = new KVTNavigationController(new RecordingScreen("a"));
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        SwipeBackGesture *swipe = nav->interactivePopGestureRecognizer();
        // With a single screen there is nothing to pop back to, so the swipe does not begin and
        // trigger does nothing.
        QVERIFY2(!nav->gestureRecognizerShouldBegin(swipe), "never on the first screen");
        QVERIFY(!swipe->trigger());
        // Only the controller's own swipe is restricted; any other recognizer, including none, is
        // allowed.
        QVERIFY2(nav->gestureRecognizerShouldBegin(nullptr), "other recognizers always begin");

        nav->pushViewController(new RecordingScreen("b"));
        QVERIFY(nav->gestureRecognizerShouldBegin(swipe));
        swipe->setEnabled(false); // as during a transition
        QVERIFY(!swipe->trigger());
        swipe->setEnabled(true);
        // With the swipe enabled and two screens, trigger pops back to the first.
        QVERIFY(swipe->trigger());
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // Modules load from beside the executable only, never from the folder
    // the library happened to be built in.
    void modulesLoadOnlyFromBesideTheExecutable()
    {
        const QDir here(QCoreApplication::applicationDirPath());
        // A module file beside the test would make instantiate succeed, so the test can only check
        // the fallback when none is present.
        if (!here.entryList({"*kvtweb*"}, QDir::Files).isEmpty())
            QSKIP("a web module sits beside this test");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not load kvtweb"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Home/Web"));
        // The placeholder is never put into a window, so unique_ptr is what deletes it.
        std::unique_ptr<Screen> s(Storyboard::instantiate("Home", "Web"));
        QVERIFY(qobject_cast<PlaceholderScreen *>(s.get()));
    }

    void unregisteredPairGivesPlaceholder()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NoSuchBoard/nothing"));
        Screen *s = Storyboard::instantiate("NoSuchBoard", "nothing");
        auto *placeholder = qobject_cast<PlaceholderScreen *>(s);
        QVERIFY(placeholder);
        // The placeholder's title is the pair it was asked for, written as "board/identifier".
        QCOMPARE(placeholder->title(), QString("NoSuchBoard/nothing"));
        // It can be walked like any screen.
        AppWindow window;
        auto *nav = new KVTNavigationController(new RecordingScreen("a"));
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        nav->pushViewController(placeholder);
        QVERIFY(placeholder->isAppeared());
        QVERIFY(Storyboard::registeredPairs().contains("Main/Main"));
        // The same back button as every pushed screen, and it pops.
        auto *back = qobject_cast<QAbstractButton *>(placeholder->leftBarItem());
        QVERIFY(back);
        QCOMPARE(back->objectName(), QString("backButton"));
        back->click();
        // QTRY_COMPARE keeps polling because the pop may finish only after an animation.
        QTRY_COMPARE(nav->viewControllers().size(), 1);
    }

    // A tap beside the chevron, where a finger lands, still goes back.
    void backButtonTakesAFingerBesideTheChevron_data()
    {
        QTest::addColumn<QPoint>("offset"); // from the chevron's middle
        QTest::newRow("on it") << QPoint(0, 0);
        QTest::newRow("right of it") << QPoint(16, 0);
        QTest::newRow("below it") << QPoint(0, 16);
        QTest::newRow("above it") << QPoint(4, -16);
    }
    void backButtonTakesAFingerBesideTheChevron()
    {
        QFETCH(QPoint, offset);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NoSuchBoard/nothing"));
        AppWindow window;
        auto *nav = new KVTNavigationController(new RecordingScreen("a"));
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        // Pushed without animation so that after settle the back button's geometry is final.
        nav->pushViewController(Storyboard::instantiate("NoSuchBoard", "nothing"), false);
        GuiFixture::settle();
        auto *back = qobject_cast<ImageButton *>(nav->viewControllers().last()->leftBarItem());
        QVERIFY(back);
        // The chevron is drawn 5 points left of the button's box, 12 by 20 points.
        const QRect box = back->contentsRect();
        // The chevron's left edge is box.left() - 5 and its centre is 6 further right, half of 12;
        // its vertical centre is half of 20 below the top. For a box at (8,4), the centre is
        // (9,14) in the button's coordinates.
        const QPoint chevron = back->mapTo(&window, QPoint(box.left() - 5 + 6, box.top() + 10));
        const QPoint at = chevron + offset;
        // The tap goes to whatever widget actually lies under the point, so the test passes only
        // if the button's hit area, or something forwarding to it, covers that spot.
        QWidget *target = window.childAt(at);
        QVERIFY(target);
        GuiFixture::tap(target, target->mapFrom(&window, at));
        QTRY_COMPARE(nav->viewControllers().size(), 1);
    }

    // A title wider than the bar ends in an ellipsis instead of being cut
    // at both ends; the whole title is kept.
    void longTitlesAreElided_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("elided");
        // "积分商城" is short enough to fit in the bar as it is; the two long rows are too wide for
        // any bar.
        QTest::newRow("short") << "积分商城" << false;
        QTest::newRow("long pair") << "ManageAddress/SelectProvinceAndCityForTheDeliveryAddress" << true;
        QTest::newRow("long Chinese") << QString("积分商城").repeated(10) << true;
    }
    void longTitlesAreElided()
    {
        QFETCH(QString, title);
        QFETCH(bool, elided);
        AppWindow window;
        auto *nav = new KVTNavigationController(new RecordingScreen("a"));
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        auto *screen = new RecordingScreen("b");
        screen->setTitle(title);
        nav->pushViewController(screen, false);
        GuiFixture::settle();
        auto *label = nav->navigationBar()->findChild<QLabel *>("navigationTitle");
        QVERIFY(label);
        // The bar keeps the full title even when the label shows a shortened form.
        QCOMPARE(nav->navigationBar()->title(), title);
        // U+2026 is the single-character ellipsis, which must appear only at the end, so only the
        // tail is cut off.
        QCOMPARE(label->text().endsWith(QChar(0x2026)), elided);
        QCOMPARE(label->text() == title, !elided);
        // Whatever the label shows must fit within its width in the label's own font.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        if (elided)
            QVERIFY(title.startsWith(label->text().chopped(1)));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
