/*
 * Keeps a stack of child screens, shows the top one's view in a stacked widget under a
 * NavigationBar, and copies the top screen's title, title view and bar items onto that bar. A push
 * or pop first changes the stack. If the container has appeared, it then starts the appearance of
 * the screen leaving and the screen arriving, installs the new top view, refreshes the bar, emits
 * stackChanged and only then ends both appearances. didShowViewController runs last. Popped
 * screens are detached and deleted later. SwipeBackGesture pops through the same path, and a
 * filter on the container's view feeds it mouse back-button releases.
 */
#include "platform/NavigationContainer.h"

#include "platform/NavigationBar.h"
#include "platform/TapGuard.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

SwipeBackGesture::SwipeBackGesture(NavigationContainer *container)
    : QObject(container)
    , m_container(container)
{
}

// Three checks must pass: the gesture is enabled, the container's gestureRecognizerShouldBegin
// agrees (true unless overridden), and the top screen is not modal in presentation.
bool SwipeBackGesture::trigger()
{
    if (!m_enabled || !m_container->gestureRecognizerShouldBegin(this))
        return false;
    if (Screen *top = m_container->topViewController(); top && top->isModalInPresentation())
        return false;
    m_container->popViewControllerAnimated(true);
    return true;
}

namespace {
// Forwards the mouse's back button to the swipe-back gesture.
class BackButtonFilter : public QObject
{
public:
    explicit BackButtonFilter(SwipeBackGesture *swipe)
        : QObject(swipe)
        , m_swipe(swipe)
    {
    }
    // The release is consumed whether or not trigger pops, so the view never sees it; presses and
    // every other button pass through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
            m_swipe->trigger();
            return true;
        }
        return false;
    }

private:
    SwipeBackGesture *m_swipe;
};
} // namespace

// A null root leaves the stack empty until the first push; a given root is the stack's bottom and
// takes this container as its parent screen.
NavigationContainer::NavigationContainer(Screen *root, QObject *parent)
    : Screen(parent)
    , m_swipe(new SwipeBackGesture(this))
{
    if (root) {
        root->setParentScreen(this);
        m_stack << root;
    }
}

// The bar sits above the content with no margins, and the content takes all remaining height. The
// stored hidden flag is applied here because setNavigationBarHidden may have run before the view
// existed. The filter is parented to the gesture, so it lives as long as the gesture does.
QWidget *NavigationContainer::loadView()
{
    QWidget *v = Screen::loadView();
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new NavigationBar(v);
    m_bar->setHidden(m_barHidden);
    m_content = new QStackedWidget(v);
    layout->addWidget(m_bar);
    layout->addWidget(m_content, 1);
    v->installEventFilter(new BackButtonFilter(m_swipe));
    return v;
}

// view() is called only for its side effect: it ensures loadView has created m_bar.
NavigationBar *NavigationContainer::navigationBar()
{
    view();
    return m_bar;
}

// The animated flag is ignored; the flag is kept so a view loaded later still starts hidden or
// shown.
void NavigationContainer::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    if (m_bar)
        m_bar->setHidden(hidden);
}

// m_stack holds QPointers, so screens already destroyed are skipped here; every count and index
// below refers to this filtered list.
QList<Screen *> NavigationContainer::viewControllers() const
{
    QList<Screen *> list;
    for (const auto &s : m_stack)
        if (s)
            list << s.data();
    return list;
}

Screen *NavigationContainer::topViewController() const
{
    const auto list = viewControllers();
    return list.isEmpty() ? nullptr : list.last();
}

Screen *NavigationContainer::visibleViewController() const
{
    Screen *top = topViewController();
    // A screen presented over the top screen counts as visible in its place.
    return top && top->presentedViewController() ? top->presentedViewController() : top;
}

QList<Screen *> NavigationContainer::visibleChildScreens() const
{
    Screen *top = topViewController();
    return top ? QList<Screen *>{top} : QList<Screen *>{};
}

void NavigationContainer::viewWillAppear(bool)
{
    installTopView();
    updateBar();
}

bool NavigationContainer::gestureRecognizerShouldBegin(QObject *)
{
    return true;
}

void NavigationContainer::didShowViewController(Screen *, bool)
{
}

// Each screen's view is added to the stacked widget once and stays there until popTo removes it,
// so going back only switches the current widget.
void NavigationContainer::installTopView()
{
    Screen *top = topViewController();
    if (!top || !m_content)
        return;
    QWidget *v = top->view();
    if (m_content->indexOf(v) < 0)
        m_content->addWidget(v);
    m_content->setCurrentWidget(v);
}

