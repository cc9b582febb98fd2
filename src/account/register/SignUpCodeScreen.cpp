/*
 * Shared base for the registration step and activation step 2. It builds the mobile and code rows
 * and the agreement row, tracks the tick, checks the mobile before a subclass asks for a code, and
 * posts a step with sendStep. Subclasses supply registerAuthCodeNetwork and agreementBtnClick,
 * which the buttons wired here call.
 */
#include "account/register/SignUpCodeScreen.h"

#include "platform/ImageButton.h"
#include "service/AppConfig.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/AgreementRow.h"
#include "ui/FormChecks.h"
#include "ui/FormRow.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SignUpCodeScreen::SignUpCodeScreen(QObject *parent)
    : AccountCodeScreen(parent)
{
}

void SignUpCodeScreen::addMobileAndCodeRows(QVBoxLayout *column)
{
    QWidget *v = view();
    phoneTextF = FormRow::field(v, QStringLiteral("phoneTextF"), QStringLiteral("请输入手机号码"));
    column->addWidget(FormRow::make(v, phoneTextF));
    addCodeRow(column);
}

void SignUpCodeScreen::addAgreementRow(QVBoxLayout *column)
{
    agreementRow = new AgreementRow(view());
    agreeImg = agreementRow->tick();
    agreementBtn = agreementRow->link();
    column->addWidget(agreementRow);
    connect(agreeImg, &ImageButton::clicked, this, &SignUpCodeScreen::agreeBtnClick);
    // Calls through the virtual agreementBtnClick, so each subclass opens its own agreement.
    connect(agreementBtn, &QPushButton::clicked, this, [this] { agreementBtnClick(); });
}

void SignUpCodeScreen::agreeBtnClick()
{
    // Each tap flips the flag, and the row's look follows, so the two always agree.
    m_isAgree = !m_isAgree;
    agreementRow->setAgreed(m_isAgree);
}

void SignUpCodeScreen::getAuthCodeClick()
{
    const QString failure = FormChecks::mobileFailure(phoneTextF->text());
    // A null string means the mobile passed; otherwise the failure text is shown and no code is
    // requested.
    if (!failure.isNull()) {
        makeToastTip(failure);
        return;
    }
    registerAuthCodeNetwork();
}

void SignUpCodeScreen::sendStep(const QString &path, const FormParameters &form, std::function<void()> accepted,
                                std::function<void(const QString &message)> refusedAsTwo)
{
    // sendStep starts m_request itself, and both answers end it before anything else. Code 0 runs
    // accepted, code 2 passes the server message to refusedAsTwo, and any other code or a network
    // error becomes a toast.
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(path), form,
        [this, accepted = std::move(accepted), refusedAsTwo = std::move(refusedAsTwo)](const QJsonObject &answer) {
            m_request.end();
            const qint64 code = KVTExtension::errorCode(answer);
            if (code == 0)
                accepted();
            else if (code == 2)
                refusedAsTwo(KVTExtension::errorMessage(answer));
            else
                makeToastTip(KVTExtension::errorMessage(answer));
        },
        [this](const RequestError &) {
            m_request.end();
            makeToastTip(KVTExtension::networkFailure());
        },
        this);
}
