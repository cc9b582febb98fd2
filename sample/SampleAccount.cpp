#include "SampleAccount.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>

namespace {
const QString kDemoPasswordMd5 =
    QString::fromLatin1(QCryptographicHash::hash("demo1234", QCryptographicHash::Md5).toHex());
// Mobile bound to a card holder who has not registered: registration and
// activation step 2 answer it with code 2.
const QString kCardHolderMobile = QStringLiteral("13900000002");

struct Card
{
    QString cardType;   // as the service knows it
    qint64 errorCode;   // of verifyCardInCIS
    QString message;
    QString boundMobile; // code 4: the mobile the card is bound to
};

const QHash<QString, Card> &cards()
{
    static const QHash<QString, Card> all{
        {QStringLiteral("110101199003070011"), {QStringLiteral("1"), 0, QString(), QString()}},
        {QStringLiteral("11010119900307002X"),
         {QStringLiteral("1"), 4, QStringLiteral("该会员卡已绑定手机号138****8002，请直接设置登录密码"),
          QStringLiteral("13800138002")}},
        {QStringLiteral("110101199003070038"),
         {QStringLiteral("1"), 2, QStringLiteral("该会员卡已激活，请直接登录"), QString()}},
        {QStringLiteral("E12345678"), {QStringLiteral("3"), 0, QString(), QString()}},
    };
    return all;
}

FakeService::Answer envelope(const QJsonValue &data, qint64 code = 0, const QString &message = QString())
{
    return FakeService::Answer::envelope(data, code, message);
}

FakeService::Answer refusal(qint64 code, const QString &message)
{
    return envelope(QJsonValue::Null, code, message);
}
} // namespace

SampleAccount::SampleAccount(const QDir &fixtures)
    : m_fixtures(fixtures)
{
}

std::optional<FakeService::Answer> SampleAccount::answer(const FakeService::Request &request)
{
    if (request.method != "POST")
        return std::nullopt;
    const QString &path = request.path;
    if (path == QLatin1String("phoneTest"))
        return phoneTest(request);
    if (path == QLatin1String("firstRegister"))
        return firstRegister(request);
    if (path == QLatin1String("secondRegister"))
        return secondRegister(request);
    if (path == QLatin1String("verifyCardInCIS"))
        return verifyCardInCIS(request);
    if (path == QLatin1String("verifyMobileInCIS"))
        return verifyMobileInCIS(request);
    if (path == QLatin1String("checkMobile"))
        return checkMobile(request);
    if (path == QLatin1String("checkPassword"))
        return checkPassword(request);
    if (path == QLatin1String("resetpwd"))
        return resetpwd(request);
    if (path == QLatin1String("login"))
        return login(request);
    return std::nullopt;
}

