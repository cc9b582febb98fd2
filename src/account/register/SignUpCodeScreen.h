#pragma once

#include "account/login/AccountCodeScreen.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <functional>

class AgreementRow;
class FormParameters;
class QPushButton;

// The sign-up forms (registration, activation step 2): the mobile, the
// code row checked against it, and the agreement tick with its link.
class SignUpCodeScreen : public AccountCodeScreen
{
    Q_OBJECT
public:
    explicit SignUpCodeScreen(QObject *parent = nullptr);

    bool isAgree() const { return m_isAgree; }

    QPointer<QLineEdit> phoneTextF;
    QPointer<AgreementRow> agreementRow;
    QPointer<ImageButton> agreeImg;
    QPointer<QPushButton> agreementBtn;

    void agreeBtnClick();
    // The agreement's link.
    virtual void agreementBtnClick() = 0;
    // Asks for a code once the mobile passes its check.
    void getAuthCodeClick() override;

protected:
    // The mobile row and the code row.
    void addMobileAndCodeRows(QVBoxLayout *column);
    void addAgreementRow(QVBoxLayout *column);
    // Sends the form's next step under m_request: "errorCode" 0 is
    // accepted, 2 (the mobile belongs elsewhere) goes to refusedAsTwo with
    // the service's text, any other code and a transport failure are toasts.
    void sendStep(const QString &path, const FormParameters &form, std::function<void()> accepted,
                  std::function<void(const QString &message)> refusedAsTwo);

    RequestGuard m_request{this};

private:
    bool m_isAgree = false;
};
