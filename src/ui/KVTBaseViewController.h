#pragma once

#include "platform/Screen.h"

#include <QPointer>

#include "platform/ProgressOverlay.h"
#include "platform/ToastGate.h"
class STAlertView;

// The base of most screens: bar look, back button, progress overlay,
// one toast at a time, page-view reports and keyboard handling.
class KVTBaseViewController : public Screen
{
    Q_OBJECT
public:
    explicit KVTBaseViewController(QObject *parent = nullptr);

    // The page name of page-view reports: the screen's class name.
    virtual QString pageName() const = 0;

    void addNavLeftItem();
    void backBarButtonPressed();
    void showProgressOverlay();
    void hideProgressOverlay();
    ProgressOverlay *progressOverlay() const { return m_progressOverlay; }

    // Toasts for 2 seconds, centred or at the bottom; one at a time: a toast
    // asked for while one is up is dropped.
    void makeToastTip(const QString &text);
    void makeBottomToastTip(const QString &text);
    bool isShowToast() const { return m_toastGate.isOpen(); }
    void setIsShowToast(bool show) { m_toastGate.setOpen(show); }

    // The alert this screen holds until it is answered; the next replaces it.
    STAlertView *alert() const;
    void setAlert(STAlertView *alert);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void toast(const QString &text, bool bottom);

    QPointer<ProgressOverlay> m_progressOverlay;
    ToastGate m_toastGate{false};
    QPointer<STAlertView> m_alert;
};
