/*
 * Owns one app window rooted at the Main storyboard's screen and drives it the way a member would.
 * Input helpers first wait out the window's input block after a transition, then send synthetic
 * mouse, key and wheel events. They recheck through QPointer that the target still exists, since
 * any event may delete it. Wait helpers either poll with QTest or spin a real event loop, and
 * settle flushes deferred deletes and queued calls after anything that tears screens down.
 */
#include "GuiFixture.h"

#include "StandInWebView.h"

#include "app/KVTTabBarController.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Storyboard.h"
#include "platform/TapGuard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QScrollBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QWheelEvent>

GuiFixture::GuiFixture()
    : m_window(std::make_unique<AppWindow>())
{
    // The borrow tab makes its web view when it first shows; screen tests
    // never load the engine for it.
    StandInWebView::registerUnlessTaken();
    m_window->setRootViewController(Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("Main")));
    m_window->makeKeyAndVisible();
    // Settled so that queued startup calls have run before the first test touches the window.
    settle();
}

GuiFixture::~GuiFixture()
{
    m_window.reset();
    // Settling after the window is destroyed runs the deletes and calls it left queued.
    settle();
}

AppWindow *GuiFixture::window() const
{
    return m_window.get();
}

KVTTabBarController *GuiFixture::shell() const
{
    // Null when the root is not a KVTTabBarController.
    return qobject_cast<KVTTabBarController *>(m_window->rootViewController());
}

Screen *GuiFixture::push(const QString &storyboard, const QString &identifier, const QVariantMap &properties) const
{
    Screen *screen = Storyboard::instantiate(storyboard, identifier);
    // Each key names a Qt property, and all of them are set before the screen is pushed.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        screen->setProperty(it.key().toUtf8().constData(), it.value());
    // The screen is pushed onto the stack of whatever topScreen finds, without animation.
    topScreen()->navigationController()->pushViewController(screen, false);
    return screen;
}

Screen *GuiFixture::pushPage(const QString &storyboard, const QString &identifier, bool animated) const
{
    Screen *screen = Storyboard::instantiate(storyboard, identifier);
    screen->setHidesBottomBarWhenPushed(true);
    topScreen()->navigationController()->pushViewController(screen, animated);
    return screen;
}

AlertPanel *GuiFixture::waitForAlert() const
{
    AlertPanel *panel = nullptr;
    waitFor([&] {
        const auto panels = AlertPanel::visiblePanels(window());
        // The last visible panel is taken as the topmost; on timeout, panel stays null.
        panel = panels.isEmpty() ? nullptr : panels.last();
        return panel != nullptr;
    });
    return panel;
}

Screen *GuiFixture::topScreen() const
{
    Screen *top = m_window->topPresentedViewController();
    for (;;) {
        // Unwraps tab shells and stacks until neither is left: a presented tab shell gives its
        // selected tab, a stack there gives its top screen, and so on.
        if (auto *tabs = qobject_cast<TabShell *>(top))
            top = tabs->selectedViewController();
        else if (auto *nav = qobject_cast<NavigationContainer *>(top))
            top = nav->topViewController();
        else
            return top;
    }
}

void GuiFixture::waitForInput()
{
    // There is no wait when input is already accepted; after the timeout the warning is logged and
    // input is sent anyway.
    if (TapGuard::msUntilInputAccepted() > 0 && !QTest::qWaitFor([] { return TapGuard::msUntilInputAccepted() == 0; }))
        qWarning("the window still swallows input after a transition");
}

void GuiFixture::tap(QWidget *widget, QPoint at)
{
    // (-1, -1) stands for the widget's centre.
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QPointer<QWidget> guard(widget);
    // Waiting runs events, and those can delete the widget.
    waitForInput();
    if (!guard)
        return;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void GuiFixture::clickInWindow(QWidget *widget, QPoint at)
{
    waitForInput();
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QWidget *top = widget->window();
    // Sent to the window handle at the mapped point, so the window decides which widget receives
    // it.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, at));
}

QStringList GuiFixture::visibleScrollBars(QWidget *root)
{
    QStringList shown;
    for (QAbstractScrollArea *area : root->findChildren<QAbstractScrollArea *>()) {
        if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible())
            shown << QString::fromLatin1(area->metaObject()->className());
    }
    return shown;
}

void GuiFixture::doubleClickAt(QWidget *window, QPoint at, int gapMs)
{
    waitForInput();
    // An empty spot falls back to the window itself.
    QWidget *first = window->childAt(at);
    if (!first)
        first = window;
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->mapFrom(window, at));
    QTest::qWait(gapMs);
    // The second click goes to whatever lies there by now, as a real one would.
    QWidget *second = window->childAt(at);
    if (!second)
        second = window;
    const QPoint local = second->mapFrom(window, at);
    QPointer<QWidget> alive(second);
    // The second click comes as press, double click, release, each sent only while the widget
    // still exists.
    QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, local);
    if (alive)
        QTest::mouseDClick(second, Qt::LeftButton, Qt::NoModifier, local);
    if (alive)
        QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, local);
}

