#pragma once

#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class FilteredLineEdit;
class QLineEdit;
class QPushButton;

// The last step of registration and card activation: the member types a
// login password twice, is registered and logged in, then sets a gesture.
// `from` names the flow: "FROMREGISTER", "FROMACTIVATE" or "KFROMCHP".
class KVTSetPasswordController : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString mobile READ mobile WRITE setMobile)
    Q_PROPERTY(QString authCode READ authCode WRITE setAuthCode)
    Q_PROPERTY(QString inviteCode READ inviteCode WRITE setInviteCode)
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(QString cardType READ cardType WRITE setCardType)
    Q_PROPERTY(QString from READ from WRITE setFrom)
public:
    explicit KVTSetPasswordController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTSetPasswordController"); }

    QString mobile() const { return m_mobile; }
    void setMobile(const QString &value) { m_mobile = value; }
    // Held for the flow, never sent.
    QString authCode() const { return m_authCode; }
    void setAuthCode(const QString &value) { m_authCode = value; }
    QString inviteCode() const { return m_inviteCode; }
    void setInviteCode(const QString &value) { m_inviteCode = value; }
    QString IDNum() const { return m_IDNum; }
    void setIDNum(const QString &value) { m_IDNum = value; }
    QString cardType() const { return m_cardType; }
    void setCardType(const QString &value) { m_cardType = value; }
    QString from() const { return m_from; }
    void setFrom(const QString &value) { m_from = value; }

    QPointer<FilteredLineEdit> passWordTextF;
    QPointer<FilteredLineEdit> confirmPasswordTextF;
    QPointer<QPushButton> nextBtn;

    // Both password fields take the login screen's typing rule.
    bool textField(QLineEdit *field, const QString &current, int start, int length,
                   const QString &replacement) const;
    void nextBtnClick();

protected:
    void viewDidLoad() override;

private:
    void registered(const QJsonObject &data);

    QString m_mobile;
    QString m_authCode;
    QString m_inviteCode;
    QString m_IDNum;
    QString m_cardType;
    QString m_from;
    RequestGuard m_request{this};
};
