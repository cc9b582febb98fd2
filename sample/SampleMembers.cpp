/*
 * Holds every member of the sample service in memory for the run. The constructor loads the demo
 * members from the seeds and gives each the demo password's MD5, and add() registers new members
 * under fresh uids. Both lookups go through the uid and mobile hashes, which point into the owning
 * vector. Points move only through spend() and earn(), which prepend ledger entries via book().
 * ledger() and gifts() put the run's own entries first, then add the fixtures' history for demo
 * members; the fixture files are read again on every call and their dates and statuses are
 * adjusted to today.
 */
#include "SampleMembers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>

namespace {
// The documented password of the demo members.
const QByteArray kDemoPassword = QByteArrayLiteral("demo1234");
const QString kAvatar = QStringLiteral("http://127.0.0.1:8888/images/avatar.png");

// An empty object when the file cannot be opened; unparsable JSON or a top-level array also gives
// an empty object, because QJsonDocument::object() is empty for those.
QJsonObject readObject(const QDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
} // namespace

// The uid base moves with the clock: when the seconds since the epoch end in 12345, the first new
// member gets 20001 + 12345 × 100 = 1254501; the base repeats every 100000 seconds.
SampleMembers::SampleMembers(const QDir &fixtures, const QDir &seeds)
    : m_fixtures(fixtures)
    // Each run numbers its members from its own base, so an app still
    // holding a member of an earlier run is refused, not given a new one.
    , m_nextUid(20001 + int(QDateTime::currentSecsSinceEpoch() % 100000) * 100)
{
    // Computed once and shared by every demo member; toHex() gives lowercase hex digits.
    const QString demoMd5 = QString::fromLatin1(QCryptographicHash::hash(kDemoPassword, QCryptographicHash::Md5).toHex());
    const QJsonArray demo = readObject(seeds, QStringLiteral("members.json")).value(QStringLiteral("members")).toArray();
    for (const QJsonValue &value : demo) {
        const QJsonObject o = value.toObject();
        auto m = std::make_unique<Member>();
        m->uid = o.value(QStringLiteral("uid")).toString();
        m->mobile = o.value(QStringLiteral("mobile")).toString();
        // Entries without a uid or mobile, or repeating one already loaded, are skipped, so the
        // first of any duplicates wins and each hash key names one member.
        if (m->uid.isEmpty() || m->mobile.isEmpty() || m_byUid.contains(m->uid) || m_byMobile.contains(m->mobile))
            continue;
        m->passwordMd5 = demoMd5;
        m->userName = o.value(QStringLiteral("userName")).toString();
        m->realName = o.value(QStringLiteral("realName")).toString();
        m->identity = o.value(QStringLiteral("cardNumber")).toString();
        m->sex = o.value(QStringLiteral("sex")).toString();
        m->isVerify = o.value(QStringLiteral("isVerify")).toString();
        m->userPic = o.value(QStringLiteral("userPic")).toString();
        m->creditLevel = o.value(QStringLiteral("creditLevel")).toString();
        m->memberLevel = o.value(QStringLiteral("memberLevel")).toString();
        // totalIntegral must be a JSON string here; a JSON number gives an empty toString() and so
        // 0 points.
        m->points = o.value(QStringLiteral("totalIntegral")).toString().toLongLong();
        m->cardId = o.value(QStringLiteral("cardId")).toString();
        m->memberNum = o.value(QStringLiteral("memberNum")).toString();
        // Lets ledger() and gifts() add the fixtures' history to this member's own entries.
        m->fixtureHistory = true;
        // The hashes hold raw pointers to the heap Member, which stays put when the vector grows
        // or the unique_ptr moves into it.
        m_byUid.insert(m->uid, m.get());
        m_byMobile.insert(m->mobile, m.get());
        m_members.push_back(std::move(m));
    }
}

SampleMembers::Member *SampleMembers::byUid(const QString &uid)
{
    return uid.isEmpty() ? nullptr : m_byUid.value(uid);
}

SampleMembers::Member *SampleMembers::byMobile(const QString &mobile)
{
    return mobile.isEmpty() ? nullptr : m_byMobile.value(mobile);
}

SampleMembers::Member &SampleMembers::add(const QString &mobile, const QString &passwordMd5)
{
    // Callers must check byMobile() first; the assert only catches a taken mobile in debug builds.
    Q_ASSERT(!m_byMobile.contains(mobile));
    auto m = std::make_unique<Member>();
    // Skips any uid a demo member already holds, in case the clock-based counter reaches a seeded
    // uid.
    while (m_byUid.contains(QString::number(m_nextUid)))
        ++m_nextUid;
    m->uid = QString::number(m_nextUid++);
    m->mobile = mobile;
    m->passwordMd5 = passwordMd5;
    // A fixed prefix plus the mobile's last four characters; right(4) gives the whole mobile when
    // it is shorter.
    m->userName = QStringLiteral("会员") + mobile.right(4);
    m->sex = QStringLiteral("1");
    m->isVerify = QStringLiteral("0");
    m->userPic = kAvatar;
    m->creditLevel = QStringLiteral("A");
    m->memberLevel = QStringLiteral("1");
    // The reference is taken before the unique_ptr is moved away; the vector owns the member from
    // then on.
    Member &added = *m;
    m_byUid.insert(m->uid, m.get());
    m_byMobile.insert(m->mobile, m.get());
    m_members.push_back(std::move(m));
    return added;
}

QJsonObject SampleMembers::record(const Member &m)
{
    return QJsonObject{
        {QStringLiteral("uid"), m.uid},
        {QStringLiteral("userName"), m.userName},
        {QStringLiteral("realName"), m.realName},
        {QStringLiteral("mobile"), m.mobile},
        {QStringLiteral("cardNumber"), m.identity},
        {QStringLiteral("sex"), m.sex},
        {QStringLiteral("isVerify"), m.isVerify},
        {QStringLiteral("userPic"), m.userPic},
        {QStringLiteral("creditLevel"), m.creditLevel},
        {QStringLiteral("totalIntegral"), QString::number(m.points)},
        {QStringLiteral("memberLevel"), m.memberLevel},
    };
}

void SampleMembers::book(Member &member, const QString &kind, const QString &points, const QString &remark)
{
    // Prepending keeps the run's ledger newest first; the date is today's, with no time part.
    member.ledger.prepend(QJsonObject{{QStringLiteral("lx"), kind},
                                      {QStringLiteral("point"), points},
                                      {QStringLiteral("pointremark"), remark},
                                      {QStringLiteral("acountdate"), QDate::currentDate().toString(Qt::ISODate)}});
}

bool SampleMembers::spend(Member &member, qint64 points, const QString &remark)
{
    // A negative amount or one above the balance is refused with the balance unchanged: spending
    // 500 from 300 returns false.
    if (points < 0 || points > member.points)
        return false;
    member.points -= points;
    if (points > 0)
        book(member, QStringLiteral("支出"), QStringLiteral("-%1").arg(points), remark);
    return true;
}

void SampleMembers::earn(Member &member, qint64 points, const QString &remark)
{
    // Unlike spend(), every call books an entry, even one of 0 points (written "+0").
    member.points += points;
    book(member, QStringLiteral("收入"), QStringLiteral("+%1").arg(points), remark);
}

QJsonArray SampleMembers::ledger(const Member &member) const
{
    // The run's entries come first; for a member without fixture history they are the whole
    // ledger.
    QJsonArray all = member.ledger;
    if (!member.fixtureHistory)
        return all;
    // The history is moved in time so that its newest entry is yesterday's,
    // below what the member does today.
    const QJsonArray history =
        readObject(m_fixtures, QStringLiteral("getlntegralRecord.json")).value(QStringLiteral("data")).toArray();
    const QString dateKey = QStringLiteral("acountdate");
    // The first history entry is taken as the newest. If it lies 10 days before yesterday, shift
    // is 10 and every entry moves 10 days later. An empty history or an unreadable date leaves
    // shift at 0.
    const QDate newest = QDate::fromString(history.at(0).toObject().value(dateKey).toString(), Qt::ISODate);
    const qint64 shift = newest.isValid() ? newest.daysTo(QDate::currentDate().addDays(-1)) : 0;
    QList<QJsonObject> past;
    for (const QJsonValue &value : history) {
        QJsonObject entry = value.toObject();
        const QDate date = QDate::fromString(entry.value(dateKey).toString(), Qt::ISODate);
        // An entry whose date cannot be read keeps that text unchanged.
        if (date.isValid())
            entry.insert(dateKey, date.addDays(shift).toString(Qt::ISODate));
        past.append(entry);
    }
    // Each past order spent its total on its own day, as the exchange
    // records show it: the ledger holds no exchange without its order.
    const QJsonArray orders =
        readObject(m_fixtures, QStringLiteral("orderList.json")).value(QStringLiteral("data")).toArray();
    // Each order's date is the part of orderTime before the first space; these dates are not
    // shifted.
    for (const QJsonValue &value : orders) {
        const QJsonObject order = value.toObject();
        past.append(QJsonObject{{QStringLiteral("lx"), QStringLiteral("支出")},
                                {QStringLiteral("point"), QLatin1Char('-') + order.value(QStringLiteral("totalScore")).toString()},
                                {QStringLiteral("pointremark"), QStringLiteral("兑换商品")},
                                {dateKey, order.value(QStringLiteral("orderTime")).toString().section(QLatin1Char(' '), 0, 0)}});
    }
    // Newest first; ISO dates sort as text.
    std::stable_sort(past.begin(), past.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        return a.value(dateKey).toString() > b.value(dateKey).toString();
    });
    // Appended after the run's entries, so today's activity stays on top whatever the fixture
    // dates.
    for (const QJsonObject &entry : std::as_const(past))
        all.append(entry);
    return all;
}

