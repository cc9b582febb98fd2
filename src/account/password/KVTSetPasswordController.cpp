/*
 * Builds and drives the final password screen of registration and card activation. The opener sets
 * mobile, invite code, card number, card type and the flow name through properties. The finish
 * click checks both passwords and fills blanks into empty optional values. It then posts them with
 * MD5 digests of the passwords to the secondRegister path. The flow name picks the business value
 * sent and, after a successful answer, whether a gesture screen follows; the answer's data is
 * stored before that choice.
 */
#include "account/password/KVTSetPasswordController.h"

#include "account/login/MemberSession.h"
#include "account/login/PasswordTypingFilter.h"
#include "platform/AdvertisingIdentifier.h"
#include "platform/FilteredLineEdit.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTExtension.h"
#include "service/KVTMD5.h"
#include "service/KVTsessionMangger.h"
#include "ui/FormChecks.h"
#include "ui/FormRow.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Lets the storyboard create this screen when it is asked for Login / SetPassword.
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("SetPassword"),
                                      [] { return new KVTSetPasswordController; });

const QString kNetworkDown = KVTExtension::networkFailure();
// A single space, sent where an optional value is empty or the flow name is unknown.
const QString kBlank = QStringLiteral(" ");

const QList<FormChecks::Check> kPasswordChecks{
    {FormChecks::Rule::PasswordEmpty, QStringLiteral("请填写密码！")},
    {FormChecks::Rule::RepeatEmpty, QStringLiteral("请确认密码！")},
    {FormChecks::Rule::PasswordUnsafe, QStringLiteral("密码格式不正确！")},
    {FormChecks::Rule::Mismatch, QStringLiteral("两次密码不一致")},
};

// Example: an empty invite code becomes a single space while AB12 passes unchanged; a null string
// counts as empty too.
QString orBlank(const QString &value)
{
    return value.isEmpty() ? kBlank : value;
}

// Maps the flow name to the business field: FROMREGISTER gives register, FROMACTIVATE gives
// activation, KFROMCHP gives activationTwo, and anything else, empty included, gives the single
// space.
QString businessFor(const QString &from)
{
    if (from == QLatin1String("FROMREGISTER"))
        return QStringLiteral("register");
    if (from == QLatin1String("FROMACTIVATE"))
        return QStringLiteral("activation");
    if (from == QLatin1String("KFROMCHP"))
        return QStringLiteral("activationTwo");
    return kBlank;
}
} // namespace

KVTSetPasswordController::KVTSetPasswordController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("设置密码"));
}

void KVTSetPasswordController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    auto *layout = FormRow::column(v);

    passWordTextF = FormRow::passwordField(v, QStringLiteral("passWordTextF"), QStringLiteral("请设置登录密码"), this);
    layout->addWidget(FormRow::make(v, passWordTextF));
    confirmPasswordTextF = FormRow::passwordField(v, QStringLiteral("confirmPasswordTextF"),
                                                  QStringLiteral("请再次输入登录密码"), this);
    layout->addWidget(FormRow::make(v, confirmPasswordTextF));

    auto *hint = new QLabel(QStringLiteral("密码为8-16位，至少包含数字、字母、符号中的两种"), v);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #999999; font-size: 12px;"));
    layout->addWidget(hint);

    nextBtn = FormRow::submitButton(v, layout, QStringLiteral("完 成"));
    connect(nextBtn, &QPushButton::clicked, this, &KVTSetPasswordController::nextBtnClick);
}

bool KVTSetPasswordController::textField(QLineEdit *field, const QString &current, int start, int length,
                                         const QString &replacement) const
{
    // Only the two password fields are filtered; any other field accepts every change.
    if (field != passWordTextF && field != confirmPasswordTextF)
        return true;
    return PasswordTypingFilter::shouldChangeCharacters(current, start, length, replacement);
}

void KVTSetPasswordController::nextBtnClick()
{
    // A registration already out swallows further clicks until a callback calls end().
    if (m_request.isOut())
        return;
    const QString password = passWordTextF->text();
    const QString repeat = confirmPasswordTextF->text();
    // The four checks run against both texts; a non-null result is the message shown, and nothing
    // is sent.
    const QString failure = FormChecks::passwordFailure(kPasswordChecks, password, repeat);
    if (!failure.isNull()) {
        makeToastTip(failure);
        return;
    }
    // The ordered list would end at a missing mobile and send a cut-short
    // form; every opener hands one over (possibly empty), so this only
    // guards a broken opener.
    if (m_mobile.isNull()) {
        makeToastTip(QStringLiteral("请输入手机号码"));
        return;
    }
    // Later steps of the screen see the blanks too.
    m_inviteCode = orBlank(m_inviteCode);
    m_IDNum = orBlank(m_IDNum);
    m_cardType = orBlank(m_cardType);

    FormParameters form;
    form.add(QStringLiteral("mobile"), m_mobile)
        .add(QStringLiteral("password"), KVTMD5::md5(password))
        .add(QStringLiteral("repeatPassword"), KVTMD5::md5(repeat))
        .add(QStringLiteral("inviteCode"), m_inviteCode)
        .add(QStringLiteral("channel"), QStringLiteral("APPSTORE"))
        .add(QStringLiteral("idfa"), AdvertisingIdentifier::uuidString())
        .add(QStringLiteral("business"), businessFor(m_from))
        .add(QStringLiteral("cardId"), m_IDNum)
        .add(QStringLiteral("cardType"), m_cardType);
    // begin() precedes the POST; both callbacks end the guard before anything else, so a failed
    // answer allows a retry.
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("secondRegister")), form,
        [this](const QJsonObject &answer) {
            m_request.end();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // A missing or non-object data value becomes an empty object, which registered still
            // stores.
            registered(answer.value(QStringLiteral("data")).toObject());
        },
        [this](const RequestError &) {
            m_request.end();
            makeToastTip(kNetworkDown);
        },
        this);
}

void KVTSetPasswordController::registered(const QJsonObject &data)
{
    // The session is stored before the flow test, so an unknown flow still stores it and simply
    // leaves this screen shown.
    MemberSession::store(data);

    // FROMACTIVATE and KFROMCHP both count as activation; for example KFROMCHP sent business
    // activationTwo and now sets isActivate.
    const bool registering = m_from == QLatin1String("FROMREGISTER");
    const bool activating = m_from == QLatin1String("FROMACTIVATE") || m_from == QLatin1String("KFROMCHP");
    if (!registering && !activating)
        return;
    Screen *gesture = Storyboard::instantiate(QStringLiteral("Gesture"), QStringLiteral("GestureViewController"));
    // The gesture screen receives type 1, the flow name and the card number; exactly one of
    // isRegister or isActivate is set.
    gesture->setProperty("type", 1);
    gesture->setProperty("fromWhere", m_from);
    gesture->setProperty("IDNum", m_IDNum);
    if (registering)
        gesture->setProperty("isRegister", true);
    else
        gesture->setProperty("isActivate", true);
    // The gesture screen is presented animated over this one.
    presentViewController(gesture, true);
}
