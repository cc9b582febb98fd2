#pragma once

#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class FilteredLineEdit;
class ImageButton;
class QLineEdit;
class QPushButton;
class VerificationCodeCountdown;

// Finding a forgotten password, step 2: an SMS code and the new password
// twice. The member stays logged out; the flow ends on a new tab shell.
class KVTFindPasswordStep2Controller : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString mobile READ mobile WRITE setMobile)
public:
    explicit KVTFindPasswordStep2Controller(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTFindPasswordStep2Controller"); }

    QString mobile() const { return m_mobile; }
    void setMobile(const QString &value) { m_mobile = value; }

    QPointer<QLineEdit> authCodeTextF;
    QPointer<FilteredLineEdit> passwordTextF;
    QPointer<FilteredLineEdit> confirmPasswordTextF;
    QPointer<ImageButton> getAuthCodeBtn;
    QPointer<QPushButton> nextBtn;
    VerificationCodeCountdown *countdown() const { return m_countdown; }

    bool textField(QLineEdit *field, const QString &current, int start, int length,
                   const QString &replacement) const;
    void getAuthCodeClick();
    void registerAuthCodeNetwork();
    void timeFireMethod();
    void SetVerifiCodeButtonWhenReGet();
    void nextStepBtnClick();

protected:
    void viewDidLoad() override;

private:
    QString m_mobile;
    VerificationCodeCountdown *m_countdown = nullptr;
    RequestGuard m_request{this};
};
