#pragma once

#include "account/register/SignUpCodeScreen.h"

#include <QPointer>

class QPushButton;

// Member-card activation, step 2: the mobile and an SMS code, then on to
// setting a password. `index` is the card-type text and `IDNum` the
// document number handed on by step 1.
class KVTActivateStep2Controller : public SignUpCodeScreen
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

    QPointer<QPushButton> nextBtn;

    void agreementBtnClick() override;
    void registerAuthCodeNetwork() override;
    void nextStepBtnClick();

protected:
    void viewDidLoad() override;

private:
    void showCloseAlert(const QString &message);

    QString m_index;
    QString m_IDNum;
    RequestGuard m_codeRequest{this};
};
