/*
 * A purchase-limit notice laid over a window: a dimming layer and a rounded white panel with a
 * title, a message and a close button. showOverWindow makes it through its storyboard
 * registration, puts its view over the window and follows the window's resizes. show() then grows
 * the panel from nothing to full size while the background darkens to half opacity. The close
 * button calls hidden(), which shrinks the panel back and then detaches the view and deletes the
 * controller. From viewDidLoad on, the controller keeps itself alive and deletes itself either
 * when that closing ends or when its view is destroyed first.
 */
#include "mall/exchange/KVTBuyLimitAlertController.h"

#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/AppWindow.h"
#include "platform/Storyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("limitalert"),
                                             [] { return new KVTBuyLimitAlertController; });

// The product page raises the notice through its hook; wired once the
// application object exists, after every static initialiser has run.
void wireProductPageHook()
{
    KVTGoodsDetailsViewController::showBuyLimitNotice = [] { KVTBuyLimitAlertController::showOverWindow(); };
}
Q_COREAPP_STARTUP_FUNCTION(wireProductPageHook)

// Black at the given opacity.
class DimView : public QWidget
{
public:
    using QWidget::QWidget;
    qreal opacity = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // At opacity 0.5 the alpha is qRound(127.5) = 128.
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(opacity * 255)));
    }
};

// White with rounded corners; children outside the corners are cut off.
class PanelView : public QWidget
{
public:
    using QWidget::QWidget;
    static constexpr qreal kRadius = 5;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(path, Qt::white);
    }
    void resizeEvent(QResizeEvent *) override
    {
        // A zero-sized panel, at the start of opening or the end of closing, gets no mask at all.
        if (width() <= 0 || height() <= 0) {
            clearMask();
            return;
        }
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};
} // namespace

KVTBuyLimitAlertController::KVTBuyLimitAlertController(QObject *parent)
    : Screen(parent)
{
}

KVTBuyLimitAlertController::~KVTBuyLimitAlertController()
{
    // The base deletes the view; that must not come back here.
    disconnect(m_viewGone);
    m_holdsItself = false;
}

KVTBuyLimitAlertController *KVTBuyLimitAlertController::showOverWindow(AppWindow *window)
{
    // With no window given and no key window, nothing is created and null is returned. The same
    // happens if the registration yields no notice.
    if (!window)
        window = AppWindow::keyWindow();
    if (!window)
        return nullptr;
    auto *notice = qobject_cast<KVTBuyLimitAlertController *>(
        Storyboard::instantiate(QStringLiteral("PointMarket"), QStringLiteral("limitalert")));
    if (!notice)
        return nullptr;
    QWidget *v = notice->view();
    v->setParent(window);
    v->setGeometry(window->rect());
    // The notice filters the window's events so that window resizes stretch the overlay to match
    // (see eventFilter).
    window->installEventFilter(notice);
    AppWindow::markBlockingOverlay(v);
    v->show();
    notice->show();
    return notice;
}

QWidget *KVTBuyLimitAlertController::loadView()
{
    auto *v = new QWidget;
    v->setObjectName(QStringLiteral("KVTBuyLimitAlertView"));
    v->setAttribute(Qt::WA_TranslucentBackground);
    m_backgroundView = new DimView(v);
    m_alertView = new PanelView(v);

    // Laid out at the panel's full size and centred in it, so the panel
    // opens from its middle.
    m_content = new QWidget(m_alertView);
    // The content keeps the full panel size while the panel animates; layoutPanel offsets it and
    // the panel's mask cuts off whatever falls outside.
    m_content->setFixedSize(kPanelWidth, kPanelHeight);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(20, 26, 20, 0);
    layout->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("温馨提示"), m_content);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #353535; font-size: 17px; font-weight: bold;"));
    auto *message = new QLabel(QStringLiteral("您已达到本商品的兑换上限，\n暂时不能再兑换了，去看看其他商品吧～"), m_content);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: #656565; font-size: 14px;"));
    m_closeButton = new QPushButton(QStringLiteral("我知道了"), m_content);
    m_closeButton->setFixedHeight(45);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton { border: none; border-top: 1px solid #e5e5e5;"
                                                " color: #ff782f; font-size: 16px; background: transparent; }"
                                                "QPushButton:pressed { background: #f5f5f5; }"));
    connect(m_closeButton, &QPushButton::clicked, this, &KVTBuyLimitAlertController::hidden);
    layout->addWidget(title);
    layout->addWidget(message, 1);
    layout->addWidget(m_closeButton);
    return v;
}

