/*
 * Screens form a tree through parent links, and the nearest navigation container, tab shell or
 * window is found by walking up that chain. Modal presents and dismissals are handed to the
 * window. The view is made on first request. Appearance runs in two phases, begin then end, each
 * passed on to the visible child screens, and m_transition holds the pending phase between them.
 */
#include "platform/Screen.h"

#include "platform/AppWindow.h"
#include "platform/NavigationContainer.h"
#include "platform/TabShell.h"

#include <QDebug>

Screen::Screen(QObject *parent)
    : QObject(parent)
{
}

Screen::~Screen()
{
    // The view belongs to whatever widget shows it; take it along.
    delete m_view.data();
    // QPointer::data() is null for an item already destroyed, and deleting null does nothing.
    for (const auto &item : std::as_const(m_rightItems))
        delete item.data();
    delete m_leftItem.data();
    delete m_titleView.data();
}

QWidget *Screen::view()
{
    if (!m_view) {
        m_view = loadView();
        // Runs after m_view is set, so a hook that calls view() gets the same widget instead of
        // loading it again.
        viewDidLoad();
    }
    return m_view;
}

QWidget *Screen::loadView()
{
    auto *w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    return w;
}

void Screen::setTitle(const QString &title)
{
    m_title = title;
    Q_EMIT navigationItemChanged();
}

void Screen::setTitleView(QWidget *view)
{
    // Passing the current widget again keeps it; only a different old widget is scheduled for
    // deletion.
    if (m_titleView && m_titleView != view)
        m_titleView->deleteLater();
    m_titleView = view;
    Q_EMIT navigationItemChanged();
}

void Screen::setLeftBarItem(QWidget *item)
{
    if (m_leftItem && m_leftItem != item)
        m_leftItem->deleteLater();
    m_leftItem = item;
    Q_EMIT navigationItemChanged();
}

QList<QWidget *> Screen::rightBarItems() const
{
    QList<QWidget *> items;
    for (const auto &item : m_rightItems)
        if (item)
            items << item.data();
    return items;
}

void Screen::setRightBarItems(const QList<QWidget *> &items)
{
    for (const auto &old : std::as_const(m_rightItems))
        if (old && !items.contains(old.data()))
            old->deleteLater();
    m_rightItems.clear();
    for (QWidget *item : items)
        m_rightItems << item;
    Q_EMIT navigationItemChanged();
}

Screen *Screen::parentScreen() const
{
    return m_parentScreen;
}

void Screen::setParentScreen(Screen *parent)
{
    m_parentScreen = parent;
    // Also sets the QObject parent, so the parent screen owns and deletes the child.
    setParent(parent);
}

void Screen::addChildScreen(Screen *child)
{
    if (!child || child == this)
        return;
    child->setParentScreen(this);
}

NavigationContainer *Screen::navigationController() const
{
    for (Screen *s = m_parentScreen; s; s = s->m_parentScreen)
        if (auto *nav = qobject_cast<NavigationContainer *>(s))
            return nav;
    return nullptr;
}

TabShell *Screen::tabBarController() const
{
    for (Screen *s = m_parentScreen; s; s = s->m_parentScreen)
        if (auto *tabs = qobject_cast<TabShell *>(s))
            return tabs;
    return nullptr;
}

AppWindow *Screen::window() const
{
    const Screen *top = this;
    // Climbs to the root container, then through each presenting screen to the bottom of the modal
    // stack; only that screen's QObject parent can be the window.
    while (top->m_parentScreen)
        top = top->m_parentScreen;
    while (top->m_presenting)
        top = top->m_presenting;
    return qobject_cast<AppWindow *>(top->parent());
}

void Screen::presentViewController(Screen *screen, bool animated, std::function<void()> completion)
{
    if (!screen)
        return;
    AppWindow *w = window();
    if (!w) {
        qWarning() << "present: the presenting screen is not in a window";
        // The screen was handed over to be shown, so it is freed when there is no window to take
        // it.
        screen->deleteLater();
        return;
    }
    w->present(screen, animated, std::move(completion));
}

void Screen::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    Screen *top = this;
    while (top->m_parentScreen)
        top = top->m_parentScreen;
    AppWindow *w = window();
    if (!w)
        return;
    // Works from the root: what it presents is dismissed first; otherwise the root itself when
    // something presents it. A screen that neither presents nor is presented does nothing.
    if (top->m_presented)
        w->dismiss(top->m_presented, animated, std::move(completion));
    else if (top->m_presenting)
        w->dismiss(top, animated, std::move(completion));
}

void Screen::beginAppearance(bool appearing, bool animated)
{
    // A repeat for a state already reached is skipped, but a pending transition is always
    // restarted, e.g. a disappear begun during an appear.
    if (appearing == m_appeared && m_transition == 0)
        return;
    m_transition = appearing ? 1 : -1;
    m_transitionAnimated = animated;
    if (appearing) {
        view();
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    for (Screen *child : visibleChildScreens())
        child->beginAppearance(appearing, animated);
}

void Screen::endAppearance()
{
    // Without a pending begin there is nothing to finish, so a second endAppearance does nothing.
    if (m_transition == 0)
        return;
    const bool appearing = m_transition == 1;
    m_transition = 0;
    m_appeared = appearing;
    if (appearing)
        viewDidAppear(m_transitionAnimated);
    else
        viewDidDisappear(m_transitionAnimated);
    for (Screen *child : visibleChildScreens())
        child->endAppearance();
}
