/*
 * Builds the member login form (mobile, password with a show/hide toggle, and links to
 * registration and password recovery) and runs the login request. A tap on login checks the input
 * locally, then posts the mobile number and the MD5 of the password. An answer with a usable uid
 * is stored through MemberSession before the screen leaves. Where login and cancel lead depends on
 * the fromMall and fromGestureView flags, which the presenting code sets. The navigation bar is
 * hidden only while this screen shows.
 */
#include "account/login/KVTLoginController.h"

#include "account/login/AccountNavigation.h"
#include "account/login/MemberSession.h"
#include "account/login/PasswordTypingFilter.h"
#include "platform/AdvertisingIdentifier.h"
#include "platform/FilteredLineEdit.h"
#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTMD5.h"
#include "service/KVTsessionMangger.h"
#include "ui/FormRow.h"
#include "ui/ShellHooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The factory is registered under "Login"/"Login", so Storyboard::instantiate with those names (as
// LoginGate and the cancel path elsewhere use) builds this class.
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("Login"),
                                      [] { return new KVTLoginController; });

// Built once when the file's statics initialise. It is shown both for transport failures and for
// successful answers that lack a usable uid.
const QString kNetworkDown = KVTExtension::networkFailure();
} // namespace

KVTLoginController::KVTLoginController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("登录"));
}

void KVTLoginController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    // The form's look, with grey links and a plain cancel button.
    v->setStyleSheet(
        FormRow::fieldStyle() + FormRow::submitStyle(QStringLiteral("loginBtn"))
        + QStringLiteral(
            "QPushButton#link { border: none; color: #666666; font-size: 14px; background: transparent; }"
            "QPushButton#cancleBtn { border: none; color: #232323; font-size: 16px; background: transparent; }"));

    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(30, 20, 30, 30);
    layout->setSpacing(14);

    auto *top = new QHBoxLayout;
    cancleBtn = new QPushButton(QStringLiteral("取消"), v);
    cancleBtn->setObjectName(QStringLiteral("cancleBtn"));
    top->addWidget(cancleBtn);
    top->addStretch();
    layout->addLayout(top);

    auto *heading = new QLabel(QStringLiteral("会员登录"), v);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; color: #232323; margin: 30px 0 20px 0;"));
    layout->addWidget(heading);

    phoneTextF = FormRow::field(v, QStringLiteral("phoneTextF"), QStringLiteral("请输入手机号"));
    layout->addWidget(FormRow::make(v, phoneTextF));

    passWordTextF = FormRow::passwordField(v, QStringLiteral("passWordTextF"), QStringLiteral("请输入登录密码"), this);
    isOpenBtn = new ImageButton(v);
    isOpenBtn->setObjectName(QStringLiteral("isOpenBtn"));
    // login@2_25 matches the hidden state, since m_isOpenPwd starts false. isOpenPws swaps it for
    // login@2_27 while the password is shown.
    isOpenBtn->setImage(NamedImage::pixmap(QStringLiteral("login@2_25")));
    isOpenBtn->setFixedSize(32, 32);
    layout->addWidget(FormRow::make(v, passWordTextF, isOpenBtn));

    layout->addSpacing(16);
    loginBtn = new QPushButton(QStringLiteral("登 录"), v);
    loginBtn->setObjectName(QStringLiteral("loginBtn"));
    layout->addWidget(loginBtn);

    auto *links = new QHBoxLayout;
    quickRegisterBtn = new QPushButton(QStringLiteral("快速注册"), v);
    // Both links share the object name "link", so the single stylesheet rule above styles both of
    // them.
    quickRegisterBtn->setObjectName(QStringLiteral("link"));
    forgetPasswordBtn = new QPushButton(QStringLiteral("忘记密码？"), v);
    forgetPasswordBtn->setObjectName(QStringLiteral("link"));
    links->addWidget(quickRegisterBtn);
    links->addStretch();
    links->addWidget(forgetPasswordBtn);
    layout->addLayout(links);
    layout->addStretch();

    connect(loginBtn, &QPushButton::clicked, this, &KVTLoginController::loginBtnClick);
    connect(isOpenBtn, &ImageButton::clicked, this, &KVTLoginController::isOpenPws);
    connect(cancleBtn, &QPushButton::clicked, this, &KVTLoginController::cancelBtnClick);
    connect(quickRegisterBtn, &QPushButton::clicked, this, &KVTLoginController::quickRegisterBtnClick);
    connect(forgetPasswordBtn, &QPushButton::clicked, this, &KVTLoginController::forgetPasswordBtnClick);
}

