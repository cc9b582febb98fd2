#pragma once

#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class FilteredLineEdit;
class KVTUserModel;
class QLineEdit;
class QPushButton;

// A new login password for the member who has just confirmed the old one.
// After the change the member is logged out and sent to the login screen.
class KVTChangeLoginPassWordController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTChangeLoginPassWordController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTChangeLoginPassWordController"); }

    QPointer<FilteredLineEdit> passWordTextF;
    // The repetition has no typing rule of its own.
    QPointer<QLineEdit> confirmPasswordTextF;
    QPointer<QPushButton> nextBtn;
    // The session record while logging out.
    KVTUserModel *userM = nullptr;

    bool textField(QLineEdit *field, const QString &current, int start, int length,
                   const QString &replacement) const;
    void backToBeforeConfirmation();
    void nextBtnClick();

protected:
    void viewDidLoad() override;

private:
    void outLogin();
    void loggedOut();

    RequestGuard m_request{this};
    bool m_done = false;
};
