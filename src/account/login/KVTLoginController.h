#pragma once

#include "ui/KVTBaseViewController.h"

#include <QPointer>

class FilteredLineEdit;
class ImageButton;
class QLineEdit;
class QPushButton;

// Logging in with mobile number and password; also leads to registration
// and to finding a forgotten password.
class KVTLoginController : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(bool fromMall READ fromMall WRITE setFromMall)
    Q_PROPERTY(bool fromGestureView READ fromGestureView WRITE setFromGestureView)
public:
    explicit KVTLoginController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTLoginController"); }

    bool fromMall() const { return m_fromMall; }
    void setFromMall(bool value) { m_fromMall = value; }
    bool fromGestureView() const { return m_fromGestureView; }
    void setFromGestureView(bool value) { m_fromGestureView = value; }
    bool isOpenPwd() const { return m_isOpenPwd; }

    QPointer<QLineEdit> phoneTextF;
    QPointer<FilteredLineEdit> passWordTextF;
    QPointer<QPushButton> loginBtn;
    QPointer<ImageButton> isOpenBtn;
    QPointer<QPushButton> cancleBtn;
    QPointer<QPushButton> quickRegisterBtn;
    QPointer<QPushButton> forgetPasswordBtn;

    // The password field's typing rule; every other field takes any change.
    // `current` is the field's text before the change.
    bool textField(QLineEdit *field, const QString &current, int start, int length,
                   const QString &replacement) const;

    void loginBtnClick();
    void quickRegisterBtnClick();
    void forgetPasswordBtnClick();
    void cancelBtnClick();
    void isOpenPws();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void loggedIn(const QJsonObject &data);
    void leaveToMainScreens();

    bool m_fromMall = false;
    bool m_fromGestureView = false;
    bool m_isOpenPwd = false;
};