bool SampleMembers::isPast(const QString &endDate)
{
    // A date not in this exact form is invalid and never past. Today is not past, so a voucher
    // stays usable through its last day.
    const QDate last = QDate::fromString(endDate, QStringLiteral("yyyy-MM-dd"));
    return last.isValid() && last < QDate::currentDate();
}

QJsonArray SampleMembers::gifts(const Member &member) const
{
    QJsonArray all = member.gifts;
    if (member.fixtureHistory) {
        const QJsonArray held = readObject(m_fixtures, QStringLiteral("giftList.json"))
                                    .value(QStringLiteral("data")).toObject().value(QStringLiteral("giftList")).toArray();
        for (const QJsonValue &gift : held)
            all.append(gift);
    }
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject gift = all.at(i).toObject();
        // Only usable ("1") gifts are reconsidered; all others keep their status. Used wins over
        // expired: a used voucher past its last day shows "2".
        if (gift.value(QStringLiteral("status")).toString() != QLatin1String("1"))
            continue;
        if (member.usedGifts.contains(gift.value(QStringLiteral("giftNumber")).toString()))
            gift.insert(QStringLiteral("status"), QStringLiteral("2"));
        else if (isPast(gift.value(QStringLiteral("validEndTime")).toString()))
            gift.insert(QStringLiteral("status"), QStringLiteral("3"));
        // QJsonArray elements are values, so the changed gift must be written back.
        all[i] = gift;
    }
    return all;
}

FakeService::Answer SampleMembers::notLoggedIn()
{
    // Error code 1 with null data.
    return FakeService::Answer::envelope(QJsonValue::Null, 1, QStringLiteral("请先登录"));
}
