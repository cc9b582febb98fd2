#include "account/register/KVTActivateStep2Controller.h"

#include "account/login/AccountNavigation.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/AgreementRow.h"
#include "ui/FormChecks.h"
#include "ui/FormRow.h"
#include "ui/LinkOpener.h"
#include "ui/STAlertView.h"
#include "ui/VerificationCodeCountdown.h"
#include "ui/VerificationCodeRequest.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("ActivateStep2"),
                                      [] { return new KVTActivateStep2Controller; });

const QString kNetworkDown = KVTExtension::networkFailure();

using FormRow::typed;
} // namespace

KVTActivateStep2Controller::KVTActivateStep2Controller(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("会员卡激活"));
}

void KVTActivateStep2Controller::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    auto *layout = FormRow::column(v);

    phoneTextF = FormRow::field(v, QStringLiteral("phoneTextF"), QStringLiteral("请输入手机号码"));
    layout->addWidget(FormRow::make(v, phoneTextF));

    const FormRow::CodeRow code = FormRow::codeRow(v, this);
    authCodeTextF = code.field;
    getAuthCodeBtn = code.button;
    m_countdown = code.countdown;
    layout->addWidget(code.row);

    agreementRow = new AgreementRow(v);
    agreeImg = agreementRow->tick();
    agreementBtn = agreementRow->link();
    layout->addWidget(agreementRow);

    nextBtn = FormRow::submitButton(v, layout, QStringLiteral("下一步"));

    connect(getAuthCodeBtn, &ImageButton::clicked, this, &KVTActivateStep2Controller::getAuthCodeClick);
    connect(agreeImg, &ImageButton::clicked, this, &KVTActivateStep2Controller::agreeBtnClick);
    connect(agreementBtn, &QPushButton::clicked, this, &KVTActivateStep2Controller::agreementBtnClick);
    connect(nextBtn, &QPushButton::clicked, this, &KVTActivateStep2Controller::nextStepBtnClick);
}

void KVTActivateStep2Controller::agreeBtnClick()
{
    m_isAgree = !m_isAgree;
    agreementRow->setAgreed(m_isAgree);
}

void KVTActivateStep2Controller::agreementBtnClick()
{
    // A deployment value; only web addresses are opened.
    LinkOpener::openWebPage(this, AppConfig::shared().value(QStringLiteral("web/activationAgreementUrl")));
}

void KVTActivateStep2Controller::showCloseAlert(const QString &message)
{
    setAlert(new STAlertView(QString(), message, QStringLiteral("关闭"), {}));
}

void KVTActivateStep2Controller::getAuthCodeClick()
{
    const QString mobile = phoneTextF->text();
    const QString failure = FormChecks::mobileFailure(mobile);
    if (!failure.isNull()) {
        makeToastTip(failure);
        return;
    }
    registerAuthCodeNetwork();
}

void KVTActivateStep2Controller::registerAuthCodeNetwork()
{
    if (m_countdown->isRunning() || !getAuthCodeBtn->isEnabled() || m_codeRequest.isOut() || m_request.isOut())
        return;
    FormParameters form;
    form.add(QStringLiteral("mobile"), typed(phoneTextF))
        .add(QStringLiteral("type"), QStringLiteral("0"))
        .add(QStringLiteral("business"), QStringLiteral("activation"))
        .add(QStringLiteral("cardType"), m_index.isNull() ? QStringLiteral("") : m_index)
        .add(QStringLiteral("cardId"), m_IDNum.isNull() ? QStringLiteral("") : m_IDNum);
    m_codeRequest.begin();
    VerificationCodeRequest::send(
        this, m_countdown, form, [this] { m_codeRequest.end(); },
        [this](qint64 code, const QString &message) {
            if (code != 2)
                return false;
            showCloseAlert(message);
            return true;
        });
}

void KVTActivateStep2Controller::timeFireMethod()
{
    m_countdown->timeFireMethod();
}

void KVTActivateStep2Controller::SetVerifiCodeButtonWhenReGet()
{
    m_countdown->SetVerifiCodeButtonWhenReGet();
}

void KVTActivateStep2Controller::nextStepBtnClick()
{
    if (m_request.isOut() || m_codeRequest.isOut())
        return;
    const QString mobile = typed(phoneTextF);
    const QString code = typed(authCodeTextF);
    if (mobile.isEmpty()) {
        makeToastTip(QStringLiteral("请输入手机号码"));
        return;
    }
    if (!KVTBaseMethod::isValidateMobile(mobile)) {
        makeToastTip(QStringLiteral("手机号码格式不正确！"));
        return;
    }
    if (code.isEmpty()) {
        makeToastTip(QStringLiteral("验证码不允许为空"));
        return;
    }
    if (!m_isAgree) {
        makeToastTip(QStringLiteral("请阅读并同意《卡维拓会员服务协议》!"));
        return;
    }
    FormParameters form;
    form.add(QStringLiteral("mobile"), mobile)
        .add(QStringLiteral("phoneCode"), code)
        .add(QStringLiteral("type"), QStringLiteral("0"))
        .add(QStringLiteral("business"), QStringLiteral("activation"))
        .add(QStringLiteral("cardType"), m_index.isNull() ? QStringLiteral("") : m_index)
        .add(QStringLiteral("cardId"), m_IDNum.isNull() ? QStringLiteral("") : m_IDNum);
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("verifyMobileInCIS")), form,
        [this, mobile, code](const QJsonObject &answer) {
            m_request.end();
            const qint64 errorCode = KVTExtension::errorCode(answer);
            if (errorCode == 0) {
                Screen *next = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("SetPassword"));
                next->setProperty("mobile", mobile);
                next->setProperty("IDNum", m_IDNum);
                next->setProperty("cardType", m_index);
                next->setProperty("authCode", code);
                next->setProperty("from", QStringLiteral("FROMACTIVATE"));
                AccountNavigation::push(this, next);
            } else if (errorCode == 2) {
                showCloseAlert(KVTExtension::errorMessage(answer));
            } else {
                makeToastTip(KVTExtension::errorMessage(answer));
            }
        },
        [this](const RequestError &) {
            m_request.end();
            makeToastTip(kNetworkDown);
        },
        this);
}
