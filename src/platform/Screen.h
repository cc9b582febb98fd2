#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class NavigationContainer;
class TabShell;
class AppWindow;

// A screen: owns one lazily made view and gets the lifecycle calls
// (loaded once, will/did appear, will/did disappear) from whatever shows it:
// a navigation container, a tab shell, the window root or a modal present.
class Screen : public QObject
{
    Q_OBJECT
public:
    explicit Screen(QObject *parent = nullptr);
    ~Screen() override;

    // The view, made and loaded on first use.
    QWidget *view();
    bool isViewLoaded() const { return m_view != nullptr; }
    bool isAppeared() const { return m_appeared; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // What the navigation bar shows while this screen is on top.
    QWidget *leftBarItem() const { return m_leftItem; }
    void setLeftBarItem(QWidget *item);
    QList<QWidget *> rightBarItems() const;
    void setRightBarItems(const QList<QWidget *> &items);
    void setRightBarItem(QWidget *item) { setRightBarItems(item ? QList<QWidget *>{item} : QList<QWidget *>{}); }

    // Shown in place of the title while this screen is on top; owned by
    // the screen (a new one deletes the old). nullptr shows the title.
    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hide) { m_hidesBottomBar = hide; }

    // The nearest containers above this screen; nullptr when none.
    NavigationContainer *navigationController() const;
    TabShell *tabBarController() const;
    Screen *parentScreen() const;

    // Modal presentation over the whole window.
    void presentViewController(Screen *screen, bool animated = true, std::function<void()> completion = {});
    // Dismisses what this screen presents or, when it presents nothing,
    // this screen itself (and everything above it).
    void dismissViewControllerAnimated(bool animated = true, std::function<void()> completion = {});
    Screen *presentedViewController() const { return m_presented; }
    Screen *presentingViewController() const { return m_presenting; }

    // While set, the member cannot leave this screen: pops and dismissals
    // that would take it away are refused (an outcome is still to be shown).
    bool isModalInPresentation() const { return m_modalInPresentation; }
    void setModalInPresentation(bool modal) { m_modalInPresentation = modal; }

    // The window showing this screen (through its containers or presenters).
    AppWindow *window() const;

    // Makes child a screen inside this one, owned by it: the child's
    // containers (navigation, tabs, window) are this screen's. This screen
    // places the child's view where it wants it.
    void addChildScreen(Screen *child);

    // Screens inside this one that are on screen with it (containers only).
    virtual QList<Screen *> visibleChildScreens() const { return {}; }

    // Driven by containers and the window; screens override the hooks below.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();

Q_SIGNALS:
    void navigationItemChanged();

protected:
    // Makes the bare view; override to use another widget kind.
    virtual QWidget *loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }

    void setParentScreen(Screen *parent);
    friend class NavigationContainer;
    friend class TabShell;
    friend class AppWindow;

private:
    QPointer<QWidget> m_view;
    QString m_title;
    QPointer<QWidget> m_leftItem;
    QPointer<QWidget> m_titleView;
    QList<QPointer<QWidget>> m_rightItems;
    bool m_hidesBottomBar = false;
    bool m_modalInPresentation = false;
    bool m_appeared = false;
    int m_transition = 0; // 0 none, 1 appearing, -1 disappearing
    bool m_transitionAnimated = false;
    QPointer<Screen> m_parentScreen;
    QPointer<Screen> m_presented;
    QPointer<Screen> m_presenting;
};
