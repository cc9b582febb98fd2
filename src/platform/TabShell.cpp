/*
 * Holds child screens as tabs, with a stack of their views above a TabBar in a view built on
 * demand. Items added before the view exists wait in m_pendingItems and go to the bar in order, so
 * bar indexes match m_children. select() changes the tab, sends appearance calls to the old and
 * new child while the shell is appeared, and has showSelected put the child's view in the stack.
 * The bar hides while any screen in the selected navigation container asks for it, checked again
 * on each stackChanged.
 */
#include "platform/TabShell.h"

#include "platform/NavigationContainer.h"

#include <QStackedWidget>
#include <QVBoxLayout>

TabShell::TabShell(QObject *parent)
    : Screen(parent)
{
}

QWidget *TabShell::loadView()
{
    QWidget *v = Screen::loadView();
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_content = new QStackedWidget(v);
    m_tabBar = new TabBar(v);
    layout->addWidget(m_content, 1);
    layout->addWidget(m_tabBar);
    for (const TabBarItem &item : std::as_const(m_pendingItems))
        m_tabBar->addItem(item);
    m_pendingItems.clear();
    // The tap hook gets item(index), which loads both of its images first.
    connect(m_tabBar, &TabBar::tapped, this, [this](int index) {
        select(index);
        tabBarDidSelectItem(m_tabBar->item(index));
        m_tabBar->update();
    });
    return v;
}

void TabShell::viewWillAppear(bool)
{
    // m_installing lets showSelected install the view even though isAppeared() may still be false
    // here.
    m_installing = true;
    showSelected();
    m_installing = false;
}

void TabShell::viewDidLoad()
{
    // With no children the selection stays -1 and no item shows as current.
    if (m_selected < 0 && !m_children.isEmpty())
        m_selected = 0;
    m_tabBar->setCurrentIndex(m_selected);
}

TabBar *TabShell::tabBar()
{
    view();
    return m_tabBar;
}

void TabShell::addChildViewController(Screen *child, const TabBarItem &item)
{
    child->setParentScreen(this);
    m_children << child;
    if (m_tabBar)
        m_tabBar->addItem(item);
    else
        m_pendingItems << item;
    if (auto *nav = qobject_cast<NavigationContainer *>(child))
        connect(nav, &NavigationContainer::stackChanged, this, &TabShell::updateTabBarVisibility);
    // The first tab added becomes the selected one.
    if (m_selected < 0) {
        m_selected = 0;
        if (m_tabBar)
            m_tabBar->setCurrentIndex(0);
    }
}

QList<Screen *> TabShell::viewControllers() const
{
    QList<Screen *> list;
    // Entries whose screen is gone are skipped, so indexes here can differ from selectedIndex().
    for (const auto &s : m_children)
        if (s)
            list << s.data();
    return list;
}

Screen *TabShell::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_children.size() ? m_children.at(m_selected).data() : nullptr;
}

QList<Screen *> TabShell::visibleChildScreens() const
{
    Screen *s = selectedViewController();
    return s ? QList<Screen *>{s} : QList<Screen *>{};
}

bool TabShell::isTabBarHidden() const
{
    return !m_tabBar || m_tabBar->isHidden();
}

void TabShell::setSelectedIndex(int index)
{
    select(index);
}

void TabShell::select(int index)
{
    // Reselecting the current tab only refreshes it; an index outside the tabs does nothing.
    if (index < 0 || index >= m_children.size() || index == m_selected) {
        if (index == m_selected)
            showSelected();
        return;
    }
    Screen *old = selectedViewController();
    m_selected = index;
    Screen *now = selectedViewController();
    const bool live = isAppeared();
    // Both children begin their appearance change before the views swap and end it after, old
    // first; none of this runs while the shell is off screen.
    if (live) {
        if (old)
            old->beginAppearance(false, false);
        now->beginAppearance(true, false);
    }
    if (m_tabBar)
        m_tabBar->setCurrentIndex(index);
    // Off screen nothing is installed; the view loads when the shell appears.
    m_installing = live;
    showSelected();
    m_installing = false;
    if (live) {
        if (old)
            old->endAppearance();
        now->endAppearance();
    }
}

void TabShell::showSelected()
{
    Screen *now = selectedViewController();
    if (!m_content || !now)
        return;
    // Tabs not yet on screen load their view when they first appear.
    if (isAppeared() || m_installing) {
        QWidget *v = now->view();
        // Each child's view joins the stack once; later selections only switch to it.
        if (m_content->indexOf(v) < 0)
            m_content->addWidget(v);
        m_content->setCurrentWidget(v);
    }
    updateTabBarVisibility();
}

void TabShell::updateTabBarVisibility()
{
    if (!m_tabBar)
        return;
    bool hide = false;
    // Any screen in the stack counts, not only the top: with a stack of a list and a detail that
    // hides the bar, the bar stays hidden until the detail leaves.
    if (auto *nav = qobject_cast<NavigationContainer *>(selectedViewController()))
        for (Screen *s : nav->viewControllers())
            hide = hide || s->hidesBottomBarWhenPushed();
    m_tabBar->setHidden(hide);
}
