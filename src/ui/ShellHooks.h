#pragma once

#include <functional>

class AppWindow;
class NavigationContainer;
class QWidget;
class Screen;

// What feature screens ask of the app shell above them. The app fills
// these at start (src/app/AppHooks.cpp); each call here does nothing, or
// the plain platform form, while one is unset.
class ShellHooks
{
public:
    // The app's tabs, by index.
    enum Tab { Home = 0, Invest = 1, Borrow = 2, PointMarket = 3, Service = 4 };

    // A new tab shell becomes the window's root (the key window when
    // window is null); everything on screen goes with the old root.
    static std::function<void(AppWindow *window)> showNewTabShell;
    // The app's navigation container around root.
    static std::function<NavigationContainer *(Screen *root)> makeNavigation;
    // No gesture-unlock screen is up any more.
    static std::function<void()> lockScreenGone;
    // A sheet the app closes when it goes to the background.
    static std::function<void(QWidget *sheet)> closeOnBackground;

    // Back to the mall: a new tab shell as the root, on the points-mall tab.
    static std::function<void(AppWindow *window)> showMallTabShell;

    static void showNewShell(AppWindow *window);
    static void backToMall(AppWindow *window);
    static NavigationContainer *navigationAround(Screen *root);
    static void markNoLockScreen();
    static void holdUntilBackground(QWidget *sheet);
};
