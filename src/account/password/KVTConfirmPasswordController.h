#pragma once

#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class FilteredLineEdit;
class QLineEdit;
class QPushButton;

// The member proves the current login password before changing it, changing
// or switching off the gesture lock, or resetting a forgotten gesture.
// What follows depends on the opener's flags:
//   from "present" (root of a presented container) or "push";
//   fromWhere "changeLoginPassword", "changeGesturePassword" or nothing;
//   isChangeGesture with "changeGesturePassword": change (YES) or switch
//   the lock off (NO).
class KVTConfirmPasswordController : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString from READ from WRITE setFrom)
    Q_PROPERTY(QString fromWhere READ fromWhere WRITE setFromWhere)
    Q_PROPERTY(bool isChangeGesture READ isChangeGesture WRITE setIsChangeGesture)
public:
    explicit KVTConfirmPasswordController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTConfirmPasswordController"); }

    QString from() const { return m_from; }
    void setFrom(const QString &value) { m_from = value; }
    QString fromWhere() const { return m_fromWhere; }
    void setFromWhere(const QString &value) { m_fromWhere = value; }
    bool isChangeGesture() const { return m_isChangeGesture; }
    void setIsChangeGesture(bool value) { m_isChangeGesture = value; }

    QPointer<FilteredLineEdit> passwordTextF;
    QPointer<QPushButton> confirmBtn;

    bool textField(QLineEdit *field, const QString &current, int start, int length,
                   const QString &replacement) const;
    void backBtn();
    void confirmBtnClick();

protected:
    void viewDidLoad() override;

private:
    void route();
    Screen *newSettingGesture() const;

    QString m_from;
    QString m_fromWhere;
    bool m_isChangeGesture = false;
    bool m_confirmed = false;
    RequestGuard m_request{this};
};
