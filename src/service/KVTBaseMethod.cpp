/*
 * Builds and signs the access-token request, and checks what the member types. tokenParamas()
 * gathers the device's values and signatureWithParameters() hashes their sorted values.
 * fetchAccessToken() sets or drops "imei", signs, removes the signing key and posts; the answer's
 * token goes into the shared KVTUserModel, which is then saved. fetchTokenWhenNoneStored() and
 * getTokenWhenFailtogetToken() use the stored tokens to decide whether to fetch at all. The
 * validators are pure functions of the given text, built on wholeMatch().
 */
#include "service/KVTBaseMethod.h"

#include "platform/AdvertisingIdentifier.h"
#include "platform/MainScreen.h"
#include "service/AppConfig.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>

namespace {

// True only when the pattern covers the whole text, not just a part of it; the expression is
// compiled again on every call.
bool wholeMatch(const QString &pattern, const QString &text,
                QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern), options);
    return re.match(text).hasMatch();
}

} // namespace

FormParameters KVTBaseMethod::tokenParamas()
{
    const QSize screen = MainScreen::size();
    FormParameters p;
    p.set(QStringLiteral("token"), AppConfig::shared().signingKey());
    p.set(QStringLiteral("system"), QSysInfo::productVersion());
    // Always "." and six decimals, whatever the locale.
    p.set(QStringLiteral("width"), QString::number(double(screen.width()), 'f', 6));
    p.set(QStringLiteral("height"), QString::number(double(screen.height()), 'f', 6));
    p.set(QStringLiteral("timestamp"), QString::number(QDateTime::currentSecsSinceEpoch()));
    p.set(QStringLiteral("version"), AppConfig::shortVersion());
    p.set(QStringLiteral("source"), QStringLiteral("mobile"));
    // Left out when the stored device token is null or empty; fetchAccessToken() decides "imei"
    // again on its own.
    const QString deviceToken = KVTUserModel::sharedUserModel()->device_token();
    if (!deviceToken.isEmpty())
        p.set(QStringLiteral("imei"), deviceToken);
    return p;
}

QString KVTBaseMethod::signatureWithParameters(const FormParameters &parameters)
{
    // Only the values are hashed, so swapping two values between keys leaves the signature
    // unchanged.
    QStringList values = parameters.values();
    // Raw UTF-16 code units, not locale order: "B" (0x42) sorts before "a" (0x61), so the values
    // {"b","A","c"} join as "Abc".
    std::sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
        return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(),
                                            b.utf16(), b.utf16() + b.size());
    });
    const QByteArray joined = values.join(QString()).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Sha1).toHex());
}

void KVTBaseMethod::fetchTokenWhenNoneStored()
{
    if (KVTUserModel::sharedUserModel()->access_token().isEmpty())
        getTokenWhenFailtogetToken();
}

void KVTBaseMethod::getTokenWhenFailtogetToken()
{
    const QString deviceToken = KVTUserModel::sharedUserModel()->device_token();
    // Only the empty, non-null text fetches; a null device token skips. After dataWithInit() the
    // device token is the empty text, so a fresh session fetches here.
    if (!deviceToken.isNull() && deviceToken.isEmpty())
        fetchAccessToken(AdvertisingIdentifier::uuidString());
}

void KVTBaseMethod::fetchAccessToken(const std::optional<QString> &imei,
                                     std::function<void()> onAnswer,
                                     std::function<void()> onFailure)
{
    // tokenParamas() may have set "imei" from the stored device token; the branch below replaces
    // it with the given one or removes it, so a nullopt or empty imei sends none.
    FormParameters p = tokenParamas();
    if (imei && !imei->isEmpty())
        p.set(QStringLiteral("imei"), *imei);
    else
        p.remove(QStringLiteral("imei"));
    // The signature covers every value present now, the signing key and "imei" included, but not
    // itself, since it is set after hashing.
    p.set(QStringLiteral("signature"), signatureWithParameters(p));
    // The signing key only enters the signature.
    p.remove(QStringLiteral("token"));

    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("accesstoken")), p,
        [onAnswer](const QJsonObject &answer) {
            // Whatever the errorCode: a refusal without data leaves no token.
            const QJsonValue token = answer.value(QLatin1String("data")).toObject().value(QLatin1String("access_token"));
            KVTUserModel *model = KVTUserModel::sharedUserModel();
            model->setAccess_token(token.isString() ? token.toString() : QString());
            KVTUserModel::saveModel(model);
            if (onAnswer)
                onAnswer();
        },
        [onFailure](const RequestError &) {
            if (onFailure)
                onFailure();
        });
}

