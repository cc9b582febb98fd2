#pragma once

#include "platform/Screen.h"

#include <QPointer>

class AppWindow;
class QPushButton;
class QVariantAnimation;

// The purchase-limit notice ("PointMarket"/"limitalert"): a dimmed
// background and a small panel laid over the whole window, tab bar
// included. Once its view is loaded it keeps itself alive until the panel
// is closed and its closing animation has ended; then it removes itself.
class KVTBuyLimitAlertController : public Screen
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 240;
    static constexpr int kPanelHeight = 197;
    static constexpr int kAnimationMs = 200;

    explicit KVTBuyLimitAlertController(QObject *parent = nullptr);
    ~KVTBuyLimitAlertController() override;

    // Made from its storyboard pair, its view laid on top of the window
    // (the key window when none is given), then shown.
    static KVTBuyLimitAlertController *showOverWindow(AppWindow *window = nullptr);

    QWidget *backgroundView() const { return m_backgroundView; }
    QWidget *alertView() const { return m_alertView; }
    QPushButton *closeButton() const { return m_closeButton; }
    int widthContraint() const { return m_width; }
    int heightContrait() const { return m_height; }
    // The background's opacity, 0 to 1.
    qreal backgroundOpacity() const;

    // Opens the panel.
    void show();
    // Closes it; the view leaves the window when the animation ends.
    void hidden();

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void animate(qreal toOpacity, bool removeWhenDone);
    void layoutPanel();
    void viewGone();

    QWidget *m_backgroundView = nullptr;
    QWidget *m_alertView = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPointer<QVariantAnimation> m_animation;
    QMetaObject::Connection m_viewGone;
    // The panel's size constraints and the size it is laid out at now.
    int m_width = 0;
    int m_height = 0;
    QSize m_panelSize;
    // Set while the notice keeps itself alive.
    bool m_holdsItself = false;
};
