/*
 * Base for most screens. viewDidLoad opens the toast gate and sets up keyboard dismissal, the bar
 * look and the back item. The appear and disappear hooks bracket an analytics page view under
 * pageName(), and setAlert keeps one alert, owned by the screen.
 */
#include "ui/KVTBaseViewController.h"

#include "platform/AnalyticsClient.h"
#include "platform/KeyboardManager.h"
#include "platform/NavigationContainer.h"
#include "platform/Toast.h"
#include "ui/BaseScreenSupport.h"
#include "ui/STAlertView.h"

KVTBaseViewController::KVTBaseViewController(QObject *parent)
    : Screen(parent)
{
}

void KVTBaseViewController::viewDidLoad()
{
    Screen::viewDidLoad();
    // The gate is built closed, so toasts asked for before the view loads are dropped rather than
    // loading it.
    m_toastGate.setOpen(true);
    KeyboardManager::shared()->setShouldResignOnTouchOutside(true);
    BaseScreenSupport::applyBarLook(this);
    addNavLeftItem();
}

void KVTBaseViewController::addNavLeftItem()
{
    BaseScreenSupport::addNavLeftItem(this);
}

void KVTBaseViewController::backBarButtonPressed()
{
    if (NavigationContainer *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void KVTBaseViewController::showProgressOverlay()
{
    BaseScreenSupport::showProgressOverlay(m_progressOverlay, view());
}

void KVTBaseViewController::hideProgressOverlay()
{
    BaseScreenSupport::hideProgressOverlay(m_progressOverlay);
}

void KVTBaseViewController::makeToastTip(const QString &text)
{
    toast(text, false);
}

void KVTBaseViewController::makeBottomToastTip(const QString &text)
{
    toast(text, true);
}

void KVTBaseViewController::toast(const QString &text, bool bottom)
{
    // A closed gate never loads the view.
    if (m_toastGate.isOpen())
        m_toastGate.show(view(), text, bottom ? Toast::Position::Bottom : Toast::Position::Center);
}

STAlertView *KVTBaseViewController::alert() const
{
    return m_alert;
}

void KVTBaseViewController::setAlert(STAlertView *alert)
{
    // Without this check, setting the current alert again would schedule it for deletion while it
    // is still held.
    if (m_alert == alert)
        return;
    // Later, not now: the old alert may be running the handler that got here.
    if (m_alert)
        m_alert->deleteLater();
    m_alert = alert;
    if (alert)
        alert->setParent(this);
}

void KVTBaseViewController::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    // Begin and end must name the same page; both come from pageName(), which the subclass fixes.
    AnalyticsClient::shared()->beginLogPageView(pageName());
}

void KVTBaseViewController::viewWillDisappear(bool animated)
{
    Screen::viewWillDisappear(animated);
    // Editing is ended before the screen leaves, while its fields are still shown.
    KeyboardManager::endEditing();
}

void KVTBaseViewController::viewDidDisappear(bool animated)
{
    Screen::viewDidDisappear(animated);
    AnalyticsClient::shared()->endLogPageView(pageName());
}
