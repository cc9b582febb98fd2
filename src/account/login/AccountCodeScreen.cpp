/*
 * Builds the verification-code row for code-based form screens and forwards the countdown calls to
 * that row's countdown. addCodeRow must run first, because m_countdown stays null until it does.
 */
#include "account/login/AccountCodeScreen.h"

#include "platform/ImageButton.h"
#include "ui/FormRow.h"
#include "ui/VerificationCodeCountdown.h"

#include <QVBoxLayout>

AccountCodeScreen::AccountCodeScreen(QObject *parent)
    : KVTBaseViewController(parent)
{
}

void AccountCodeScreen::addCodeRow(QVBoxLayout *column)
{
    const FormRow::CodeRow code = FormRow::codeRow(view(), this);
    authCodeTextF = code.field;
    getAuthCodeBtn = code.button;
    m_countdown = code.countdown;
    column->addWidget(code.row);
    connect(getAuthCodeBtn, &ImageButton::clicked, this, [this] { getAuthCodeClick(); });
}

void AccountCodeScreen::timeFireMethod()
{
    m_countdown->timeFireMethod();
}

void AccountCodeScreen::SetVerifiCodeButtonWhenReGet()
{
    m_countdown->SetVerifiCodeButtonWhenReGet();
}
