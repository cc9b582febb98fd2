/*
 * Lets a member who has just confirmed the old password set a new one, then logs them out and
 * moves to the login screen. nextBtnClick checks both fields against kPasswordChecks, reads the
 * mobile from the member's saved setting and posts MD5 hashes to "resetpwd". On success outLogin
 * posts the uid to "logout", and loggedOut clears and saves the shared user model, shows a toast
 * and, a second later, pushes the login screen and fetches a new access token. m_request stays
 * begun from the logout until that token fetch ends, and m_done blocks both the button and back
 * once the change has gone through.
 */
#include "account/password/KVTChangeLoginPassWordController.h"

#include "account/login/AccountNavigation.h"
#include "account/login/PasswordTypingFilter.h"
#include "platform/BackButton.h"
#include "platform/DelayedStep.h"
#include "platform/FilteredLineEdit.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTMD5.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/FormChecks.h"
#include "ui/FormRow.h"

#include <QJsonObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Registers the factory as "changePassword" in the "Mine" storyboard, the pair that
// KVTConfirmPasswordController::route instantiates.
Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("changePassword"),
                                      [] { return new KVTChangeLoginPassWordController; });

const QString kNetworkDown = KVTExtension::networkFailure();

// Each rule is paired with its toast text; passwordFailure returns a null string when the form
// passes, which is what nextBtnClick tests.
const QList<FormChecks::Check> kPasswordChecks{
    {FormChecks::Rule::PasswordEmpty, QStringLiteral("请输入登录密码")},
    {FormChecks::Rule::RepeatEmpty, QStringLiteral("请确认登录密码")},
    {FormChecks::Rule::PasswordUnsafe, QStringLiteral("密码格式不正确！")},
    {FormChecks::Rule::Mismatch, QStringLiteral("两次密码不一致")},
};
} // namespace

KVTChangeLoginPassWordController::KVTChangeLoginPassWordController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("修改登录密码"));
}

void KVTChangeLoginPassWordController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    setLeftBarItem(BackButton::make(this, [this] { backToBeforeConfirmation(); }));

    QWidget *v = view();
    auto *layout = FormRow::column(v);

    passWordTextF = FormRow::passwordField(v, QStringLiteral("passWordTextF"), QStringLiteral("请输入新的登录密码"), this);
    layout->addWidget(FormRow::make(v, passWordTextF));

    // No typing rule on the repetition here.
    confirmPasswordTextF = FormRow::field(v, QStringLiteral("confirmPasswordTextF"), QStringLiteral("请再次输入新的登录密码"));
    confirmPasswordTextF->setEchoMode(QLineEdit::Password);
    layout->addWidget(FormRow::make(v, confirmPasswordTextF));

    nextBtn = FormRow::submitButton(v, layout, QStringLiteral("确认修改"));
    connect(nextBtn, &QPushButton::clicked, this, &KVTChangeLoginPassWordController::nextBtnClick);
}

// Any other field is accepted unfiltered. For the new password, PasswordTypingFilter decides
// whether replacing length characters at start with replacement is allowed.
bool KVTChangeLoginPassWordController::textField(QLineEdit *field, const QString &current, int start, int length,
                                                 const QString &replacement) const
{
    if (field != passWordTextF)
        return true;
    return PasswordTypingFilter::shouldChangeCharacters(current, start, length, replacement);
}

void KVTChangeLoginPassWordController::backToBeforeConfirmation()
{
    // Back is refused while a request is out or after the change, so the member cannot leave in
    // the middle of logging out.
    if (m_request.isOut() || m_done)
        return;
    NavigationContainer *nav = navigationController();
    if (!nav)
        return;
    // Skips the confirmation: it was for this visit only.
    const QList<Screen *> stack = nav->viewControllers();
    // Example: with the stack [root, settings, confirm, change], at is 3 and the pop goes to
    // settings at index 1, past the confirmation; at 0, 1 or -1 (not found) the pop goes to the
    // root.
    const qsizetype at = stack.indexOf(this);
    if (at >= 2)
        nav->popToViewController(stack.at(at - 2), true);
    else
        nav->popToRootViewControllerAnimated(true);
}

void KVTChangeLoginPassWordController::nextBtnClick()
{
    if (m_request.isOut() || m_done)
        return;
    const QString password = passWordTextF->text();
    const QString repeat = confirmPasswordTextF->text();
    const QString failure = FormChecks::passwordFailure(kPasswordChecks, password, repeat);
    if (!failure.isNull()) {
        makeToastTip(failure);
        return;
    }
    // The mobile comes from the saved setting for the current uid, not from anything typed.
    const QString mobile = KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid())->user().mobile;
    if (mobile.isEmpty()) {
        // Without a mobile the ordered list would go out cut short.
        makeToastTip(QStringLiteral("未获取到您的手机号码，请重新登录"));
        return;
    }
    FormParameters form;
    // The password and its repetition are hashed separately; they are already known to be equal.
    form.add(QStringLiteral("mobile"), mobile)
        .add(QStringLiteral("password"), KVTMD5::md5(password))
        .add(QStringLiteral("repeatPassword"), KVTMD5::md5(repeat));
    // Ended in both callbacks; on success outLogin begins it again for the logout.
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("resetpwd")), form,
        [this](const QJsonObject &answer) {
            m_request.end();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            outLogin();
        },
        // Fails silently, as the service's own clients expect.
        [this](const RequestError &) { m_request.end(); }, this);
}

void KVTChangeLoginPassWordController::outLogin()
{
    userM = KVTUserModel::sharedUserModel();
    FormParameters form;
    form.add(QStringLiteral("uid"), userM->uid());
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("logout")), form,
        [this](const QJsonObject &answer) {
            // With a nonzero code the request ends, the service's message is shown, and the local
            // session is left as it is.
            if (KVTExtension::errorCode(answer) != 0) {
                m_request.end();
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            loggedOut();
        },
        [this](const RequestError &) {
            m_request.end();
            makeToastTip(kNetworkDown);
        },
        this);
}

void KVTChangeLoginPassWordController::loggedOut()
{
    // The password has changed: the member is logged out whatever follows.
    m_done = true;
    userM = KVTUserModel::sharedUserModel();
    userM->clearData();
    KVTUserModel::saveModel(userM);
    makeToastTip(QStringLiteral("修改成功"));
    // The one-second delay lets the toast be seen. m_request is still begun, so the screen stays
    // blocked until the token fetch ends in either callback, and self guards against the screen
    // having been destroyed by then.
    DelayedStep::after(this, 1000, [this] {
        Screen *login = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("Login"));
        login->setProperty("fromGestureView", true);
        login->setHidesBottomBarWhenPushed(true);
        AccountNavigation::push(this, login);
        QPointer<KVTChangeLoginPassWordController> self(this);
        KVTBaseMethod::fetchAccessToken(
            KVTUserModel::sharedUserModel()->device_token(),
            [self] {
                if (self)
                    self->m_request.end();
            },
            [self] {
                if (self)
                    self->m_request.end();
            });
    });
}
