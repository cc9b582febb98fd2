/*
 * Checks that every kind of modal layer (alerts, the progress overlay, overlays marked as
 * blocking, action sheets and presented screens) keeps keys, clicks, wheel turns and shortcuts
 * away from the screen beneath it. The test also checks that such a layer pulls focus inside
 * itself and holds it, and hands it back when it goes. A Scene puts a FormScreen as the root of a
 * shown AppWindow, showLayer builds the requested layer over it, and insideLayer reads where the
 * application's focus is. Further cases check that InputBlocker's count of layers drops dead ones,
 * that the upper of two layers wins, and that an alert keeps its own keys.
 */
#include "GuiFixture.h"
#include "platform/ActionSheet.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/InputBlocker.h"
#include "platform/ProgressOverlay.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The layer kinds the data-driven cases build through showLayer.
enum class Layer { Alert, AlertWithField, Progress, BlockingOverlay, Sheet, PresentedScreen };

// A screen with the kinds of control a layer must shield: a text field,
// a button, a scrolling area and a window-wide shortcut.
class FormScreen : public Screen
{
public:
    QLineEdit *field = nullptr;
    QPushButton *button = nullptr;
    QScrollArea *scroller = nullptr;
    // Counts clicks and shortcut firings that reach the screen; while a layer is up both must stay
    // at zero.
    int clicks = 0;
    int shortcuts = 0;

protected:
    void viewDidLoad() override
    {
        auto *layout = new QVBoxLayout(view());
        field = new QLineEdit(view());
        button = new QPushButton(QStringLiteral("登录"), view());
        QObject::connect(button, &QPushButton::clicked, view(), [this] { ++clicks; });
        scroller = new QScrollArea(view());
        auto *tall = new QWidget;
        // Far taller than the window, so the area can scroll and a scroll bar value of zero shows
        // that no wheel turn got through.
        tall->setFixedSize(200, 3000);
        scroller->setWidget(tall);
        // Attached to the screen's view, so it fires from anywhere in the window while nothing
        // blocks it.
        auto *shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), view());
        QObject::connect(shortcut, &QShortcut::activated, view(), [this] { ++shortcuts; });
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addWidget(scroller, 1);
    }
};
} // namespace

Q_DECLARE_METATYPE(Layer)

class TestInputBlocking : public QObject
{
    Q_OBJECT

    struct Scene
    {
        AppWindow window;
        // Declared after the window, so the window exists when the constructor hands the screen to
        // it as its root.
        FormScreen *screen = new FormScreen;
        Scene()
        {
            window.setRootViewController(screen);
            window.makeKeyAndVisible();
            // Lets the show and focus events run before a case starts.
            GuiFixture::settle();
        }
    };

    // Returns the widget that focus must stay within: the alert or sheet itself, the overlay, the
    // marked sheet, or the presented screen's view.
    static QWidget *showLayer(Layer kind, Scene &scene)
    {
        switch (kind) {
        case Layer::Alert:
            return new AlertPanel(QStringLiteral("提示"), QStringLiteral("登录已过期"), {QStringLiteral("确定")});
        case Layer::AlertWithField: {
            // The field has the title 密码 and starts empty; the panel is given its address.
            const AlertPanel::TextField field{QStringLiteral("密码"), QString()};
            return new AlertPanel(QStringLiteral("提示"), QString(), {QStringLiteral("取消"), QStringLiteral("确定")},
                                  &field);
        }
        case Layer::Progress: {
            // Parented to the screen's view, so the overlay covers only that screen.
            auto *overlay = new ProgressOverlay(scene.screen->view());
            overlay->showAnimated();
            return overlay;
        }
        case Layer::BlockingOverlay: {
            auto *sheet = new QWidget(&scene.window);
            sheet->setGeometry(scene.window.rect());
            auto *own = new QPushButton(QStringLiteral("立即更新"), sheet);
            own->move(20, 20);
            // The plain widget only blocks because it is marked; its own button gives focus a
            // place to go inside it.
            AppWindow::markBlockingOverlay(sheet);
            sheet->show();
            return sheet;
        }
        case Layer::Sheet:
            return new ActionSheet({QStringLiteral("拍照"), QStringLiteral("从相册选择")});
        case Layer::PresentedScreen: {
            // Drawn over the screen, which stays shown beneath it.
            auto *over = new Screen;
            auto *layout = new QVBoxLayout(over->view());
            layout->addWidget(new QLineEdit(over->view()));
            layout->addWidget(new QPushButton(QStringLiteral("取消"), over->view()));
            scene.screen->presentViewController(over, false);
            return over->view();
        }
        }
        // Not reached for any listed kind.
        return nullptr;
    }

