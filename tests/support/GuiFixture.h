#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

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

    static void tap(QWidget *widget, QPoint at = QPoint(-1, -1));
    static void type(QWidget *widget, const QString &text);
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);
    // Lets deferred deletes and queued calls run.
    static void settle();

private:
    std::unique_ptr<AppWindow> m_window;
};