bool KVTBaseMethod::isValidateMobile(const QString &mobile)
{
    // [0-9], not \d: full-width and other Unicode digits must fail.
    return wholeMatch(QStringLiteral("^((1[3-8][0-9])|(15[0-9])|(18[0-9]))[0-9]{8}$"), mobile);
}

bool KVTBaseMethod::isValidateLoginPassword(const QString &password)
{
    // The ASCII marks listed, plus one non-ASCII character appended by its code point.
    static const QString marks = QStringLiteral("~`@#$%^&*-_=+|?/()<>[]{}\",.;'!") + QChar(0xFF1A);
    // Each UTF-16 unit is checked on its own, so any character outside ASCII letters, digits and
    // these marks fails.
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (!alnum && !marks.contains(c))
            return false;
    }
    return true;
}

bool KVTBaseMethod::isSafePassword(const QString &password)
{
    const bool digit = wholeMatch(QStringLiteral(".*[0-9]+.*"), password);
    const bool letter = wholeMatch(QStringLiteral(".*[a-zA-Z]+.*"), password);
    // A mark is one printable ASCII character from '!' to '~' that is not a letter or digit; a
    // space counts for no class.
    const bool mark = wholeMatch(QStringLiteral(".*((?=[!-~]+)[^A-Za-z0-9])+.*"), password);
    const int classes = int(digit) + int(letter) + int(mark);
    // "abcdefg1" has a letter and a digit and 8 characters, and passes; "abcdefgh" has one class
    // and fails.
    return classes >= 2 && password.size() >= 8;
}

bool KVTBaseMethod::validateIDCardNumber(const QString &raw)
{
    const QString value = raw.trimmed();
    if (value.size() != 18 && value.size() != 15)
        return false;

    static const QStringList regions = {
        "11", "12", "13", "14", "15", "21", "22", "23", "31", "32", "33", "34",
        "35", "36", "37", "41", "42", "43", "44", "45", "46", "50", "51", "52",
        "53", "54", "61", "62", "63", "64", "65", "71", "81", "82", "91",
    };
    // The first two characters must be one of the listed codes.
    if (!regions.contains(value.left(2)))
        return false;

    static const QString monthDays31 = QStringLiteral("(01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])");
    static const QString monthDays30 = QStringLiteral("(04|06|09|11)(0[1-9]|[1-2][0-9]|30)");
    static const QString febLeap = QStringLiteral("02(0[1-9]|[1-2][0-9])");
    static const QString febCommon = QStringLiteral("02(0[1-9]|1[0-9]|2[0-8])");
    auto dates = [&](bool leap) {
        return QStringLiteral("(%1|%2|%3)").arg(monthDays31, monthDays30, leap ? febLeap : febCommon);
    };

    if (value.size() == 18) {
        // No century rule: every year divisible by 4 counts as leap.
        const bool leap = value.mid(6, 4).toInt() % 4 == 0;
        const QString pattern = QStringLiteral("^[1-9][0-9]{5}(19|20)[0-9]{2}%1[0-9]{3}[0-9Xx]$").arg(dates(leap));
        if (!wholeMatch(pattern, value, QRegularExpression::CaseInsensitiveOption))
            return false;
        static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        int sum = 0;
        // The pattern has already proven the first 17 characters to be digits, so unicode() - '0'
        // gives each digit's value.
        for (int i = 0; i < 17; ++i)
            sum += (value.at(i).unicode() - '0') * weights[i];
        // The remainder picks the check character: sum % 11 == 2 selects index 2 of "10X98765432",
        // which is 'X'. toUpper() lets a lower-case x match.
        const QChar due = QStringLiteral("10X98765432").at(sum % 11);
        return value.at(17).toUpper() == due;
    }

    // The 15-character form has a two-digit year at positions 6 and 7 and no check character.
    const bool leap = value.mid(6, 2).toInt() % 4 == 0;
    const QString pattern = QStringLiteral("^[1-9][0-9]{5}[0-9]{2}%1[0-9]{3}$").arg(dates(leap));
    return wholeMatch(pattern, value, QRegularExpression::CaseInsensitiveOption);
}

std::optional<QDateTime> KVTBaseMethod::dateFromString(const QString &text)
{
    // Parsed in the device's local time; text that does not fit the format gives an invalid date,
    // and so nullopt.
    const QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}