void KVTBuyLimitAlertController::viewDidLoad()
{
    Screen::viewDidLoad();
    // Nobody else keeps the notice: its opener lets go once it is shown.
    if (!parentScreen())
        setParent(nullptr);
    m_holdsItself = true;
    // Whoever drops the view first (a closing window) takes the notice along.
    m_viewGone = connect(view(), &QObject::destroyed, this, &KVTBuyLimitAlertController::viewGone);
    // Resizes of its own view lay the panel out again.
    view()->installEventFilter(this);
    m_alertView->raise();
    layoutPanel();
}

bool KVTBuyLimitAlertController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && isViewLoaded()) {
        QWidget *v = view();
        // Two objects are watched: a resize of the host window makes the view fill it, and a
        // resize of the view recentres the panel.
        if (watched == v->parentWidget())
            v->setGeometry(v->parentWidget()->rect());
        else if (watched == v)
            layoutPanel();
    }
    return Screen::eventFilter(watched, event);
}

void KVTBuyLimitAlertController::viewGone()
{
    // Nulling these pointers makes any pending animation callback and layoutPanel return early.
    if (m_animation)
        m_animation->stop();
    m_backgroundView = nullptr;
    m_alertView = nullptr;
    m_content = nullptr;
    m_closeButton = nullptr;
    // Deletion happens only while the controller still owns itself; the destructor disconnects
    // first, so the base deleting the view does not lead back here.
    if (m_holdsItself) {
        m_holdsItself = false;
        deleteLater();
    }
}

qreal KVTBuyLimitAlertController::backgroundOpacity() const
{
    // The cast holds because loadView only ever creates this field as a DimView.
    return m_backgroundView ? static_cast<DimView *>(m_backgroundView)->opacity : 0;
}

void KVTBuyLimitAlertController::layoutPanel()
{
    if (!m_alertView)
        return;
    const QRect area = view()->rect();
    m_backgroundView->setGeometry(area);
    QRect panel(QPoint(0, 0), m_panelSize);
    // For a 375×667 view and a 240×197 panel, the centre is (187, 333) and the panel's top-left
    // lands at (68, 235).
    panel.moveCenter(area.center());
    m_alertView->setGeometry(panel);
    m_alertView->setVisible(!m_panelSize.isEmpty());
    // At a panel size of 120×98 the content moves to (−60, −49), keeping its middle at the panel's
    // middle.
    m_content->move((m_panelSize.width() - kPanelWidth) / 2, (m_panelSize.height() - kPanelHeight) / 2);
}

void KVTBuyLimitAlertController::show()
{
    // Forces the view to load so that animate finds the background and does not return early.
    view();
    m_width = kPanelWidth;
    m_height = kPanelHeight;
    animate(0.5, false);
}

void KVTBuyLimitAlertController::hidden()
{
    m_width = 0;
    m_height = 0;
    animate(0, true);
}

void KVTBuyLimitAlertController::animate(qreal toOpacity, bool removeWhenDone)
{
    if (!m_backgroundView)
        return;
    // Restarting mid-way stops the old animation and starts the new one from the current size and
    // opacity, so closing while opening reverses smoothly.
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
    }
    const QSize from = m_panelSize;
    const QSize to(m_width, m_height);
    const qreal fromOpacity = backgroundOpacity();
    auto *animation = new QVariantAnimation(this);
    m_animation = animation;
    animation->setDuration(kAnimationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant &value) {
        if (!m_backgroundView)
            return;
        const qreal t = value.toReal();
        // Linear interpolation: growing from 0 to 240 wide, t = 0.5 gives 120.
        m_panelSize = QSize(qRound(from.width() + (to.width() - from.width()) * t),
                            qRound(from.height() + (to.height() - from.height()) * t));
        static_cast<DimView *>(m_backgroundView)->opacity = fromOpacity + (toOpacity - fromOpacity) * t;
        m_backgroundView->update();
        layoutPanel();
    });
    connect(animation, &QVariantAnimation::finished, this, [=, this] {
        if (!m_backgroundView)
            return;
        // The end snaps to the exact target, whatever the last reported value was.
        m_panelSize = to;
        static_cast<DimView *>(m_backgroundView)->opacity = toOpacity;
        layoutPanel();
        if (!removeWhenDone)
            return;
        // Done: let go of itself and leave the window.
        m_holdsItself = false;
        // Stops following the window, hides the view and detaches it, so it no longer sits over
        // the window before the controller is deleted.
        if (QWidget *v = view()) {
            if (QWidget *host = v->parentWidget())
                host->removeEventFilter(this);
            v->hide();
            v->setParent(nullptr);
        }
        deleteLater();
    });
    animation->start();
}
