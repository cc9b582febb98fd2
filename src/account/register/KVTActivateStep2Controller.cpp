/*
 * Second step of member-card activation: it takes the mobile and an SMS code, asks the service for
 * a code tagged for activation, then verifies the mobile against the card and pushes the password
 * screen. The card type and document number arrive as properties before the screen is pushed, and
 * both requests carry them; a null value is sent as an empty string. The rows, the agreement tick
 * and sendStep come from SignUpCodeScreen, and this class adds the submit button and the two
 * network calls. m_request covers the verify step and m_codeRequest covers the code request, and
 * each call refuses to start while either is out.
 */
#include "account/register/KVTActivateStep2Controller.h"

#include "account/login/AccountNavigation.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTBaseMethod.h"
#include "service/FormParameters.h"
#include "ui/FormRow.h"
#include "ui/LinkOpener.h"
#include "ui/STAlertView.h"
#include "ui/VerificationCodeCountdown.h"
#include "ui/VerificationCodeRequest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Makes this screen available under "Login"/"ActivateStep2", the pair the container passes to
// Storyboard::instantiate after step 1.
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("ActivateStep2"),
                                      [] { return new KVTActivateStep2Controller; });

using FormRow::typed;
} // namespace

KVTActivateStep2Controller::KVTActivateStep2Controller(QObject *parent)
    : SignUpCodeScreen(parent)
{
    setTitle(QStringLiteral("会员卡激活"));
}

void KVTActivateStep2Controller::viewDidLoad()
{
    SignUpCodeScreen::viewDidLoad();
    QWidget *v = view();
    auto *layout = FormRow::column(v);
    addMobileAndCodeRows(layout);
    addAgreementRow(layout);
    nextBtn = FormRow::submitButton(v, layout, QStringLiteral("下一步"));
    connect(nextBtn, &QPushButton::clicked, this, &KVTActivateStep2Controller::nextStepBtnClick);
}

void KVTActivateStep2Controller::agreementBtnClick()
{
    // A deployment value; only web addresses are opened.
    LinkOpener::openWebPage(this, AppConfig::shared().value(QStringLiteral("web/activationAgreementUrl")));
}

void KVTActivateStep2Controller::showCloseAlert(const QString &message)
{
    // Only a close button, with an empty action: tapping it just dismisses the alert.
    setAlert(new STAlertView(QString(), message, QStringLiteral("关闭"), {}));
}

void KVTActivateStep2Controller::registerAuthCodeNetwork()
{
    // The tap is dropped while the countdown runs, while the button is disabled, or while either
    // request is out, so only one of the two calls is ever in flight.
    if (m_countdown->isRunning() || !getAuthCodeBtn->isEnabled() || m_codeRequest.isOut() || m_request.isOut())
        return;
    FormParameters form;
    form.add(QStringLiteral("mobile"), typed(phoneTextF))
        .add(QStringLiteral("type"), QStringLiteral("0"))
        .add(QStringLiteral("business"), QStringLiteral("activation"))
        .add(QStringLiteral("cardType"), m_index.isNull() ? QStringLiteral("") : m_index)
        .add(QStringLiteral("cardId"), m_IDNum.isNull() ? QStringLiteral("") : m_IDNum);
    // Marked out before sending; the first callback passed to send ends it.
    m_codeRequest.begin();
    VerificationCodeRequest::send(
        this, m_countdown, form, [this] { m_codeRequest.end(); },
        [this](qint64 code, const QString &message) {
            // Only server code 2 is handled here, by showing the message in a closing alert and
            // returning true; every other code returns false to VerificationCodeRequest.
            if (code != 2)
                return false;
            showCloseAlert(message);
            return true;
        });
}

void KVTActivateStep2Controller::nextStepBtnClick()
{
    // The checks run in order (empty mobile, mobile format, empty code, agreement tick), and the
    // first one that fails shows a toast and stops.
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
    if (!isAgree()) {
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
    // sendStep starts m_request. Code 0 pushes the password screen, code 2 shows the message in a
    // closing alert, and any other code becomes a toast.
    sendStep(
        QStringLiteral("verifyMobileInCIS"), form,
        [this, mobile, code] {
            // The mobile and code are captured by value, so the next screen gets exactly what was
            // sent even if the fields change while the request is out.
            Screen *next = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("SetPassword"));
            next->setProperty("mobile", mobile);
            next->setProperty("IDNum", m_IDNum);
            next->setProperty("cardType", m_index);
            next->setProperty("authCode", code);
            next->setProperty("from", QStringLiteral("FROMACTIVATE"));
            AccountNavigation::push(this, next);
        },
        [this](const QString &message) { showCloseAlert(message); });
}
