#pragma once

#include "platform/Screen.h"
#include "platform/TabBar.h"

class QStackedWidget;

// Tabs, each its own screen (usually a navigation container), with the
// tab bar at the bottom. The bar hides while the selected tab shows a
// screen that asked for it.
class TabShell : public Screen
{
    Q_OBJECT
public:
    explicit TabShell(QObject *parent = nullptr);

    // Adds the screen as the next tab with the given item.
    void addChildViewController(Screen *child, const TabBarItem &item);
    QList<Screen *> viewControllers() const;
    Screen *selectedViewController() const;
    int selectedIndex() const { return m_selected; }
    // Selects a tab from code, without the tap hook (subclasses add it).
    virtual void setSelectedIndex(int index);

    TabBar *tabBar();
    bool isTabBarHidden() const;

    QList<Screen *> visibleChildScreens() const override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Called after a tap on a tab selected it.
    virtual void tabBarDidSelectItem(TabBarItem &item) { Q_UNUSED(item); }

private:
    void select(int index);
    void showSelected();
    void updateTabBarVisibility();

    QList<QPointer<Screen>> m_children;
    QList<TabBarItem> m_pendingItems;
    int m_selected = -1;
    bool m_installing = false; // installing the selected tab's view now
    TabBar *m_tabBar = nullptr;
    QStackedWidget *m_content = nullptr;
};
