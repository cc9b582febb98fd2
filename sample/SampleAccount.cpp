/*
 * Answers the account requests of a fake service: sign-up checks, two-step registration, card and
 * mobile checks, login, password checks and resets, real-name verification and member records.
 * answer() routes each POST by its path to one handler, and every handler answers through
 * envelope() or refusal(), a code plus a message, with 0 meaning success. State lives in two
 * places: the members store shared by reference with the owner, and m_activated, the cards
 * activated since this object was made. A registration that names a known card activates it, and
 * from then on both verifyCardInCIS and secondRegister answer that card with code 2.
 */
#include "SampleAccount.h"

#include <QFile>
#include <QJsonDocument>

namespace {
// Mobile bound to a card holder who has not registered: registration and
// activation step 2 answer it with code 2.
const QString kCardHolderMobile = QStringLiteral("13900000002");
// Points a card brings when it is activated.
constexpr qint64 kCardPoints = 5000;
// Shared by verifyCardInCIS, isActivated's callers and secondRegister, so every "already
// activated" answer carries the same text.
const QString kActivatedMessage = QStringLiteral("该会员卡已激活，请直接登录");

// One known card's fixed answer to verifyCardInCIS, keyed in cards() by its upper-case identity or
// passport number.
struct Card
{
    QString cardType;   // as the service knows it
    qint64 errorCode;   // of verifyCardInCIS
    QString message;
    QString boundMobile; // code 4: the mobile the card is bound to
};

const QHash<QString, Card> &cards()
{
    // Built once on first use. The third entry has code 2, so isActivated treats it as activated
    // from the start, with no registration needed.
    static const QHash<QString, Card> all{
        {QStringLiteral("110101199003070011"), {QStringLiteral("1"), 0, QString(), QString()}},
        {QStringLiteral("11010119900307002X"),
         {QStringLiteral("1"), 4, QStringLiteral("该会员卡已绑定手机号138****8002，请直接设置登录密码"),
          QStringLiteral("13800138002")}},
        {QStringLiteral("110101199003070038"),
         {QStringLiteral("1"), 2, kActivatedMessage, QString()}},
        {QStringLiteral("E12345678"), {QStringLiteral("3"), 0, QString(), QString()}},
    };
    return all;
}

// Wraps data with a code and message; called with data alone it is a success (code 0, no message).
FakeService::Answer envelope(const QJsonValue &data, qint64 code = 0, const QString &message = QString())
{
    return FakeService::Answer::envelope(data, code, message);
}

// A failure carries null data, so only the code and message mean anything to the caller.
FakeService::Answer refusal(qint64 code, const QString &message)
{
    return envelope(QJsonValue::Null, code, message);
}
} // namespace

SampleAccount::SampleAccount(const QDir &fixtures, SampleMembers &members)
    : m_fixtures(fixtures)
    , m_members(members)
{
}

// Only POSTs are answered. Any other method, or a path not matched exactly and case-sensitively,
// gives nullopt rather than an answer.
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
    if (path == QLatin1String("realnameVerify"))
        return realnameVerify(request);
    if (path == QLatin1String("accountManagement"))
        return accountManagement(request);
    if (path == QLatin1String("memberInfo"))
        return memberInfo(request);
    return std::nullopt;
}

