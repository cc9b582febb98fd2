#pragma once

#include "account/register/KVTRegisterControllerDelegate.h"
#include "platform/WeakDelegate.h"
#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class AgreementRow;
class ImageButton;
class NamedImageView;
class QLineEdit;
class QPushButton;
class VerificationCodeCountdown;

// Registration, the first segment of the registration and activation
// container: mobile, SMS code, optional invitation code and the agreement
// tick. Reports to the container, which decides where the flow goes.
class KVTRegisterController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTRegisterController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTRegisterController"); }

    void setDelegate(KVTRegisterControllerDelegate *delegate) { m_delegate.set(delegate); }
    KVTRegisterControllerDelegate *delegate() const { return m_delegate.get(); }

    bool isAgree() const { return m_isAgree; }
    int seconds() const;
    VerificationCodeCountdown *countdown() const { return m_countdown; }

    QPointer<QLineEdit> phoneTextF;
    QPointer<QLineEdit> authCodeTextF;
    QPointer<QLineEdit> inviteTextF;
    QPointer<ImageButton> getAuthCodeBtn;
    QPointer<QPushButton> nextBtn;
    QPointer<AgreementRow> agreementRow;
    QPointer<ImageButton> agreeImg;
    QPointer<QPushButton> agreementBtn;

    void agreeBtnClick();
    void agreementBtnClick();
    void getAuthCodeClick();
    void registerAuthCodeNetwork();
    void timeFireMethod();
    void SetVerifiCodeButtonWhenReGet();
    void nextStepBtnClick();

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void RegisterNetWork();
    void showGoToActivateAlert(const QString &message);

    WeakDelegate<KVTRegisterControllerDelegate> m_delegate;
    bool m_isAgree = false;
    VerificationCodeCountdown *m_countdown = nullptr;
    RequestGuard m_request{this};
};