void GuiFixture::doubleTapInWindow(QWidget *window, QPoint at, int gapMs)
{
    quickTapsInWindow(window, at, at, gapMs);
}

void GuiFixture::quickTapsInWindow(QWidget *window, QPoint first, QPoint second, int gapMs)
{
    waitForInput();
    QWindow *handle = window->windowHandle();
    // Clear of any earlier click, so only these two make a double click.
    int stamp = QTest::lastMouseTimestamp + 2 * QTest::mouseDoubleClickInterval;
    const auto send = [&](QPoint at, QEvent::Type type, Qt::MouseButtons held) {
        qt_handleMouseEvent(handle, QPointF(at), window->mapToGlobal(QPointF(at)), held, Qt::LeftButton, type,
                            Qt::NoModifier, stamp);
    };
    // With a 400 ms interval and a last stamp of 1000, the presses go at 1800 and 1910, 110 ms
    // apart and inside the interval.
    send(first, QEvent::MouseButtonPress, Qt::LeftButton);
    stamp += 30;
    send(first, QEvent::MouseButtonRelease, Qt::NoButton);
    QTest::qWait(gapMs);
    stamp += gapMs;
    send(second, QEvent::MouseButtonPress, Qt::LeftButton);
    stamp += 30;
    send(second, QEvent::MouseButtonRelease, Qt::NoButton);
    // Moved past these taps, so the next QTest click is not paired with them.
    QTest::lastMouseTimestamp = stamp + 2 * QTest::mouseDoubleClickInterval;
    QCoreApplication::processEvents();
}

void GuiFixture::type(QWidget *widget, const QString &text)
{
    widget->setFocus();
    QTest::keyClicks(widget, text);
}

QWidget *GuiFixture::keyboardFocus(QWidget *window)
{
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window, 1000))
            qWarning("window did not become active; keys go to it directly");
    }
    QWidget *focus = QApplication::focusWidget();
    // Focus in another window does not count; the window itself then takes the keys.
    return focus && focus->window() == window ? focus : window;
}

void GuiFixture::pressKey(QWidget *window, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyboardFocus(window), Qt::Key(key), modifiers);
}

void GuiFixture::typeAtFocus(QWidget *window, const QString &text)
{
    // Each character goes wherever focus is by then.
    for (const QChar c : text)
        QTest::keyClicks(keyboardFocus(window), QString(c));
}

void GuiFixture::wheel(QWidget *widget, int notches, QPoint at)
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    // Zero notches sends nothing; a negative count makes i count down to it, with one 120-unit
    // notch per event.
    const int step = notches > 0 ? 1 : -1;
    for (int i = 0; i != notches; i += step) {
        QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, 120 * step),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &event);
    }
}

void GuiFixture::drag(QWidget *widget, QPoint from, QPoint to, int steps)
{
    QPointer<QWidget> alive(widget);
    waitForInput();
    if (!alive)
        return;
    // Moves at a finger's pace, so the kinetic scroll follows each of them;
    // held still at the end, so it ends without a flick.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps && alive; ++i) {
        // QPoint division rounds: going from 0 to 100 in 3 steps moves to 33, 67 and 100, landing
        // exactly on to.
        QTest::mouseMove(widget, from + (to - from) * i / steps);
        QTest::qWait(kDragStepMs);
    }
    if (alive)
        QTest::qWait(kDragHoldMs);
    if (alive)
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

void GuiFixture::dragAndHold(QWidget *widget, QPoint fromGlobal, QPoint toGlobal, int steps)
{
    QPointer<QWidget> alive(widget);
    waitForInput();
    if (!alive)
        return;
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, widget->mapFromGlobal(fromGlobal));
    for (int i = 1; i <= steps && alive; ++i) {
        // Each point is mapped from where the widget stands at that step, so a widget that has
        // moved still gets the intended screen point.
        QTest::mouseMove(widget, widget->mapFromGlobal(fromGlobal + (toGlobal - fromGlobal) * i / steps));
        QTest::qWait(kDragStepMs);
    }
}

bool GuiFixture::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool GuiFixture::waitForInEventLoop(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so a condition that is already true returns at
    // once, even with a zero timeout.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        // Each pass runs a real event loop for 10 ms before checking again.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void GuiFixture::settle()
{
    // Three rounds, since a delete or a queued call can post further ones.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QString GuiFixture::screenshotDir()
{
    const QString dir =
        qEnvironmentVariable("KVT_SCREENSHOT_DIR", QDir::tempPath() + QStringLiteral("/kvt-screenshots"));
    return QDir().mkpath(dir) ? dir : QString();
}

QString GuiFixture::screenshotPath(const QString &name)
{
    return screenshotDir() + QLatin1Char('/') + name;
}

QString GuiFixture::productIdOf(Screen *screen)
{
    if (auto *details = qobject_cast<KVTGoodsDetailsViewController *>(screen))
        return details->productModel().productid;
    // A placeholder counts only for goodsDetails, and its id is read from a dynamic property.
    if (auto *placeholder = qobject_cast<PlaceholderScreen *>(screen);
        placeholder && placeholder->identifier() == QLatin1String("goodsDetails"))
        return placeholder->property("productid").toString();
    return QString();
}
