#pragma once

#include "platform/TabShell.h"
#include "ui/ShellHooks.h"

#include <QColor>

class AppWindow;

// The app's five tabs. Selecting a tab from code colours its title
// exactly as a tap does.
class KVTTabBarController : public TabShell
{
    Q_OBJECT
public:
    using Index = ShellHooks::Tab;
    using enum ShellHooks::Tab;

    struct Tab
    {
        QString storyboard;
        QString title;
        QString image;
        QString selectedImage;
        QColor selectedTitleColor;
    };
    static const QList<Tab> &tabs();

    explicit KVTTabBarController(QObject *parent = nullptr);

    void setSelectedIndex(int index) override;

    // A new shell from "Main"/"Main" becomes the window's root; everything
    // that was on screen goes with the old root. It opens on the tab asked
    // for: no other tab's screen loads or appears.
    static KVTTabBarController *showNewShell(AppWindow *window = nullptr, int index = Home);
    // Back to the mall: a new shell as the root, on the points-mall tab.
    static void backToMall(AppWindow *window = nullptr);

protected:
    void viewDidLoad() override;
    void tabBarDidSelectItem(TabBarItem &item) override;

    void addChildVCWithSBName(const QString &storyboard, const QString &title, const QString &image,
                              const QString &selectedImage);
    void addChildVCWithController(Screen *controller, const QString &title, const QString &norImageName,
                                  const QString &selectedImageName);
};
