#pragma once

#include "ui/KVTBaseViewController.h"

#include <QPointer>

class ImageButton;
class QLineEdit;
class QVBoxLayout;
class VerificationCodeCountdown;

// A form screen with the verification-code row: the field, the get-code
// button and its countdown, and the countdown's operations under the names
// every such screen answers to.
class AccountCodeScreen : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit AccountCodeScreen(QObject *parent = nullptr);

    VerificationCodeCountdown *countdown() const { return m_countdown; }

    QPointer<QLineEdit> authCodeTextF;
    QPointer<ImageButton> getAuthCodeBtn;

    // The get-code button's tap.
    virtual void getAuthCodeClick() = 0;
    virtual void registerAuthCodeNetwork() = 0;
    void timeFireMethod();
    void SetVerifiCodeButtonWhenReGet();

protected:
    // Adds the code row to the form's column, its button wired to
    // getAuthCodeClick().
    void addCodeRow(QVBoxLayout *column);

    VerificationCodeCountdown *m_countdown = nullptr;
};
