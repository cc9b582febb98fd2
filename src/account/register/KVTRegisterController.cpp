/*
 * Implements the registration step: mobile, SMS code, an optional invitation code and the
 * agreement tick. The agreement link fetches the contract and hands it to the delegate. The code
 * button requests a code tagged "register", and the submit button checks the fields and posts
 * "firstRegister", passing the texts to the delegate on success. When either the code request or
 * the register post answers with code 2, an alert appears whose button asks the delegate to switch
 * to activation with the typed mobile. m_request guards the agreement fetch and the register post.
 */
#include "account/register/KVTRegisterController.h"

#include "platform/ImageButton.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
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
// Read once at static initialization, not on each failure.
const QString kNetworkDown = KVTExtension::networkFailure();

using FormRow::typed;
} // namespace

KVTRegisterController::KVTRegisterController(QObject *parent)
    : SignUpCodeScreen(parent)
{
}

int KVTRegisterController::seconds() const
{
    // Before the countdown exists, the default length is returned.
    return m_countdown ? m_countdown->seconds() : VerificationCodeCountdown::kSeconds;
}

void KVTRegisterController::viewDidLoad()
{
    SignUpCodeScreen::viewDidLoad();
    QWidget *v = view();
    v->setAutoFillBackground(true);
    auto *layout = FormRow::column(v);
    addMobileAndCodeRows(layout);
    inviteTextF = FormRow::field(v, QStringLiteral("inviteTextF"), QStringLiteral("邀请码（选填）"));
    layout->addWidget(FormRow::make(v, inviteTextF));
    addAgreementRow(layout);
    nextBtn = FormRow::submitButton(v, layout, QStringLiteral("下一步"));
    connect(nextBtn, &QPushButton::clicked, this, &KVTRegisterController::nextStepBtnClick);
}

void KVTRegisterController::viewDidDisappear(bool animated)
{
    SignUpCodeScreen::viewDidDisappear(animated);
    // A code asked for before leaving no longer counts.
    if (m_countdown)
        m_countdown->stop();
}

void KVTRegisterController::agreementBtnClick()
{
    // When a request is already out, begin() refuses and the tap is dropped.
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
            // The contract is mapped from the "data" object, and the delegate is asked again at
            // answer time because it may have gone.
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

void KVTRegisterController::registerAuthCodeNetwork()
{
    // A disabled button takes no taps; this also covers a call from code.
    if (m_countdown->isRunning() || !getAuthCodeBtn->isEnabled())
        return;
    FormParameters form;
    // Sent with the raw field text and no card fields, with an empty completion callback.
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

void KVTRegisterController::showGoToActivateAlert(const QString &message)
{
    // The alert can outlive this screen, so the button action does nothing once the screen has
    // been destroyed.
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
    // The mobile is only checked for emptiness here. Its format is checked in getAuthCodeClick,
    // when a code is requested.
    if (phoneTextF->text().isEmpty()) {
        makeToastTip(QStringLiteral("请输入手机号码"));
        return;
    }
    if (authCodeTextF->text().isEmpty()) {
        makeToastTip(QStringLiteral("验证码不允许为空"));
        return;
    }
    if (!isAgree()) {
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
    // On code 0 the texts are read again from the fields when the answer arrives, in the order
    // invitation code, mobile, code.
    sendStep(
        QStringLiteral("firstRegister"), form,
        [this] {
            if (auto *d = m_delegate.get())
                d->KVTRegisterControllerClickNextBtn(this, typed(inviteTextF), typed(phoneTextF), typed(authCodeTextF));
        },
        [this](const QString &message) { showGoToActivateAlert(message); });
}