    static bool insideLayer(QWidget *layer)
    {
        QWidget *focus = QApplication::focusWidget();
        // False when nothing has focus.
        return focus && (focus == layer || layer->isAncestorOf(focus));
    }

private Q_SLOTS:
    void keyboardAndMouseStopAtTheLayer_data()
    {
        QTest::addColumn<Layer>("kind");
        // Deleted while shown rather than hidden first.
        QTest::addColumn<bool>("deleted");
        QTest::newRow("alert") << Layer::Alert << false;
        QTest::newRow("alert with a text field") << Layer::AlertWithField << false;
        QTest::newRow("progress overlay") << Layer::Progress << false;
        QTest::newRow("blocking overlay (update prompt, notice, sheet)") << Layer::BlockingOverlay << false;
        QTest::newRow("action sheet") << Layer::Sheet << false;
        QTest::newRow("presented screen") << Layer::PresentedScreen << false;
        QTest::newRow("progress overlay, deleted") << Layer::Progress << true;
        QTest::newRow("blocking overlay, deleted") << Layer::BlockingOverlay << true;
    }

    void keyboardAndMouseStopAtTheLayer()
    {
        QFETCH(Layer, kind);
        QFETCH(bool, deleted);
        Scene scene;
        FormScreen *s = scene.screen;
        s->field->setFocus();
        // The field has focus before the layer comes, so the later checks show focus moving away
        // and coming back.
        QCOMPARE(GuiFixture::keyboardFocus(&scene.window), s->field);

        // A guarded pointer, so a layer deleted while shown reads as null rather than dangling.
        QPointer<QWidget> layer = showLayer(kind, scene);
        QVERIFY(layer);
        GuiFixture::settle();
        // Focus leaves what the layer covers.
        QVERIFY(insideLayer(layer));

        // Tab never reaches the controls beneath, however often.
        for (int i = 0; i < 6; ++i) {
            GuiFixture::pressKey(&scene.window, Qt::Key_Tab);
            QVERIFY2(insideLayer(layer), qPrintable(QString("after %1 tabs").arg(i + 1)));
        }
        GuiFixture::pressKey(&scene.window, Qt::Key_Backtab);
        QVERIFY(insideLayer(layer));

        // Typing, Space and Enter: nothing beneath hears them, neither at
        // the focus nor sent to the controls themselves.
        GuiFixture::typeAtFocus(&scene.window, QStringLiteral("abc"));
        // Keys sent straight to the field, bypassing focus, must also be dropped.
        QTest::keyClicks(s->field, QStringLiteral("xyz"));
        QCOMPARE(s->field->text(), QString());
        QTest::keyClick(s->button, Qt::Key_Space);
        QTest::keyClick(s->button, Qt::Key_Return);
        QTest::keyClick(s->button, Qt::Key_Enter);
        QCOMPARE(s->clicks, 0);
        GuiFixture::pressKey(&scene.window, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(s->shortcuts, 0);

        // Focus given from code bounces back into the layer.
        s->button->setFocus();
        QVERIFY(insideLayer(layer));

        // Mouse and wheel alike.
        GuiFixture::tap(s->button);
        QCOMPARE(s->clicks, 0);
        // The wheel is turned both over the scroller and over the layer; neither may move the
        // scroll bar.
        GuiFixture::wheel(s->scroller->viewport(), -3);
        GuiFixture::wheel(layer, -3);
        QCOMPARE(s->scroller->verticalScrollBar()->value(), 0);

        // Gone, the layer hands focus back and everything answers again.
        if (deleted) {
            // Deleted while still shown; the field must be unblocked once the deletion has been
            // processed.
            delete layer.data();
            GuiFixture::settle();
            QVERIFY(!InputBlocker::isBlocked(s->field));
            // Deleted, it has no focus to hand back: a tap gives it.
            GuiFixture::tap(s->field);
        } else {
            // Each kind is closed its own way: an alert closes, a presented screen is dismissed,
            // and the rest are hidden.
            if (auto *panel = qobject_cast<AlertPanel *>(layer.data()))
                panel->close();
            else if (kind == Layer::PresentedScreen)
                s->dismissViewControllerAnimated(false);
            else
                layer->hide();
            GuiFixture::settle();
            QVERIFY(!InputBlocker::isBlocked(s->field));
        }
        // In both branches the field ends up with focus, and typing, Space and the shortcut each
        // reach the screen exactly once.
        QCOMPARE(GuiFixture::keyboardFocus(&scene.window), s->field);
        GuiFixture::typeAtFocus(&scene.window, QStringLiteral("ok"));
        QCOMPARE(s->field->text(), QString("ok"));
        QTest::keyClick(s->button, Qt::Key_Space);
        QCOMPARE(s->clicks, 1);
        GuiFixture::pressKey(&scene.window, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(s->shortcuts, 1);
    }

    void deadLayersLeaveTheList_data()
    {
        QTest::addColumn<Layer>("kind");
        // The layer dies alone, the screen staying; else with the window.
        QTest::addColumn<bool>("alone");
        QTest::newRow("alert, with the window") << Layer::Alert << false;
        QTest::newRow("progress overlay, alone") << Layer::Progress << true;
        QTest::newRow("progress overlay, with the window") << Layer::Progress << false;
        QTest::newRow("blocking overlay, alone") << Layer::BlockingOverlay << true;
        QTest::newRow("blocking overlay, with the window") << Layer::BlockingOverlay << false;
        QTest::newRow("action sheet, with the window") << Layer::Sheet << false;
    }

    void deadLayersLeaveTheList()
    {
        QFETCH(Layer, kind);
        QFETCH(bool, alone);
        // Read before the scene exists, since the scene may add layers of its own, which is why
        // withScene is read separately.
        const qsizetype before = InputBlocker::layerCount();
        {
            Scene scene;
            const qsizetype withScene = InputBlocker::layerCount();
            QPointer<QWidget> layer = showLayer(kind, scene);
            QVERIFY(layer);
            GuiFixture::settle();
            QVERIFY(InputBlocker::layerCount() > withScene);
            if (alone) {
                // Deleted later, so the settle that follows must run the deletion before the
                // guarded pointer reads null.
                layer->deleteLater();
                GuiFixture::settle();
                QVERIFY(!layer);
                QCOMPARE(InputBlocker::layerCount(), withScene);
            }
        }
        GuiFixture::settle();
        // Once the scene is gone, with its window and every layer, the count is back where it
        // started.
        QCOMPARE(InputBlocker::layerCount(), before);
    }

    void alertKeepsItsOwnKeys()
    {
        Scene scene;
        // An untitled, empty field, so the alert has a text field to hold focus.
        const AlertPanel::TextField field{QString(), QString()};
        auto *panel = new AlertPanel(QStringLiteral("提示"), QString(), {QStringLiteral("取消"), QStringLiteral("确定")},
                                     &field);
        int answered = -1;
        connect(panel, &AlertPanel::buttonClicked, this, [&](int index) { answered = index; });
        bool cancelled = false;
        connect(panel, &AlertPanel::cancelled, this, [&] { cancelled = true; });
        GuiFixture::settle();
        GuiFixture::typeAtFocus(&scene.window, QStringLiteral("pw"));
        QCOMPARE(panel->textFieldText(), QString("pw"));
        // Tab stays on the field: the alert's buttons take no focus, so
        // Space and Return answer nothing (a tap does).
        for (int i = 0; i < 3; ++i) {
            GuiFixture::pressKey(&scene.window, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), panel->textField());
        }
        GuiFixture::pressKey(&scene.window, Qt::Key_Space);
        GuiFixture::pressKey(&scene.window, Qt::Key_Return);
        // Space went into the field as a character and Return added nothing, and neither answered
        // the alert.
        QCOMPARE(panel->textFieldText(), QString("pw "));
        QCOMPARE(answered, -1);
        // Escape is the system cancelling it.
        GuiFixture::pressKey(&scene.window, Qt::Key_Escape);
        QVERIFY(cancelled);
        QCOMPARE(answered, -1);
    }

    // A screen presented over a presented screen: what asks for focus
    // beneath either of them gets the upper one; dismissed, it hands focus
    // back to the one beneath.
    void presentedOverPresentedTheUpperTakesFocus()
    {
        Scene scene;
        // Presents a screen holding one text field over the given screen, without animation.
        const auto present = [](Screen *from) {
            auto *over = new Screen;
            auto *layout = new QVBoxLayout(over->view());
            auto *field = new QLineEdit(over->view());
            layout->addWidget(field);
            from->presentViewController(over, false);
            return over;
        };
        Screen *middle = present(scene.screen);
        Screen *upper = present(middle);
        GuiFixture::settle();
        QVERIFY(insideLayer(upper->view()));
        // Focus asked for by a field beneath either presented screen goes to the upper one, both
        // at once and after a Tab.
        for (QWidget *beneath : QList<QWidget *>{scene.screen->field, middle->view()->findChild<QLineEdit *>()}) {
            beneath->setFocus();
            QVERIFY(insideLayer(upper->view()));
            GuiFixture::pressKey(&scene.window, Qt::Key_Tab);
            QVERIFY(insideLayer(upper->view()));
        }
        upper->dismissViewControllerAnimated(false);
        GuiFixture::settle();
        // With the upper one dismissed, the middle screen takes focus and keeps it against the
        // root field.
        QVERIFY(insideLayer(middle->view()));
        scene.screen->field->setFocus();
        QVERIFY(insideLayer(middle->view()));
    }

    // A screen presented while an alert is up comes beneath the alert,
    // which keeps the focus; the screen gets it once the alert goes.
    void screenPresentedUnderAnAlertLeavesItTheFocus()
    {
        Scene scene;
        auto *panel = new AlertPanel(QStringLiteral("提示"), QStringLiteral("登录已过期"), {QStringLiteral("确定")});
        GuiFixture::settle();
        QVERIFY(insideLayer(panel));
        auto *over = new Screen;
        auto *field = new QLineEdit(over->view());
        // Presented after the alert was shown, yet it comes beneath it.
        scene.screen->presentViewController(over, false);
        GuiFixture::settle();
        QVERIFY(insideLayer(panel));
        GuiFixture::typeAtFocus(&scene.window, QStringLiteral("1"));
        // Typing goes to the alert, not to the new screen's field.
        QCOMPARE(field->text(), QString());
        panel->close();
        GuiFixture::settle();
        // Once the alert closes, focus moves into the screen presented under it.
        QVERIFY(insideLayer(over->view()));
    }

    void twoLayersTheUpperWins()
    {
        Scene scene;
        auto *overlay = new ProgressOverlay(scene.screen->view());
        overlay->showAnimated();
        auto *panel = new AlertPanel(QStringLiteral("提示"), QString(), {QStringLiteral("确定")});
        int answered = -1;
        connect(panel, &AlertPanel::buttonClicked, this, [&](int index) { answered = index; });
        GuiFixture::settle();
        // The alert came after the overlay, so the overlay is blocked and the alert's button is
        // not.
        QVERIFY(InputBlocker::isBlocked(overlay));
        QVERIFY(!InputBlocker::isBlocked(panel->findChild<QPushButton *>()));
        GuiFixture::tap(panel->findChild<QPushButton *>());
        // The alert's only button answers with index 0.
        QCOMPARE(answered, 0);
        GuiFixture::settle();
        // The overlay still shields the screen.
        QVERIFY(InputBlocker::isBlocked(scene.screen->button));
        overlay->hideAnimated();
        // Checked right after hideAnimated, with no settle in between, so the unblocking happens
        // at once rather than when the animation ends.
        QVERIFY(!InputBlocker::isBlocked(scene.screen->button));
    }
};

// Needs a full application, since the cases show windows and move focus.
QTEST_MAIN(TestInputBlocking)
#include "tst_inputblocking.moc"
