#pragma once

#include <QPoint>
#include <Qt>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class AlertPanel;
class AppWindow;
class KVTTabBarController;
class Screen;
class QWidget;

// One window with the app's tab shell as its root, shown offscreen, plus
// the tap, type and wait helpers the screen tests share.
class GuiFixture
{
public:
    GuiFixture();
    ~GuiFixture();

    AppWindow *window() const;
    KVTTabBarController *shell() const;
    // The screen on top of the selected tab's stack (or of the presented chain).
    Screen *topScreen() const;
    // The storyboard's screen with these properties set, pushed without
    // animation onto the top screen's stack.
    Screen *push(const QString &storyboard, const QString &identifier, const QVariantMap &properties = {}) const;
    template <class T>
    T *push(const QString &storyboard, const QString &identifier, const QVariantMap &properties = {}) const
    {
        return qobject_cast<T *>(push(storyboard, identifier, properties));
    }
    // The storyboard's screen pushed as the app's openers push pages: onto
    // the top screen's stack with the bottom bar hidden.
    Screen *pushPage(const QString &storyboard, const QString &identifier, bool animated) const;
    template <class T>
    T *pushPage(const QString &storyboard, const QString &identifier, bool animated) const
    {
        return qobject_cast<T *>(pushPage(storyboard, identifier, animated));
    }
    // The topmost alert on the window once one shows; null if none does.
    AlertPanel *waitForAlert() const;

    // Taps wait until the window takes input again after a transition (a
    // member's taps are never that quick).
    static void tap(QWidget *widget, QPoint at = QPoint(-1, -1));
    // A click where the member would press: at widget's point (its centre
    // by default) in its window, taken by whatever lies on top there.
    static void clickInWindow(QWidget *widget, QPoint at = QPoint(-1, -1));
    static void waitForInput();
    // A double click at a point of window (its own coordinates), the second
    // click gapMs after the first and on whatever lies there by then.
    static void doubleClickAt(QWidget *window, QPoint at, int gapMs = 100);
    // A double tap at a point of window (its own coordinates) as the window
    // system delivers one: through the window, so each press reaches what
    // lies there by then and each release the widget its press reached, and
    // the second press, gapMs later, comes as a double click.
    static void doubleTapInWindow(QWidget *window, QPoint at, int gapMs = 80);
    // The same with the second tap at a point of its own: a double click
    // only where the two meet.
    static void quickTapsInWindow(QWidget *window, QPoint first, QPoint second, int gapMs = 80);
    static void type(QWidget *widget, const QString &text);
    // Keys as the member presses them: to whatever has focus in window
    // (made the active window first), or to the window when nothing has.
    static QWidget *keyboardFocus(QWidget *window);
    static void pressKey(QWidget *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void typeAtFocus(QWidget *window, const QString &text);
    // Wheel notches at a point of widget (centre by default): positive turns
    // towards the top of the content, negative towards its end.
    static void wheel(QWidget *widget, int notches, QPoint at = QPoint(-1, -1));
    // Press at from, move in steps to to at a finger's pace, hold, release there.
    static constexpr int kDragStepMs = 20;
    static constexpr int kDragHoldMs = 120;
    static void drag(QWidget *widget, QPoint from, QPoint to, int steps = 5);
    // The same drag without the release, in screen coordinates: for a widget
    // that moves with the finger (a page being turned), each step is mapped
    // from where it stands then. The caller lets go (mouseRelease).
    static void dragAndHold(QWidget *widget, QPoint fromGlobal, QPoint toGlobal, int steps = 8);
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);
    // waitFor with a real event loop running meanwhile: the web engine
    // schedules its work through the loop and crawls under waitFor's
    // poll-and-sleep. Also how long a wait for nothing to happen lasts.
    static bool waitForInEventLoop(const std::function<bool()> &condition, int timeoutMs = 5000);
    // Scroll areas under root that show a desktop scroll bar (their class
    // names): a phone screen shows none.
    static QStringList visibleScrollBars(QWidget *root);
    // Lets deferred deletes and queued calls run.
    static void settle();

    // Where screenshots go: KVT_SCREENSHOT_DIR, else kvt-screenshots in the
    // temporary folder; made when missing (empty when it cannot be).
    static QString screenshotDir();
    // screenshotDir()/name.
    static QString screenshotPath(const QString &name);
    // The product a product page shows (the built page or its stand-in);
    // empty for any other screen.
    static QString productIdOf(Screen *screen);

private:
    std::unique_ptr<AppWindow> m_window;
};
