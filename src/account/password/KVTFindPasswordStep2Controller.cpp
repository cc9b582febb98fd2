/*
 * Builds and drives step 2 of finding a forgotten password: a code row from the shared code
 * screen, two new-password fields and a finish button. The mobile arrives from step 1 through the
 * mobile property. It is used both to ask for an SMS code and in the final reset request. The
 * finish click checks the code and runs the password checks. It then posts MD5 digests of both
 * passwords with the code and mobile, and the request guard drops clicks while that reset is out.
 * On success a new tab shell replaces the flow.
 */
#include "account/password/KVTFindPasswordStep2Controller.h"

#include "account/login/PasswordTypingFilter.h"
#include "platform/FilteredLineEdit.h"
#include "platform/ImageButton.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTExtension.h"
#include "service/KVTMD5.h"
#include "service/KVTsessionMangger.h"
#include "ui/FormChecks.h"
#include "ui/FormRow.h"
#include "ui/ShellHooks.h"
#include "ui/VerificationCodeCountdown.h"
#include "ui/VerificationCodeRequest.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Lets the storyboard create this screen when it is asked for Login / FindPasswordStep2.
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("FindPasswordStep2"),
                                      [] { return new KVTFindPasswordStep2Controller; });

// Message for any transport failure, read once when the file's statics are initialised.
const QString kNetworkDown = KVTExtension::networkFailure();

// Both fields are checked for their form here.
const QList<FormChecks::Check> kPasswordChecks{
    {FormChecks::Rule::PasswordEmpty, QStringLiteral("请输入密码")},
    {FormChecks::Rule::RepeatEmpty, QStringLiteral("请确认密码")},
    {FormChecks::Rule::PasswordUnsafe, QStringLiteral("密码格式不正确！")},
    {FormChecks::Rule::RepeatUnsafe, QStringLiteral("确认密码格式不正确！")},
    {FormChecks::Rule::Mismatch, QStringLiteral("请输入一致的密码")},
};
} // namespace

KVTFindPasswordStep2Controller::KVTFindPasswordStep2Controller(QObject *parent)
    : AccountCodeScreen(parent)
{
    setTitle(QStringLiteral("找回密码"));
}

void KVTFindPasswordStep2Controller::viewDidLoad()
{
    AccountCodeScreen::viewDidLoad();
    QWidget *v = view();
    auto *layout = FormRow::column(v);
    // The verification-code row comes from AccountCodeScreen and sits first, above the password
    // fields; authCodeTextF, getAuthCodeBtn and m_countdown belong to it.
    addCodeRow(layout);

    passwordTextF = FormRow::passwordField(v, QStringLiteral("passwordTextF"), QStringLiteral("请输入新密码"), this);
    layout->addWidget(FormRow::make(v, passwordTextF));
    confirmPasswordTextF = FormRow::passwordField(v, QStringLiteral("confirmPasswordTextF"),
                                                  QStringLiteral("请再次输入新密码"), this);
    layout->addWidget(FormRow::make(v, confirmPasswordTextF));

    nextBtn = FormRow::submitButton(v, layout, QStringLiteral("完 成"));
    connect(nextBtn, &QPushButton::clicked, this, &KVTFindPasswordStep2Controller::nextStepBtnClick);
}

bool KVTFindPasswordStep2Controller::textField(QLineEdit *field, const QString &current, int start, int length,
                                               const QString &replacement) const
{
    // Fields other than the two password fields take any edit. For these two, PasswordTypingFilter
    // judges the current text, the edit's start and length and the replacement, the same rule the
    // login screen uses.
    if (field != passwordTextF && field != confirmPasswordTextF)
        return true;
    return PasswordTypingFilter::shouldChangeCharacters(current, start, length, replacement);
}

void KVTFindPasswordStep2Controller::getAuthCodeClick()
{
    // The mobile came checked from step 1.
    if (m_countdown->isRunning() || !getAuthCodeBtn->isEnabled())
        return;
    // Reached only when no countdown runs and the button is enabled, so a second tap during the
    // countdown sends nothing.
    registerAuthCodeNetwork();
}

void KVTFindPasswordStep2Controller::registerAuthCodeNetwork()
{
    // Guards a screen opened without the mobile property, so no code is asked for an empty number.
    if (m_mobile.isEmpty()) {
        makeToastTip(QStringLiteral("请输入手机号码"));
        return;
    }
    // Type 0 with business forgot marks this code request as one for the reset flow.
    FormParameters form;
    form.add(QStringLiteral("type"), QStringLiteral("0"))
        .add(QStringLiteral("business"), QStringLiteral("forgot"))
        .add(QStringLiteral("mobile"), m_mobile);
    // The form and m_countdown go to VerificationCodeRequest together; the countdown it holds is
    // what getAuthCodeClick tests.
    VerificationCodeRequest::send(this, m_countdown, form);
}

void KVTFindPasswordStep2Controller::nextStepBtnClick()
{
    // A reset already out swallows further clicks until either callback calls end().
    if (m_request.isOut())
        return;
    const QString code = authCodeTextF->text();
    const QString password = passwordTextF->text();
    const QString repeat = confirmPasswordTextF->text();
    // Checks run in screen order, code first, so the first empty or bad field is the one reported.
    if (code.isEmpty()) {
        makeToastTip(QStringLiteral("验证码不允许为空"));
        return;
    }
    // A null result means no listed check failed; otherwise the returned text is the message to
    // toast and nothing is sent.
    const QString failure = FormChecks::passwordFailure(kPasswordChecks, password, repeat);
    if (!failure.isNull()) {
        makeToastTip(failure);
        return;
    }
    if (m_mobile.isEmpty()) {
        // Without the mobile of step 1 the ordered list would go out cut short.
        makeToastTip(QStringLiteral("请输入手机号码"));
        return;
    }
    FormParameters form;
    // Both passwords go as MD5 digests, never as typed text.
    form.add(QStringLiteral("password"), KVTMD5::md5(password))
        .add(QStringLiteral("repeatPassword"), KVTMD5::md5(repeat))
        .add(QStringLiteral("phoneCode"), code)
        .add(QStringLiteral("mobile"), m_mobile);
    // begin() comes before the POST so a click during the call is dropped; both callbacks end it
    // first, ahead of any early return.
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("resetpwd")), form,
        [this](const QJsonObject &answer) {
            m_request.end();
            // Any non-zero code keeps the screen open with the service's message, so the member
            // can correct the code and try again.
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // A new tab shell replaces the flow; the member logs in anew.
            ShellHooks::showNewShell(window());
        },
        [this](const RequestError &) {
            m_request.end();
            makeToastTip(kNetworkDown);
        },
        this);
}
