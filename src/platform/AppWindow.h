#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class Screen;

// The one window: a root screen that can be replaced whole, and a chain
// of screens presented modally over it. Overlays (alerts, toasts, the
// update prompt) are children of the window marked with markOverlay().
class AppWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AppWindow(QWidget *parent = nullptr);
    ~AppWindow() override;

    // The window the app currently shows; nullptr before one exists.
    static AppWindow *keyWindow();
    void makeKeyAndVisible();

    Screen *rootViewController() const;
    // The old root and everything presented over it are dropped.
    void setRootViewController(Screen *root);
    // The last screen of the presented chain, or the root when none.
    Screen *topPresentedViewController() const;

    void present(Screen *screen, bool animated, std::function<void()> completion);
    void dismiss(Screen *screen, bool animated, std::function<void()> completion);

    // Keeps the widget above every screen, also ones presented later.
    static void markOverlay(QWidget *widget);
    // As markOverlay, and nothing beneath the widget gets input while it shows
    // (alerts, prompts, sheets; a toast is a plain overlay).
    static void markBlockingOverlay(QWidget *widget);

Q_SIGNALS:
    void rootChanged();

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void installView(Screen *screen);
    void raiseOverlays();

    QPointer<Screen> m_root;
};