// An unreadable file gives an empty object, and so does text that does not parse as a JSON object,
// so callers cannot tell a missing fixture from an empty one.
QJsonObject SampleAccount::fixture(const QString &name) const
{
    QFile file(m_fixtures.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

SampleAccount::Answer SampleAccount::phoneTest(const FakeService::Request &request) const
{
    const QString mobile = request.value(QStringLiteral("mobile"));
    const QString business = request.value(QStringLiteral("business"));
    // The card holder's mobile is refused on every business except "forgot". For example, business
    // "login" gets code 2 with the mismatch message, while "register" gets the activate-your-card
    // one.
    if (mobile == kCardHolderMobile && business != QLatin1String("forgot"))
        return refusal(2, business == QLatin1String("register")
                              ? QStringLiteral("该手机号已办理会员卡，请激活会员卡")
                              : QStringLiteral("该手机号与会员卡登记的手机号不一致"));
    if (business == QLatin1String("register") && isMember(mobile))
        return refusal(1, QStringLiteral("该手机号已注册，请直接登录"));
    return envelope(QJsonObject{});
}

// The checks run in a fixed order, so a card holder's mobile gets code 2 even when it also sends a
// wrong phone code (code 3).
SampleAccount::Answer SampleAccount::firstRegister(const FakeService::Request &request) const
{
    const QString mobile = request.value(QStringLiteral("mobile"));
    if (mobile == kCardHolderMobile)
        return refusal(2, QStringLiteral("该手机号已办理会员卡，请激活会员卡"));
    if (isMember(mobile))
        return refusal(1, QStringLiteral("该手机号已注册，请直接登录"));
    if (request.value(QStringLiteral("phoneCode")) != code())
        return refusal(3, QStringLiteral("验证码错误"));
    return envelope(QJsonObject{});
}

// The refusals come in order: no mobile (1), card already activated (2), mobile already a member
// (1), passwords missing or different (1). Only after all of them is a member added.
SampleAccount::Answer SampleAccount::secondRegister(const FakeService::Request &request)
{
    QString mobile = request.value(QStringLiteral("mobile"));
    const QString cardId = request.value(QStringLiteral("cardId"));
    // Set password straight after the card check: the card's own mobile.
    if (mobile.isEmpty() && cards().contains(cardId))
        mobile = cards().value(cardId).boundMobile;
    // A card with no bound mobile, such as the first one in cards(), and no mobile sent ends here
    // with code 1.
    if (mobile.isEmpty())
        return refusal(1, QStringLiteral("手机号码不能为空"));
    // A card brings its card and points once.
    if (isActivated(cardId.toUpper()))
        return refusal(2, kActivatedMessage);
    if (isMember(mobile))
        return refusal(1, QStringLiteral("该手机号已注册，请直接登录"));
    const QString password = request.value(QStringLiteral("password"));
    if (password.isEmpty() || password != request.value(QStringLiteral("repeatPassword")))
        return refusal(1, QStringLiteral("两次密码不一致"));
    // From here on the member exists in the shared store whether or not a card follows.
    SampleMembers::Member &m = m_members.add(mobile, password);
    // A card activated with the member's identity number brings its points.
    if (cards().contains(cardId.toUpper())) {
        // Remembering the card makes a second registration with it stop at the isActivated check
        // with code 2.
        m_activated.insert(cardId.toUpper());
        m.identity = cardId.toUpper();
        // For example, uid "123456" gives left(4) = "1234" and mid(4) = "56" padded to "0056", so
        // the card is "6230 0000 1234 0056". rightJustified pads but never cuts, so a longer uid
        // gives a longer last group.
        m.cardId = QStringLiteral("6230 0000 %1 %2").arg(m.uid.left(4), m.uid.mid(4).rightJustified(4, QLatin1Char('0')));
        m.memberNum = QStringLiteral("M2026") + m.uid;
        SampleMembers::earn(m, kCardPoints, QStringLiteral("激活会员卡"));
    }
    return envelope(SampleMembers::record(m));
}

SampleAccount::Answer SampleAccount::verifyCardInCIS(const FakeService::Request &request) const
{
    // Upper-casing lets a lower-case 'x' in a sent number match the table key ending in 'X'.
    const QString cardId = request.value(QStringLiteral("cardId")).toUpper();
    if (!cards().contains(cardId))
        return refusal(1, QStringLiteral("未查询到会员卡信息，请核对证件类型和号码"));
    const Card card = cards().value(cardId);
    // An activated card answers code 2 whatever its table entry says, while still reporting its
    // card type.
    if (isActivated(cardId))
        return envelope(QJsonObject{{QStringLiteral("cardType"), card.cardType}}, 2, kActivatedMessage);
    return envelope(QJsonObject{{QStringLiteral("cardType"), card.cardType}}, card.errorCode, card.message);
}

bool SampleAccount::isActivated(const QString &cardId) const
{
    // True either for cards activated through secondRegister or for cards whose table entry is
    // already code 2. An unknown or empty id is false.
    return m_activated.contains(cardId) || (cards().contains(cardId) && cards().value(cardId).errorCode == 2);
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
    if (!isMember(request.value(QStringLiteral("mobile"))))
        return refusal(1, QStringLiteral("该手机号尚未注册"));
    return envelope(QJsonObject{});
}

// The stored passwordMd5 is compared as sent, so the client must send it in the same form that
// registration or a reset stored.
SampleAccount::Answer SampleAccount::checkPassword(const FakeService::Request &request) const
{
    const SampleMembers::Member *m = m_members.byUid(request.value(QStringLiteral("userId")));
    if (!m)
        return SampleMembers::notLoggedIn();
    return m->passwordMd5 == request.value(QStringLiteral("password")) ? envelope(QJsonObject{})
                                                                      : refusal(1, QStringLiteral("密码错误"));
}

// The phone code is checked only when the request carries one. Without it, a known mobile and two
// matching passwords are enough to change the password.
SampleAccount::Answer SampleAccount::resetpwd(const FakeService::Request &request)
{
    SampleMembers::Member *m = m_members.byMobile(request.value(QStringLiteral("mobile")));
    if (!m)
        return refusal(1, QStringLiteral("该手机号尚未注册"));
    // Finding a password comes with a code; changing it follows a
    // confirmation of the old one.
    if (request.has(QStringLiteral("phoneCode")) && request.value(QStringLiteral("phoneCode")) != code())
        return refusal(3, QStringLiteral("验证码错误"));
    const QString password = request.value(QStringLiteral("password"));
    if (password.isEmpty() || password != request.value(QStringLiteral("repeatPassword")))
        return refusal(1, QStringLiteral("两次密码不一致"));
    // Stored exactly as received, which is the same form login and checkPassword compare against.
    m->passwordMd5 = password;
    return envelope(QJsonObject{});
}

SampleAccount::Answer SampleAccount::login(const FakeService::Request &request) const
{
    const SampleMembers::Member *m = m_members.byMobile(request.value(QStringLiteral("mobile")));
    // An unknown mobile and a wrong password give the same code and message.
    if (!m || m->passwordMd5 != request.value(QStringLiteral("password")))
        return refusal(1, QStringLiteral("用户名或密码错误"));
    return envelope(SampleMembers::record(*m));
}

SampleAccount::Answer SampleAccount::realnameVerify(const FakeService::Request &request)
{
    const QString name = request.value(QStringLiteral("name")).trimmed();
    const QString identify = request.value(QStringLiteral("identify")).trimmed().toUpper();
    // Both fields are checked after trimming, so values made only of spaces are refused.
    if (name.isEmpty() || identify.isEmpty())
        return refusal(1, QStringLiteral("请输入真实姓名和身份证号码"));
    // Verifying with nobody logged in sends no uid: checked, nothing kept.
    if (!request.has(QStringLiteral("uid")))
        return envelope(QJsonObject{});
    // A uid that is present but matches no member counts as not logged in, unlike a missing uid,
    // which succeeds without storing anything.
    SampleMembers::Member *m = m_members.byUid(request.value(QStringLiteral("uid")));
    if (!m)
        return SampleMembers::notLoggedIn();
    m->realName = name;
    // The verified name becomes the display name as well.
    m->userName = name;
    m->identity = identify;
    m->isVerify = QStringLiteral("1");
    return envelope(QJsonObject{});
}

SampleAccount::Answer SampleAccount::accountManagement(const FakeService::Request &request) const
{
    const SampleMembers::Member *m = m_members.byUid(request.value(QStringLiteral("userId")));
    if (!m)
        return SampleMembers::notLoggedIn();
    return envelope(SampleMembers::record(*m));
}

SampleAccount::Answer SampleAccount::memberInfo(const FakeService::Request &request) const
{
    const SampleMembers::Member *m = m_members.byUid(request.value(QStringLiteral("userId")));
    if (!m)
        return SampleMembers::notLoggedIn();
    // A member gets a cardId through the card branch of secondRegister; until then this refuses
    // with code 1.
    if (m->cardId.isEmpty())
        return refusal(1, QStringLiteral("您还没有会员卡，激活会员卡后即可查看"));
    // The card's picture and rights from the fixture, the holder from the store.
    QJsonObject data = fixture(QStringLiteral("memberInfo.json")).value(QStringLiteral("data")).toObject();
    // These member fields override any of the same name in the fixture. If the fixture is missing,
    // the answer holds only these four.
    data.insert(QStringLiteral("userName"), m->userName);
    data.insert(QStringLiteral("cardId"), m->cardId);
    data.insert(QStringLiteral("memberNum"), m->memberNum);
    data.insert(QStringLiteral("sex"), m->sex);
    return envelope(data);
}
