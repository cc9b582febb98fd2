#pragma once

#include "account/login/AccountCodeScreen.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class FilteredLineEdit;
class QPushButton;

// Finding a forgotten password, step 2: an SMS code and the new password
// twice. The member stays logged out; the flow ends on a new tab shell.
class KVTFindPasswordStep2Controller : public AccountCodeScreen
{
    Q_OBJECT
    Q_PROPERTY(QString mobile READ mobile WRITE setMobile)
public:
    explicit KVTFindPasswordStep2Controller(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTFindPasswordStep2Controller"); }

    QString mobile() const { return m_mobile; }
    void setMobile(const QString &value) { m_mobile = value; }

    QPointer<FilteredLineEdit> passwordTextF;
    QPointer<FilteredLineEdit> confirmPasswordTextF;
    QPointer<QPushButton> nextBtn;

    bool textField(QLineEdit *field, const QString &current, int start, int length,
                   const QString &replacement) const;
    void getAuthCodeClick() override;
    void registerAuthCodeNetwork() override;
    void nextStepBtnClick();

protected:
    void viewDidLoad() override;

private:
    QString m_mobile;
    RequestGuard m_request{this};
};
