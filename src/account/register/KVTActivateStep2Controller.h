#pragma once

#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class AgreementRow;
class ImageButton;
class QLineEdit;
class QPushButton;
class VerificationCodeCountdown;

// Member-card activation, step 2: the mobile and an SMS code, then on to
// setting a password. `index` is the card-type text and `IDNum` the
// document number handed on by step 1.
class KVTActivateStep2Controller : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString index READ index WRITE setIndex)
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
public:
    explicit KVTActivateStep2Controller(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTActivateStep2Controller"); }

    QString index() const { return m_index; }
    void setIndex(const QString &value) { m_index = value; }
    QString IDNum() const { return m_IDNum; }
    void setIDNum(const QString &value) { m_IDNum = value; }
    bool isAgree() const { return m_isAgree; }
    VerificationCodeCountdown *countdown() const { return m_countdown; }

    QPointer<QLineEdit> phoneTextF;
    QPointer<QLineEdit> authCodeTextF;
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

private:
    void showCloseAlert(const QString &message);

    QString m_index;
    QString m_IDNum;
    bool m_isAgree = false;
    VerificationCodeCountdown *m_countdown = nullptr;
    RequestGuard m_request{this};
    RequestGuard m_codeRequest{this};
};
