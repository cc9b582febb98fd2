/*
 * Checks the current login password with the service, then routes according to the opener's flags.
 * confirmBtnClick posts the MD5 hash and the uid to "checkPassword". On success it sets
 * m_confirmed, shows a toast and, a second later, calls route, which clears the flag and then may
 * present a new gesture-setting screen, push the change-password screen, or clear the saved
 * gesture and pop. backBtn pops or dismisses according to m_from and does nothing while the
 * request is out.
 */
#include "account/password/KVTConfirmPasswordController.h"

#include "account/login/AccountNavigation.h"
#include "account/login/PasswordTypingFilter.h"
#include "platform/BackButton.h"
#include "platform/DelayedStep.h"
#include "platform/FilteredLineEdit.h"
#include "platform/ImageButton.h"
#include "platform/KeyboardManager.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTExtension.h"
#include "service/KVTMD5.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/FormRow.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("ConfirmPassword"),
                                      [] { return new KVTConfirmPasswordController; });
} // namespace

KVTConfirmPasswordController::KVTConfirmPasswordController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("验证登录密码"));
}

void KVTConfirmPasswordController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // Back pops or dismisses depending on how the screen was shown.
    setLeftBarItem(BackButton::make(this, [this] { backBtn(); }));

    QWidget *v = view();
    auto *layout = FormRow::column(v);

    auto *hint = new QLabel(QStringLiteral("为了您的账户安全，请先验证登录密码"), v);
    hint->setStyleSheet(QStringLiteral("color: #666666; font-size: 14px;"));
    layout->addWidget(hint);

    passwordTextF = FormRow::passwordField(v, QStringLiteral("passwordTextF"), QStringLiteral("请输入登录密码"), this);
    layout->addWidget(FormRow::make(v, passwordTextF));

    confirmBtn = FormRow::submitButton(v, layout, QStringLiteral("确 认"));
    connect(confirmBtn, &QPushButton::clicked, this, &KVTConfirmPasswordController::confirmBtnClick);
}

bool KVTConfirmPasswordController::textField(QLineEdit *field, const QString &current, int start, int length,
                                             const QString &replacement) const
{
    if (field != passwordTextF)
        return true;
    return PasswordTypingFilter::shouldChangeCharacters(current, start, length, replacement);
}

void KVTConfirmPasswordController::backBtn()
{
    if (m_request.isOut())
        return;
    // For any m_from other than "push" or "present", back does nothing.
    if (m_from == QLatin1String("push")) {
        if (NavigationContainer *nav = navigationController())
            nav->popViewControllerAnimated(true);
    } else if (m_from == QLatin1String("present")) {
        dismissViewControllerAnimated(true);
    }
}

void KVTConfirmPasswordController::confirmBtnClick()
{
    // Also ignored between the confirmation and its routing.
    if (m_request.isOut() || m_confirmed)
        return;
    // Closes the keyboard before the text is read and the request is sent.
    KeyboardManager::endEditing();
    const QString password = passwordTextF->text();
    if (password.isEmpty()) {
        makeToastTip(QStringLiteral("请填写密码！"));
        return;
    }
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    if (uid.isEmpty()) {
        // Only a member can confirm; without one the form would go out
        // without its user id.
        makeToastTip(QStringLiteral("您没有登陆，请先登录"));
        return;
    }
    FormParameters form;
    // The password is sent only as its MD5 hash.
    form.add(QStringLiteral("password"), KVTMD5::md5(password)).add(QStringLiteral("userId"), uid);
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("checkPassword")), form,
        [this](const QJsonObject &answer) {
            m_request.end();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            m_confirmed = true;
            makeToastTip(QStringLiteral("验证成功"));
            DelayedStep::after(this, 1000, [this] { route(); });
        },
        // Fails silently, as the service's own clients expect.
        [this](const RequestError &) { m_request.end(); }, this);
}

// Each call builds a new screen; type, fromWhere and the two modal styles are set as properties
// for the gesture screen to read.
Screen *KVTConfirmPasswordController::newSettingGesture() const
{
    Screen *gesture = Storyboard::instantiate(QStringLiteral("Gesture"), QStringLiteral("GestureViewController"));
    gesture->setProperty("type", 1);
    gesture->setProperty("fromWhere", QStringLiteral("setting"));
    gesture->setProperty("modalTransitionStyle", QStringLiteral("coverVertical"));
    gesture->setProperty("modalPresentationStyle", QStringLiteral("pageSheet"));
    gesture->setHidesBottomBarWhenPushed(true);
    return gesture;
}

void KVTConfirmPasswordController::route()
{
    // Cleared first so the button works again if the member comes back to this screen.
    m_confirmed = false;
    // The three checks are separate ifs: a presented screen with fromWhere "changeLoginPassword"
    // both presents the gesture screen and pushes the change screen.
    if (m_from == QLatin1String("present")) {
        Screen *gesture = newSettingGesture();
        gesture->setProperty("fromConfirm", true);
        presentViewController(gesture, true);
    }
    if (m_fromWhere == QLatin1String("changeLoginPassword")) {
        Screen *change = Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("changePassword"));
        change->setHidesBottomBarWhenPushed(true);
        AccountNavigation::push(this, change);
    }
    if (m_fromWhere == QLatin1String("changeGesturePassword")) {
        auto setting = KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
        const bool hasGesture = !setting->gesturePassword().isEmpty();
        // Example: with a gesture saved and isChangeGesture false, the lock is switched off by
        // clearing the gesture password and the open flag and saving. With isChangeGesture true,
        // or with no gesture saved, a new gesture-setting screen is presented instead. In both
        // cases this screen is then popped.
        if (hasGesture && !m_isChangeGesture) {
            setting->setGesturePassword(QString());
            setting->setIsOpenGesture(false);
            setting->save();
        } else {
            presentViewController(newSettingGesture(), true);
        }
        if (NavigationContainer *nav = navigationController())
            nav->popViewControllerAnimated(true);
    }
}
