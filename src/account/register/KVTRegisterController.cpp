#include "account/register/KVTRegisterController.h"

#include "platform/ImageButton.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/AgreementRow.h"
#include "ui/FormChecks.h"
#include "ui/FormRow.h"
#include "ui/STAlertView.h"
#include "ui/VerificationCodeCountdown.h"
#include "ui/VerificationCodeRequest.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kNetworkDown = KVTExtension::networkFailure();

using FormRow::typed;
} // namespace

KVTRegisterController::KVTRegisterController(QObject *parent)
    : KVTBaseViewController(parent)
{
}

int KVTRegisterController::seconds() const
{
    return m_countdown ? m_countdown->seconds() : VerificationCodeCountdown::kSeconds;
}

void KVTRegisterController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    v->setAutoFillBackground(true);
    auto *layout = FormRow::column(v);

    phoneTextF = FormRow::field(v, QStringLiteral("phoneTextF"), QStringLiteral("请输入手机号码"));
    layout->addWidget(FormRow::make(v, phoneTextF));

    const FormRow::CodeRow code = FormRow::codeRow(v, this);
    authCodeTextF = code.field;
    getAuthCodeBtn = code.button;
    m_countdown = code.countdown;
    layout->addWidget(code.row);

    inviteTextF = FormRow::field(v, QStringLiteral("inviteTextF"), QStringLiteral("邀请码（选填）"));
    layout->addWidget(FormRow::make(v, inviteTextF));

    agreementRow = new AgreementRow(v);
    agreeImg = agreementRow->tick();
    agreementBtn = agreementRow->link();
    layout->addWidget(agreementRow);

    nextBtn = FormRow::submitButton(v, layout, QStringLiteral("下一步"));

    connect(getAuthCodeBtn, &ImageButton::clicked, this, &KVTRegisterController::getAuthCodeClick);
    connect(agreeImg, &ImageButton::clicked, this, &KVTRegisterController::agreeBtnClick);
    connect(agreementBtn, &QPushButton::clicked, this, &KVTRegisterController::agreementBtnClick);
    connect(nextBtn, &QPushButton::clicked, this, &KVTRegisterController::nextStepBtnClick);
}

void KVTRegisterController::viewDidDisappear(bool animated)
{
    KVTBaseViewController::viewDidDisappear(animated);
    // A code asked for before leaving no longer counts.
    if (m_countdown)
        m_countdown->stop();
}

void KVTRegisterController::agreeBtnClick()
{
    m_isAgree = !m_isAgree;
    agreementRow->setAgreed(m_isAgree);
}

void KVTRegisterController::agreementBtnClick()
{
    if (!m_request.begin())
        return;
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("agreement")), FormParameters(),
        [this](const QJsonObject &answer) {
            m_request.end();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            const auto contract = JsonMapper::fromJson<KVTContractModel>(answer.value(QStringLiteral("data")).toObject());
            if (auto *d = m_delegate.get())
                d->KVTRegisterControllerClickContractLabel(this, contract);
        },
        [this](const RequestError &) {
            m_request.end();
            makeToastTip(kNetworkDown);
        },
        this);
}

void KVTRegisterController::getAuthCodeClick()
{
    const QString mobile = phoneTextF->text();
    const QString failure = FormChecks::mobileFailure(mobile);
    if (!failure.isNull()) {
        makeToastTip(failure);
        return;
    }
    registerAuthCodeNetwork();
}

void KVTRegisterController::registerAuthCodeNetwork()
{
    // A disabled button takes no taps; this also covers a call from code.
    if (m_countdown->isRunning() || !getAuthCodeBtn->isEnabled())
        return;
    FormParameters form;
    form.add(QStringLiteral("mobile"), phoneTextF->text())
        .add(QStringLiteral("business"), QStringLiteral("register"))
        .add(QStringLiteral("type"), QStringLiteral("0"));
    VerificationCodeRequest::send(this, m_countdown, form, {}, [this](qint64 code, const QString &message) {
        if (code != 2)
            return false;
        showGoToActivateAlert(message);
        return true;
    });
}

void KVTRegisterController::timeFireMethod()
{
    m_countdown->timeFireMethod();
}

void KVTRegisterController::SetVerifiCodeButtonWhenReGet()
{
    m_countdown->SetVerifiCodeButtonWhenReGet();
}

void KVTRegisterController::showGoToActivateAlert(const QString &message)
{
    QPointer<KVTRegisterController> self(this);
    setAlert(new STAlertView(QString(), message, QStringLiteral("确定"), [self] {
        if (!self)
            return;
        if (auto *d = self->m_delegate.get())
            d->KVTRegisterControllerClickGoToActivate(self, self->phoneTextF->text());
    }));
}

void KVTRegisterController::nextStepBtnClick()
{
    if (m_request.isOut())
        return;
    if (phoneTextF->text().isEmpty()) {
        makeToastTip(QStringLiteral("请输入手机号码"));
        return;
    }
    if (authCodeTextF->text().isEmpty()) {
        makeToastTip(QStringLiteral("验证码不允许为空"));
        return;
    }
    if (!m_isAgree) {
        makeToastTip(QStringLiteral("请阅读并同意《卡维拓会员服务协议》!"));
        return;
    }
    RegisterNetWork();
}

void KVTRegisterController::RegisterNetWork()
{
    FormParameters form;
    form.add(QStringLiteral("mobile"), typed(phoneTextF))
        .add(QStringLiteral("phoneCode"), typed(authCodeTextF))
        .add(QStringLiteral("inviteCode"), typed(inviteTextF));
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("firstRegister")), form,
        [this](const QJsonObject &answer) {
            m_request.end();
            const qint64 code = KVTExtension::errorCode(answer);
            if (code == 0) {
                if (auto *d = m_delegate.get())
                    d->KVTRegisterControllerClickNextBtn(this, typed(inviteTextF), typed(phoneTextF),
                                                         typed(authCodeTextF));
            } else if (code == 2) {
                showGoToActivateAlert(KVTExtension::errorMessage(answer));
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
