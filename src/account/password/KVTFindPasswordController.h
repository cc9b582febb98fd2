/*
 * Declares step 1 of finding a forgotten password: a screen with a phone field and a next button
 * whose click handler sends the number for the service to test. A request guard tied to the screen
 * backs that call.
 */
#pragma once

#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

// Finding a forgotten password, step 1: the mobile, which the service tests.
class KVTFindPasswordController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTFindPasswordController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTFindPasswordController"); }

    QPointer<QLineEdit> phoneTextF;
    QPointer<QPushButton> nextBtn;

    void nextBtnClick();

protected:
    void viewDidLoad() override;

private:
    RequestGuard m_request{this};
};
