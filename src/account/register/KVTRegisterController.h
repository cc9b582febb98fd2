#pragma once

#include "account/register/KVTRegisterControllerDelegate.h"
#include "platform/WeakDelegate.h"
#include "account/register/SignUpCodeScreen.h"

#include <QPointer>

class QPushButton;

// Registration, the first segment of the registration and activation
// container: mobile, SMS code, optional invitation code and the agreement
// tick. Reports to the container, which decides where the flow goes.
class KVTRegisterController : public SignUpCodeScreen
{
    Q_OBJECT
public:
    explicit KVTRegisterController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTRegisterController"); }

    void setDelegate(KVTRegisterControllerDelegate *delegate) { m_delegate.set(delegate); }
    KVTRegisterControllerDelegate *delegate() const { return m_delegate.get(); }

    int seconds() const;

    QPointer<QLineEdit> inviteTextF;
    QPointer<QPushButton> nextBtn;

    void agreementBtnClick() override;
    void registerAuthCodeNetwork() override;
    void nextStepBtnClick();

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void RegisterNetWork();
    void showGoToActivateAlert(const QString &message);

    WeakDelegate<KVTRegisterControllerDelegate> m_delegate;
};
