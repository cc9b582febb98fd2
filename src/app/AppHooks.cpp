/*
 * Fills the static hooks that lower layers call (session end, product links, image deadlines, the
 * script bridge's login, tab shells, navigation, lock and sheet handling) with lambdas that build
 * this app's screens. Each lambda looks up windows and the delegate when it is called, not when it
 * is installed, so a hook fired before a window or delegate exists simply finds none.
 */
#include "app/AppHooks.h"

#include "account/login/LoginGate.h"
#include "app/AppDelegate.h"
#include "app/KVTNavigationController.h"
#include "app/KVTTabBarController.h"
#include "mall/facade/KVTProductModel.h"
#include "mall/product/MallNavigation.h"
#include "platform/AppWindow.h"
#include "platform/RemoteImageLoader.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTScriptBridge.h"
#include "ui/LinkOpener.h"
#include "ui/ShellHooks.h"

#include <QCoreApplication>

namespace {
void installAtStartup()
{
    // Registered below to run while the application object is being constructed; calling install
    // again would only reassign the same hooks.
    AppHooks::install();
}
Q_COREAPP_STARTUP_FUNCTION(installAtStartup)
} // namespace

void AppHooks::install()
{
    // Replaces whatever root the window had, so every screen on screen before the session ended
    // goes with it.
    KVTsessionMangger::showLoginAfterSessionEnd = [] {
        Screen *login = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("Login"));
        // The login screen reads this flag as a property when it is built.
        login->setProperty("fromGestureView", true);
        auto *navigation = new KVTNavigationController(login);
        // With no key window the new stack has nowhere to go, so it is disposed of with
        // deleteLater instead of being left without an owner.
        if (AppWindow *window = AppWindow::keyWindow())
            window->setRootViewController(navigation);
        else
            navigation->deleteLater();
    };
    LinkOpener::productOpener = [](Screen *from, const QString &productId) {
        MallNavigation::openProduct(from, KVTProductModel::reference(productId));
    };
    // Pictures get the same overall deadline as the service requests.
    RemoteImageLoader::requestDeadlineMs = [] { return AppConfig::shared().requestDeadlineMs(); };
    KVTScriptBridge::loginPresenter = [](Screen *from) { LoginGate::passes(from); };
    ShellHooks::showNewTabShell = [](AppWindow *window) { KVTTabBarController::showNewShell(window); };
    ShellHooks::showMallTabShell = [](AppWindow *window) { KVTTabBarController::backToMall(window); };
    ShellHooks::makeNavigation = [](Screen *root) -> NavigationContainer * {
        return new KVTNavigationController(root);
    };
    // Both look up the delegate at call time; when none is alive the call does nothing.
    ShellHooks::lockScreenGone = [] {
        if (AppDelegate *delegate = AppDelegate::shared())
            delegate->setIsExist(true);
    };
    ShellHooks::closeOnBackground = [](QWidget *sheet) {
        if (AppDelegate *delegate = AppDelegate::shared())
            delegate->setAlert(sheet);
    };
}
