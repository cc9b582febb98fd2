#include "account/password/KVTFindPasswordStep2Controller.h"

#include "account/login/PasswordTypingFilter.h"
#include "app/KVTTabBarController.h"
#include "platform/FilteredLineEdit.h"
#include "platform/ImageButton.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTMD5.h"
#include "service/KVTsessionMangger.h"
#include "ui/FormRow.h"
#include "ui/VerificationCodeCountdown.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("FindPasswordStep2"),
                                      [] { return new KVTFindPasswordStep2Controller; });

const QString kNetworkDown = QStringLiteral("呀！网络开小差了~");
} // namespace

KVTFindPasswordStep2Controller::KVTFindPasswordStep2Controller(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("找回密码"));
}

void KVTFindPasswordStep2Controller::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    v->setStyleSheet(FormRow::styleSheet());
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(30, 20, 30, 30);
    layout->setSpacing(14);

    authCodeTextF = new QLineEdit(v);
    authCodeTextF->setObjectName(QStringLiteral("authCodeTextF"));
    authCodeTextF->setPlaceholderText(QStringLiteral("请输入验证码"));
    getAuthCodeBtn = new ImageButton(v);
    getAuthCodeBtn->setObjectName(QStringLiteral("getAuthCodeBtn"));
    getAuthCodeBtn->setFixedSize(100, 34);
    getAuthCodeBtn->setTitleColor(QColor(0x99, 0x99, 0x99));
    m_countdown = new VerificationCodeCountdown(getAuthCodeBtn, this);
    layout->addWidget(FormRow::make(v, authCodeTextF, getAuthCodeBtn));

    auto filtered = [this, v](const QString &name, const QString &placeholder) {
        auto *field = new FilteredLineEdit(v);
        field->setObjectName(name);
        field->setPlaceholderText(placeholder);
        field->setEchoMode(QLineEdit::Password);
        field->setFilter([this, field](const QString &current, int start, int length, const QString &replacement) {
            return textField(field, current, start, length, replacement);
        });
        return field;
    };
    passwordTextF = filtered(QStringLiteral("passwordTextF"), QStringLiteral("请输入新密码"));
    layout->addWidget(FormRow::make(v, passwordTextF));
    confirmPasswordTextF = filtered(QStringLiteral("confirmPasswordTextF"), QStringLiteral("请再次输入新密码"));
    layout->addWidget(FormRow::make(v, confirmPasswordTextF));

    layout->addSpacing(16);
    nextBtn = new QPushButton(QStringLiteral("完 成"), v);
    nextBtn->setObjectName(QStringLiteral("nextBtn"));
    layout->addWidget(nextBtn);
    layout->addStretch();
    connect(getAuthCodeBtn, &ImageButton::clicked, this, &KVTFindPasswordStep2Controller::getAuthCodeClick);
    connect(nextBtn, &QPushButton::clicked, this, &KVTFindPasswordStep2Controller::nextStepBtnClick);
}

bool KVTFindPasswordStep2Controller::textField(QLineEdit *field, const QString &current, int start, int length,
                                               const QString &replacement) const
{
    if (field != passwordTextF && field != confirmPasswordTextF)
        return true;
    return PasswordTypingFilter::shouldChangeCharacters(current, start, length, replacement);
}

void KVTFindPasswordStep2Controller::getAuthCodeClick()
{
    // The mobile came checked from step 1.
    if (m_countdown->isRunning() || !getAuthCodeBtn->isEnabled())
        return;
    registerAuthCodeNetwork();
}

void KVTFindPasswordStep2Controller::registerAuthCodeNetwork()
{
    if (m_mobile.isEmpty()) {
        makeToastTip(QStringLiteral("请输入手机号码"));
        return;
    }
    const quint64 token = m_countdown->start();
    FormParameters form;
    form.add(QStringLiteral("type"), QStringLiteral("0"))
        .add(QStringLiteral("business"), QStringLiteral("forgot"))
        .add(QStringLiteral("mobile"), m_mobile);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("phoneTest")), form,
        [this, token](const QJsonObject &answer) {
            if (!m_countdown->isCurrent(token))
                return;
            if (KVTExtension::errorCode(answer) == 0) {
                makeToastTip(QStringLiteral("验证码发送成功!"));
                m_countdown->succeeded();
                return;
            }
            SetVerifiCodeButtonWhenReGet();
            makeToastTip(KVTExtension::errorMessage(answer));
        },
        [this, token](const RequestError &) {
            if (!m_countdown->isCurrent(token))
                return;
            SetVerifiCodeButtonWhenReGet();
            makeToastTip(kNetworkDown);
        },
        this);
}

void KVTFindPasswordStep2Controller::timeFireMethod()
{
    m_countdown->timeFireMethod();
}

void KVTFindPasswordStep2Controller::SetVerifiCodeButtonWhenReGet()
{
    m_countdown->SetVerifiCodeButtonWhenReGet();
}

void KVTFindPasswordStep2Controller::nextStepBtnClick()
{
    if (m_request.isOut())
        return;
    const QString code = authCodeTextF->text();
    const QString password = passwordTextF->text();
    const QString repeat = confirmPasswordTextF->text();
    if (code.isEmpty()) {
        makeToastTip(QStringLiteral("验证码不允许为空"));
        return;
    }
    if (password.isEmpty()) {
        makeToastTip(QStringLiteral("请输入密码"));
        return;
    }
    if (repeat.isEmpty()) {
        makeToastTip(QStringLiteral("请确认密码"));
        return;
    }
    if (!KVTBaseMethod::isSafePassword(password)) {
        makeToastTip(QStringLiteral("密码格式不正确！"));
        return;
    }
    if (!KVTBaseMethod::isSafePassword(repeat)) {
        makeToastTip(QStringLiteral("确认密码格式不正确！"));
        return;
    }
    if (password != repeat) {
        makeToastTip(QStringLiteral("请输入一致的密码"));
        return;
    }
    if (m_mobile.isEmpty()) {
        // Without the mobile of step 1 the ordered list would go out cut short.
        makeToastTip(QStringLiteral("请输入手机号码"));
        return;
    }
    FormParameters form;
    form.add(QStringLiteral("password"), KVTMD5::md5(password))
        .add(QStringLiteral("repeatPassword"), KVTMD5::md5(repeat))
        .add(QStringLiteral("phoneCode"), code)
        .add(QStringLiteral("mobile"), m_mobile);
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("resetpwd")), form,
        [this](const QJsonObject &answer) {
            m_request.end();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // A new tab shell replaces the flow; the member logs in anew.
            KVTTabBarController::showNewShell(window());
        },
        [this](const RequestError &) {
            m_request.end();
            makeToastTip(kNetworkDown);
        },
        this);
}
