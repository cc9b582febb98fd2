#pragma once

#include <functional>

class AppWindow;

// The app's tabs as the features see them. The tab shell lives above this
// layer; the app fills the hook.
class AppTabs
{
public:
    enum Index { Home = 0, Invest = 1, Borrow = 2, PointMarket = 3, Service = 4 };

    // Back to the mall: a new shell as the window's root, on the points-mall
    // tab. Nothing while the hook is empty.
    static void backToMall(AppWindow *window);
    static std::function<void(AppWindow *window)> backToMallHook;
};
