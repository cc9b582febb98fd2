/*
 * Tests behaviour shared by KVTBaseViewController and KVTBaseTableViewController subclasses:
 * toasts, the progress overlay, navigation bar look and back button, analytics page views, and
 * ending text editing. Stack places a root screen in a KVTNavigationController inside a visible
 * AppWindow, so each screen's view is loaded and shown. isShowToast reads true when a plain screen
 * may show a new toast: it is false before the view loads and while a toast shows. The plain base
 * drops a toast requested while another shows, whereas the table base queues it.
 */
#include "app/KVTNavigationController.h"
#include "GuiFixture.h"
#include "platform/AnalyticsClient.h"
#include "platform/AppWindow.h"
#include "platform/NavigationBar.h"
#include "platform/ProgressOverlay.h"
#include "platform/Toast.h"
#include "ui/KVTBaseTableViewController.h"
#include "ui/KVTBaseViewController.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Gives the plain base a text field and a button for focus tests, and a page name for analytics.
class KVTSampleController : public KVTBaseViewController
{
public:
    QString pageName() const override { return QStringLiteral("KVTSampleController"); }
    // Set in viewDidLoad, so they stay null until the view is loaded.
    QLineEdit *field = nullptr;
    QPushButton *button = nullptr;

protected:
    void viewDidLoad() override
    {
        // The base setup runs before the widgets are added to the view.
        KVTBaseViewController::viewDidLoad();
        auto *layout = new QVBoxLayout(view());
        field = new QLineEdit(view());
        button = new QPushButton("x", view());
        layout->addWidget(field);
        layout->addWidget(button);
    }
};

// Adds nothing, so the tests see the table base's own defaults.
class KVTSampleTableController : public KVTBaseTableViewController
{
};

// Keeps the window and navigation controller together, so a screen stays shown as long as the
// Stack value lives.
struct Stack
{
    AppWindow window;
    KVTNavigationController *nav;
    explicit Stack(Screen *root)
        : nav(new KVTNavigationController(root))
    {
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
    }
};

// Counts only visible overlays; a hidden overlay still found among the children counts for
// nothing.
int overlaysOn(QWidget *view)
{
    int visible = 0;
    for (auto *o : view->findChildren<ProgressOverlay *>())
        if (o->isVisible())
            ++visible;
    return visible;
}
} // namespace

class TestBaseScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // On the plain base a toast asked for while another shows is dropped (pending 0). Once the
    // first toast ends the gate reopens, and a bottom toast then shows.
    void oneToastAtATimeOnThePlainBase()
    {
        auto *screen = new KVTSampleController;
        QVERIFY2(!screen->isShowToast(), "no toast before the view is loaded");
        screen->makeToastTip("early");
        QVERIFY(!screen->isViewLoaded() || Toast::currentText(screen->view()).isEmpty());

        Stack s(screen);
        screen->makeToastTip("first");
        screen->makeToastTip("second");
        QCOMPARE(Toast::currentText(screen->view()), QString("first"));
        QCOMPARE(Toast::pendingCount(screen->view()), 0);
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()).isEmpty(); }, 3000));
        QVERIFY(screen->isShowToast());
        screen->makeBottomToastTip("third");
        QCOMPARE(Toast::currentText(screen->view()), QString("third"));
    }

    // The table base queues instead: "second" waits while "first" shows, then appears in turn.
    void everyToastOnTheTableBase()
    {
        auto *screen = new KVTSampleTableController;
        Stack s(screen);
        screen->makeToastTip("first");
        screen->makeToastTip("second");
        QCOMPARE(Toast::currentText(screen->view()), QString("first"));
        QCOMPARE(Toast::pendingCount(screen->view()), 1);
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == "second"; }, 3000));
    }

    // A pushed screen shows a toast and is popped and destroyed while the toast runs. The root's
    // gate must stay open.
    void toastOfAClosedScreenIsHarmless()
    {
        auto *root = new KVTSampleController;
        Stack s(root);
        QPointer<KVTSampleController> pushed = new KVTSampleController;
        s.nav->pushViewController(pushed);
        pushed->makeToastTip("bye");
        QCOMPARE(Toast::currentText(pushed->view()), QString("bye"));
        QVERIFY(!pushed->isShowToast());
        s.nav->popViewControllerAnimated(true);
        QVERIFY(GuiFixture::waitFor([&] { return !pushed; }));
        // The dead screen's toast closed no gate but its own.
        QVERIFY(root->isShowToast());

        // A toast of the same length shown now ends after the dead one would
        // have: by then the dead one's end has passed without touching anything.
        root->makeToastTip("after");
        QCOMPARE(Toast::currentText(root->view()), QString("after"));
        QVERIFY(!root->isShowToast());
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(root->view()).isEmpty(); }, 5000));
        QVERIFY(GuiFixture::waitFor([&] { return root->isShowToast(); }));
    }

    // Hiding with no overlay does nothing, and showing twice creates one overlay. One hide then
    // hides it, and on the plain base progressOverlay() is null again afterwards.
    void progressOverlayShowTwiceHideOnce()
    {
        auto *plain = new KVTSampleController;
        auto *table = new KVTSampleTableController;
        Stack a(plain);
        Stack b(table);
        plain->hideProgressOverlay(); // nothing to hide
        table->hideProgressOverlay();
        QVERIFY(!plain->progressOverlay());

        plain->showProgressOverlay();
        plain->showProgressOverlay();
        table->showProgressOverlay();
        table->showProgressOverlay();
        QCOMPARE(plain->view()->findChildren<ProgressOverlay *>().size(), 1);
        QCOMPARE(table->view()->findChildren<ProgressOverlay *>().size(), 1);
        QCOMPARE(overlaysOn(plain->view()), 1);

        plain->hideProgressOverlay();
        table->hideProgressOverlay();
        QVERIFY(!plain->progressOverlay());
        QCOMPARE(overlaysOn(plain->view()), 0);
        QCOMPARE(overlaysOn(table->view()), 0);
        plain->showProgressOverlay();
        QCOMPARE(overlaysOn(plain->view()), 1);
    }

    // The bar title is dark grey (35,35,35) with no shadow line. The root has no left bar item,
    // while a pushed screen gets one that pops back to one screen when tapped.
    void barLookAndBackButton()
    {
        auto *root = new KVTSampleController;
        Stack s(root);
        NavigationBar *bar = s.nav->navigationBar();
        QCOMPARE(bar->titleColor(), QColor(35, 35, 35));
        QVERIFY(!bar->hasShadowLine());
        QVERIFY(!root->leftBarItem());
        auto *table = new KVTSampleTableController;
        s.nav->pushViewController(table);
        QVERIFY(table->leftBarItem());
        GuiFixture::tap(table->leftBarItem());
        QCOMPARE(s.nav->viewControllers().size(), 1);
    }

    // Only the plain screen reports page views under its pageName: begin when shown, end when the
    // table screen covers it, and begin again after the pop.
    void pageViewsUseTheClassName()
    {
        AnalyticsClient *analytics = AnalyticsClient::shared();
        analytics->clearEvents();
        auto *root = new KVTSampleController;
        Stack s(root);
        s.nav->pushViewController(new KVTSampleTableController); // no page views
        s.nav->popViewControllerAnimated(true);
        using E = AnalyticsClient::Event;
        QCOMPARE(analytics->events(), QList<E>({{E::PageBegin, "KVTSampleController"},
                                                {E::PageEnd, "KVTSampleController"},
                                                {E::PageBegin, "KVTSampleController"}}));
    }

    // Focus needs an active window, so the test waits for it first. Tapping another widget, or
    // pushing another screen, takes focus away from the field.
    void editingEndsOnTapOutsideAndOnLeaving()
    {
        auto *screen = new KVTSampleController;
        Stack s(screen);
        s.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        screen->field->setFocus();
        QVERIFY(screen->field->hasFocus());
        GuiFixture::tap(screen->button);
        QVERIFY(!screen->field->hasFocus());

        screen->field->setFocus();
        QVERIFY(screen->field->hasFocus());
        s.nav->pushViewController(new KVTSampleController);
        QVERIFY(!screen->field->hasFocus());
    }
};

QTEST_MAIN(TestBaseScreens)
#include "tst_basescreens.moc"