QJsonObject SampleAccount::fixture(const QString &name) const
{
    QFile file(m_fixtures.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

std::optional<SampleAccount::Member> SampleAccount::member(const QString &mobile) const
{
    if (m_members.contains(mobile))
        return m_members.value(mobile);
    if (mobile == QLatin1String("13800138000"))
        return Member{fixture(QStringLiteral("login.json")).value(QStringLiteral("data")).toObject(), kDemoPasswordMd5};
    if (mobile == QLatin1String("13800138001"))
        return Member{fixture(QStringLiteral("login.13800138001.json")).value(QStringLiteral("data")).toObject(),
                      kDemoPasswordMd5};
    return std::nullopt;
}

SampleAccount::Answer SampleAccount::phoneTest(const FakeService::Request &request) const
{
    const QString mobile = request.value(QStringLiteral("mobile"));
    const QString business = request.value(QStringLiteral("business"));
    if (mobile == kCardHolderMobile && business != QLatin1String("forgot"))
        return refusal(2, business == QLatin1String("register")
                              ? QStringLiteral("该手机号已办理会员卡，请激活会员卡")
                              : QStringLiteral("该手机号与会员卡登记的手机号不一致"));
    if (business == QLatin1String("register") && member(mobile))
        return refusal(1, QStringLiteral("该手机号已注册，请直接登录"));
    return envelope(QJsonObject{});
}

SampleAccount::Answer SampleAccount::firstRegister(const FakeService::Request &request) const
{
    const QString mobile = request.value(QStringLiteral("mobile"));
    if (mobile == kCardHolderMobile)
        return refusal(2, QStringLiteral("该手机号已办理会员卡，请激活会员卡"));
    if (member(mobile))
        return refusal(1, QStringLiteral("该手机号已注册，请直接登录"));
    if (request.value(QStringLiteral("phoneCode")) != code())
        return refusal(3, QStringLiteral("验证码错误"));
    return envelope(QJsonObject{});
}

SampleAccount::Answer SampleAccount::secondRegister(const FakeService::Request &request)
{
    QString mobile = request.value(QStringLiteral("mobile"));
    const QString cardId = request.value(QStringLiteral("cardId"));
    // Set password straight after the card check: the card's own mobile.
    if (mobile.isEmpty() && cards().contains(cardId))
        mobile = cards().value(cardId).boundMobile;
    if (mobile.isEmpty())
        return refusal(1, QStringLiteral("手机号码不能为空"));
    if (member(mobile))
        return refusal(1, QStringLiteral("该手机号已注册，请直接登录"));
    const QString password = request.value(QStringLiteral("password"));
    if (password.isEmpty() || password != request.value(QStringLiteral("repeatPassword")))
        return refusal(1, QStringLiteral("两次密码不一致"));
    const bool withCard = !cardId.trimmed().isEmpty();
    QJsonObject record{
        {QStringLiteral("uid"), QString::number(m_nextUid++)},
        {QStringLiteral("userName"), QStringLiteral("新会员")},
        {QStringLiteral("realName"), QStringLiteral("")},
        {QStringLiteral("mobile"), mobile},
        {QStringLiteral("cardNumber"), withCard ? QStringLiteral("6200009876543210") : QStringLiteral("")},
        {QStringLiteral("sex"), QStringLiteral("1")},
        {QStringLiteral("isVerify"), QStringLiteral("0")},
        {QStringLiteral("userPic"), QStringLiteral("http://127.0.0.1:8888/images/avatar.png")},
        {QStringLiteral("creditLevel"), QStringLiteral("A")},
        {QStringLiteral("totalIntegral"), withCard ? QStringLiteral("5000") : QStringLiteral("0")},
        {QStringLiteral("memberLevel"), QStringLiteral("1")},
    };
    m_members.insert(mobile, Member{record, password});
    return envelope(record);
}

SampleAccount::Answer SampleAccount::verifyCardInCIS(const FakeService::Request &request) const
{
    const QString cardId = request.value(QStringLiteral("cardId")).toUpper();
    if (!cards().contains(cardId))
        return refusal(1, QStringLiteral("未查询到会员卡信息，请核对证件类型和号码"));
    const Card card = cards().value(cardId);
    return envelope(QJsonObject{{QStringLiteral("cardType"), card.cardType}}, card.errorCode, card.message);
}

SampleAccount::Answer SampleAccount::verifyMobileInCIS(const FakeService::Request &request) const
{
    if (request.value(QStringLiteral("mobile")) == kCardHolderMobile)
        return refusal(2, QStringLiteral("该手机号与会员卡登记的手机号不一致"));
    if (request.value(QStringLiteral("phoneCode")) != code())
        return refusal(3, QStringLiteral("验证码错误"));
    return envelope(QJsonObject{});
}

SampleAccount::Answer SampleAccount::checkMobile(const FakeService::Request &request) const
{
    if (!member(request.value(QStringLiteral("mobile"))))
        return refusal(1, QStringLiteral("该手机号尚未注册"));
    return envelope(QJsonObject{});
}

SampleAccount::Answer SampleAccount::checkPassword(const FakeService::Request &request) const
{
    const QString uid = request.value(QStringLiteral("userId"));
    const QString password = request.value(QStringLiteral("password"));
    for (const QString &mobile : {QStringLiteral("13800138000"), QStringLiteral("13800138001")}) {
        const auto m = member(mobile);
        if (m && m->record.value(QStringLiteral("uid")).toString() == uid)
            return m->passwordMd5 == password ? envelope(QJsonObject{}) : refusal(1, QStringLiteral("密码错误"));
    }
    for (const Member &m : m_members) {
        if (m.record.value(QStringLiteral("uid")).toString() == uid)
            return m.passwordMd5 == password ? envelope(QJsonObject{}) : refusal(1, QStringLiteral("密码错误"));
    }
    return refusal(1, QStringLiteral("用户不存在"));
}

SampleAccount::Answer SampleAccount::resetpwd(const FakeService::Request &request)
{
    const QString mobile = request.value(QStringLiteral("mobile"));
    auto m = member(mobile);
    if (!m)
        return refusal(1, QStringLiteral("该手机号尚未注册"));
    // Finding a password comes with a code; changing it follows a
    // confirmation of the old one.
    if (request.has(QStringLiteral("phoneCode")) && request.value(QStringLiteral("phoneCode")) != code())
        return refusal(3, QStringLiteral("验证码错误"));
    const QString password = request.value(QStringLiteral("password"));
    if (password.isEmpty() || password != request.value(QStringLiteral("repeatPassword")))
        return refusal(1, QStringLiteral("两次密码不一致"));
    m->passwordMd5 = password;
    m_members.insert(mobile, *m);
    return envelope(QJsonObject{});
}

SampleAccount::Answer SampleAccount::login(const FakeService::Request &request) const
{
    const QString mobile = request.value(QStringLiteral("mobile"));
    // Demo members whose password is unchanged are the mall side's.
    if (!m_members.contains(mobile))
        return std::nullopt;
    const Member m = m_members.value(mobile);
    if (m.passwordMd5 != request.value(QStringLiteral("password")))
        return refusal(1, QStringLiteral("用户名或密码错误"));
    return envelope(m.record);
}
