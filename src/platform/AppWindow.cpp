#include "platform/AppWindow.h"

#include "platform/AppFont.h"
#include "platform/InputBlocker.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PhoneScrolling.h"
#include "platform/Screen.h"
#include "platform/TapFocus.h"
#include "platform/TapGuard.h"

#include <QMoveEvent>

namespace {
QPointer<AppWindow> &key()
{
    static QPointer<AppWindow> window;
    return window;
}

QList<Screen *> chainFrom(Screen *first)
{
    QList<Screen *> chain;
    for (Screen *s = first; s; s = s->presentedViewController())
        chain << s;
    return chain;
}
} // namespace

AppWindow::AppWindow(QWidget *parent)
    : QWidget(parent)
{
    AppFont::install();
    PhoneScrolling::install();
    TapFocus::install();
    resize(MainScreen::size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    key() = this;
}

AppWindow::~AppWindow()
{
    // Screens go first, while the window is still whole.
    const QList<Screen *> chain = chainFrom(m_root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        delete *it;
}

AppWindow *AppWindow::keyWindow()
{
    return key();
}

void AppWindow::makeKeyAndVisible()
{
    key() = this;
    show();
}

void AppWindow::markOverlay(QWidget *widget)
{
    widget->setProperty("kvtOverlay", true);
    widget->raise();
}

void AppWindow::markBlockingOverlay(QWidget *widget)
{
    markOverlay(widget);
    InputBlocker::install(widget);
}

Screen *AppWindow::rootViewController() const
{
    return m_root;
}

Screen *AppWindow::topPresentedViewController() const
{
    const QList<Screen *> chain = chainFrom(m_root);
    return chain.isEmpty() ? nullptr : chain.last();
}

void AppWindow::installView(Screen *screen)
{
    // A tap meant for the screen going must not land on the one coming.
    if (isVisible())
        TapGuard::absorbTransition();
    QWidget *v = screen->view();
    v->setParent(this);
    v->setGeometry(rect());
    v->show();
    v->raise();
    raiseOverlays();
}

void AppWindow::raiseOverlays()
{
    // A copy: raising reorders the live list.
    const QObjectList list = children();
    for (QObject *child : list)
        if (auto *w = qobject_cast<QWidget *>(child); w && w->property("kvtOverlay").toBool())
            w->raise();
}

void AppWindow::setRootViewController(Screen *root)
{
    const QList<Screen *> old = chainFrom(m_root);
    if (root && old.contains(root))
        return;
    const bool live = isVisible();
    Screen *oldTop = old.isEmpty() ? nullptr : old.last();
    if (live && oldTop)
        oldTop->beginAppearance(false, false);
    m_root = root;
    if (root) {
        root->setParent(this);
        if (live)
            root->beginAppearance(true, false);
        installView(root);
    }
    if (live && oldTop)
        oldTop->endAppearance();
    if (live && root)
        root->endAppearance();
    for (Screen *s : old) {
        if (s->isViewLoaded())
            s->view()->hide();
        s->deleteLater();
    }
    Q_EMIT rootChanged();
}

void AppWindow::present(Screen *screen, bool animated, std::function<void()> completion)
{
    Screen *top = topPresentedViewController();
    if (!top) {
        setRootViewController(screen);
    } else {
        const bool live = top->isAppeared();
        screen->m_presenting = top;
        top->m_presented = screen;
        screen->setParent(this);
        if (live) {
            top->beginAppearance(false, animated);
            screen->beginAppearance(true, animated);
        }
        // The screens beneath stay drawn, but take no keys: focus goes up
        // with the new screen and comes back when it goes.
        InputBlocker::install(screen->view(), InputBlocker::Entry::Layer);
        installView(screen);
        if (live) {
            top->endAppearance();
            screen->endAppearance();
        }
    }
    if (completion)
        completion();
}

void AppWindow::dismiss(Screen *screen, bool animated, std::function<void()> completion)
{
    Screen *revealed = screen ? screen->presentingViewController() : nullptr;
    if (!revealed)
        return;
    const QList<Screen *> chain = chainFrom(screen);
    for (Screen *s : chain) {
        if (s->isModalInPresentation())
            return;
        if (auto *nav = qobject_cast<NavigationContainer *>(s))
            for (Screen *inner : nav->viewControllers())
                if (inner->isModalInPresentation())
                    return;
    }
    Screen *top = chain.last();
    const bool live = top->isAppeared();
    if (live) {
        top->beginAppearance(false, animated);
        revealed->beginAppearance(true, animated);
    }
    revealed->m_presented = nullptr;
    if (live)
        TapGuard::absorbTransition();
    if (revealed->isViewLoaded()) {
        revealed->view()->show();
        revealed->view()->raise();
        raiseOverlays();
    }
    for (Screen *s : chain)
        if (s->isViewLoaded())
            s->view()->hide();
    if (live) {
        top->endAppearance();
        revealed->endAppearance();
    }
    for (Screen *s : chain) {
        s->m_presenting = nullptr;
        s->deleteLater();
    }
    if (completion)
        completion();
}

void AppWindow::moveEvent(QMoveEvent *event)
{
    // Placed by the window system (first shown, or dragged by the member):
    // from now on the place is the window's own, so a native window made
    // again (Qt makes a new one when the first web page brings a GPU-drawn
    // child) opens where the old one was instead of where the system puts
    // new windows.
    if (event->spontaneous() && isVisible())
        setAttribute(Qt::WA_Moved);
    QWidget::moveEvent(event);
}

void AppWindow::resizeEvent(QResizeEvent *)
{
    for (Screen *s : chainFrom(m_root))
        if (s->isViewLoaded())
            s->view()->setGeometry(rect());
}

void AppWindow::showEvent(QShowEvent *)
{
    // The first show brings the root (and whatever is over it) on screen.
    Screen *top = topPresentedViewController();
    if (top && !top->isAppeared()) {
        top->beginAppearance(true, false);
        top->endAppearance();
    }
}