void NavigationContainer::updateBar()
{
    if (!m_bar)
        return;
    // The signal of the previous top is dropped first, so a screen lower in the stack stops
    // driving the bar once it is covered.
    disconnect(m_topConnection);
    Screen *top = topViewController();
    if (!top)
        return;
    m_topConnection = connect(top, &Screen::navigationItemChanged, this, &NavigationContainer::updateBar);
    // The view first: a title behind a title view needs no layout.
    m_bar->setTitleView(top->titleView());
    // Title and title view both come from the current top screen.
    m_bar->setTitle(top->title());
    QWidget *left = top->leftBarItem();
    if (!left && m_stack.size() > 1) {
        // A screen without its own left item gets a plain back button.
        auto *back = new QPushButton(QStringLiteral("‹ 返回"));
        back->setObjectName(QStringLiteral("defaultBackButton"));
        back->setFlat(true);
        connect(back, &QPushButton::clicked, this, [this] { popViewControllerAnimated(true); });
        top->setLeftBarItem(back);
        return; // setLeftBarItem re-enters through navigationItemChanged
    }
    m_bar->setLeftItem(left);
    m_bar->setRightItems(top->rightBarItems());
}

// A null screen or one already on the stack is ignored.
void NavigationContainer::pushViewController(Screen *screen, bool animated)
{
    if (!screen || m_stack.contains(screen))
        return;
    Screen *old = topViewController();
    screen->setParentScreen(this);
    m_stack << screen;
    // Off screen, only the stack, bar and signal change; viewWillAppear installs the top view when
    // the container appears.
    const bool live = isAppeared();
    if (live) {
        if (old)
            old->beginAppearance(false, animated);
        screen->beginAppearance(true, animated);
    }
    if (isViewLoaded() && live) {
        TapGuard::absorbTransition();
        installTopView();
    }
    updateBar();
    Q_EMIT stackChanged();
    if (live) {
        if (old)
            old->endAppearance();
        screen->endAppearance();
    }
    didShowViewController(screen, animated);
}

// n counts live screens; with 3, popTo(2) keeps the first two and the third is returned, though it
// is already queued for deletion.
Screen *NavigationContainer::popViewControllerAnimated(bool animated)
{
    const int n = viewControllers().size();
    if (n < 2)
        return nullptr;
    Screen *top = topViewController();
    popTo(n - 1, animated);
    return top;
}

// With one screen, popTo(1) finds nothing to remove and returns.
void NavigationContainer::popToRootViewControllerAnimated(bool animated)
{
    popTo(1, animated);
}

// index + 1 keeps the given screen as the new top; when it already is the top, keep equals the
// size and nothing happens.
void NavigationContainer::popToViewController(Screen *screen, bool animated)
{
    const int index = viewControllers().indexOf(screen);
    if (index >= 0)
        popTo(index + 1, animated);
}

// keep is how many screens remain, from 1 to size − 1.
void NavigationContainer::popTo(int keep, bool animated)
{
    QList<Screen *> stack = viewControllers();
    if (keep < 1 || keep >= stack.size())
        return;
    // A single removed screen that is modal in presentation cancels the whole pop, not just its
    // own removal.
    for (Screen *s : stack.mid(keep))
        if (s->isModalInPresentation())
            return;
    Screen *top = stack.last();
    Screen *revealed = stack.at(keep - 1);
    const QList<Screen *> removed = stack.mid(keep);
    // Rebuilding from the filtered list also drops the pointers of screens destroyed earlier.
    m_stack.clear();
    for (Screen *s : stack.mid(0, keep))
        m_stack << s;
    const bool live = isAppeared();
    // Only the leaving top and the revealed screen get appearance calls; screens between them were
    // never shown.
    if (live) {
        top->beginAppearance(false, animated);
        revealed->beginAppearance(true, animated);
    }
    if (isViewLoaded() && live) {
        TapGuard::absorbTransition();
        installTopView();
    }
    updateBar();
    Q_EMIT stackChanged();
    if (live) {
        top->endAppearance();
        revealed->endAppearance();
    }
    // Removed screens are taken out of the stacked widget, hidden and detached; deleteLater keeps
    // them valid for stackChanged listeners and for the caller of popViewControllerAnimated until
    // control returns to the event loop.
    for (Screen *s : removed) {
        if (s->isViewLoaded() && m_content)
            m_content->removeWidget(s->view());
        if (s->isViewLoaded())
            s->view()->hide();
        s->setParentScreen(nullptr);
        s->deleteLater();
    }
    didShowViewController(revealed, animated);
}