void KVTLoginController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Hidden without animation here and shown again in viewWillDisappear. The two calls must stay
    // paired, or other screens on the stack would lose their bar.
    if (NavigationContainer *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // Runs on every appearance, not only on the first load.
    KVTBaseMethod::fetchTokenWhenNoneStored();
}

void KVTLoginController::viewWillDisappear(bool animated)
{
    KVTBaseViewController::viewWillDisappear(animated);
    if (NavigationContainer *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

bool KVTLoginController::textField(QLineEdit *field, const QString &current, int start, int length,
                                   const QString &replacement) const
{
    // Only the password field is filtered; edits to any other field, such as the phone field,
    // always pass.
    if (field != passWordTextF)
        return true;
    return PasswordTypingFilter::shouldChangeCharacters(current, start, length, replacement);
}

void KVTLoginController::loginBtnClick()
{
    const QString mobile = phoneTextF->text();
    const QString password = passWordTextF->text();
    // The checks run in order and the first failure toasts and stops: empty mobile, empty
    // password, mobile format, then password format. For example, an empty mobile with an empty
    // password only reports the missing login name.
    if (mobile.isEmpty()) {
        makeToastTip(QStringLiteral("请输入登录名！"));
        return;
    }
    if (password.isEmpty()) {
        makeToastTip(QStringLiteral("请输入登录密码！"));
        return;
    }
    if (!KVTBaseMethod::isValidateMobile(mobile)) {
        makeToastTip(QStringLiteral("登录名格式不正确！"));
        return;
    }
    if (!KVTBaseMethod::isSafePassword(password)) {
        makeToastTip(QStringLiteral("密码格式不正确！"));
        return;
    }
    // The overlay is hidden in both the answer and the failure callbacks, so each request ends
    // with it removed.
    showProgressOverlay();
    FormParameters form;
    // The password goes out only as its MD5 digest; the mobile number is sent as typed.
    form.add(QStringLiteral("mobile"), mobile).add(QStringLiteral("password"), KVTMD5::md5(password));
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("login")), form,
        [this](const QJsonObject &answer) {
            hideProgressOverlay();
            // A nonzero error code shows the service's own message, and the member stays on this
            // screen.
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
            // A success naming no member would leave a session without a user id.
            const QJsonValue uid = data.value(QStringLiteral("uid"));
            QString uidText;
            // The uid must be a string or a number that converts to text and is not blank after
            // trimming. A numeric 10086 passes; a null, an object, or the string "  " fails and
            // shows the network message.
            if (!(uid.isString() || uid.isDouble()) || !JsonMapper::textFromJson(uid, &uidText)
                || uidText.trimmed().isEmpty()) {
                makeToastTip(kNetworkDown);
                return;
            }
            loggedIn(data);
        },
        [this](const RequestError &) {
            hideProgressOverlay();
            makeToastTip(kNetworkDown);
        },
        this);
}

void KVTLoginController::loggedIn(const QJsonObject &data)
{
    // The session is stored before any navigation, so the screens shown next already see the new
    // uid.
    MemberSession::store(data);

    // With fromMall the login was presented modally (as LoginGate does), so it is dismissed.
    // Otherwise the whole window gets a new shell.
    if (m_fromMall)
        dismissViewControllerAnimated(true);
    else
        leaveToMainScreens();
}

void KVTLoginController::leaveToMainScreens()
{
    // A new tab shell replaces everything rather than stacking over it.
    ShellHooks::showNewShell(window());
}

void KVTLoginController::cancelBtnClick()
{
    // The gesture flag wins over the mall flag. With neither flag the screen pops, and with no
    // navigation stack the tap does nothing.
    if (m_fromGestureView)
        leaveToMainScreens();
    else if (m_fromMall)
        dismissViewControllerAnimated(true);
    else if (NavigationContainer *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void KVTLoginController::quickRegisterBtnClick()
{
    // isFromLogin is set on the registration screen before it is pushed.
    Screen *next = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("RegisterAndActivate"));
    next->setProperty("isFromLogin", true);
    // push deletes the screen when this controller has no navigation stack.
    AccountNavigation::push(this, next);
}

void KVTLoginController::forgetPasswordBtnClick()
{
    AccountNavigation::push(this, Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("FindPassword")));
}

void KVTLoginController::isOpenPws()
{
    // The echo mode and the icon are both derived from the same flag, so they stay in step across
    // repeated taps.
    m_isOpenPwd = !m_isOpenPwd;
    passWordTextF->setEchoMode(m_isOpenPwd ? QLineEdit::Normal : QLineEdit::Password);
    isOpenBtn->setImage(NamedImage::pixmap(m_isOpenPwd ? QStringLiteral("login@2_27") : QStringLiteral("login@2_25")));
}
