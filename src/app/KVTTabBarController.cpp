/*
 * Builds the five-tab shell from the static tabs() table. viewDidLoad wraps each tab's initial
 * storyboard screen in a navigation stack and adds it with its images and a shared default colour,
 * and tabBarDidSelectItem then swaps in the per-tab selected title colour. setSelectedIndex forces
 * the view to load first so the items exist, then applies the same recolouring a tap would.
 * showNewShell and backToMall build a fresh shell through the storyboard registration below and
 * make it the window's root.
 */
#include "app/KVTTabBarController.h"

#include "app/KVTNavigationController.h"
#include "platform/AppWindow.h"
#include "platform/Storyboard.h"

namespace {
// A namespace-scope object, so the factory is registered during static initialisation and
// instantiating "Main"/"Main" yields a new KVTTabBarController.
Storyboard::Registration registration(QStringLiteral("Main"), QStringLiteral("Main"),
                                      [] { return new KVTTabBarController; });
} // namespace

const QList<KVTTabBarController::Tab> &KVTTabBarController::tabs()
{
    // Built once on first use; its order is the tab order, and its titles must stay distinct
    // because tabBarDidSelectItem matches items by title.
    static const QList<Tab> list = {
        {QStringLiteral("Home"), QStringLiteral("首  页"), QStringLiteral("home@2_64"), QStringLiteral("home@2_81"),
         QColor(255, 183, 28)},
        {QStringLiteral("Invest"), QStringLiteral("投  资"), QStringLiteral("home@2_66"), QStringLiteral("home@2_82"),
         QColor(247, 93, 118)},
        {QStringLiteral("Borrow"), QStringLiteral("借  款"), QStringLiteral("home@2_69"), QStringLiteral("home@2_83"),
         QColor(77, 174, 242)},
        {QStringLiteral("PointMarket"), QStringLiteral("积分商城"), QStringLiteral("home@2_71"),
         QStringLiteral("home@2_84"), QColor(255, 120, 47)},
        {QStringLiteral("Service"), QStringLiteral("服  务"), QStringLiteral("home@2_74"), QStringLiteral("home@2_85"),
         QColor(141, 138, 254)},
    };
    return list;
}

KVTTabBarController::KVTTabBarController(QObject *parent)
    : TabShell(parent)
{
}

void KVTTabBarController::viewDidLoad()
{
    TabShell::viewDidLoad();
    for (const Tab &tab : tabs())
        addChildVCWithSBName(tab.storyboard, tab.title, tab.image, tab.selectedImage);
}

void KVTTabBarController::addChildVCWithSBName(const QString &storyboard, const QString &title, const QString &image,
                                               const QString &selectedImage)
{
    addChildVCWithController(Storyboard::instantiateInitial(storyboard), title, image, selectedImage);
}

void KVTTabBarController::addChildVCWithController(Screen *controller, const QString &title,
                                                   const QString &norImageName, const QString &selectedImageName)
{
    // Each tab keeps its own stack.
    auto *nav = qobject_cast<NavigationContainer *>(controller);
    // A storyboard whose initial screen is already a container is used as is, not wrapped a second
    // time.
    if (!nav)
        nav = new KVTNavigationController(controller);
    // value(0) gives nullptr for an empty stack, so no title is set then.
    if (Screen *root = nav->viewControllers().value(0))
        root->setTitle(title);
    TabBarItem item;
    item.title = title;
    item.imageName = norImageName;
    item.selectedImageName = selectedImageName;
    item.normalTitleColor = QColor(101, 101, 101);
    // Default for every item; tabBarDidSelectItem overwrites it with the tab's own colour, for
    // example (247, 93, 118) for the Invest tab.
    item.selectedTitleColor = QColor(255, 183, 28);
    item.titleFont.setPixelSize(13);
    addChildViewController(nav, item);
}

void KVTTabBarController::setSelectedIndex(int index)
{
    view(); // the tabs are made with the view
    TabShell::setSelectedIndex(index);
    // An out-of-range index is still passed to TabShell but skips the recolouring.
    if (index >= 0 && index < tabBar()->count()) {
        tabBarDidSelectItem(tabBar()->item(index));
        tabBar()->update();
    }
}

void KVTTabBarController::tabBarDidSelectItem(TabBarItem &item)
{
    for (const Tab &tab : tabs())
        if (tab.title == item.title)
            item.selectedTitleColor = tab.selectedTitleColor;
}

KVTTabBarController *KVTTabBarController::showNewShell(AppWindow *window, int index)
{
    AppWindow *w = window ? window : AppWindow::keyWindow();
    auto *shell = qobject_cast<KVTTabBarController *>(
        Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("Main")));
    // Chosen before the shell is on screen, so only that tab appears.
    if (shell && index != Home)
        shell->setSelectedIndex(index);
    // With no window given and no key window, the shell is built but not shown; it is still
    // returned.
    if (w)
        w->setRootViewController(shell);
    return shell;
}

void KVTTabBarController::backToMall(AppWindow *window)
{
    // Same as showNewShell with the PointMarket index, so the old root and all its stacks are
    // replaced.
    showNewShell(window, PointMarket);
}
