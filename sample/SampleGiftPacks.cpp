/*
 * Answers the gift pack requests of the sample service from the receiveGiftList.json fixture and
 * the shared member store. receiveGiftList returns the fixture's packs, marked as received for the
 * asking member and stripped of "gives". receiveGift looks a pack up by id, records the (uid,
 * giftTypeId) pair in m_received and then books what the pack gives. giftList returns the member's
 * gifts, where the vouchers of received packs appear.
 */
#include "SampleGiftPacks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

SampleGiftPacks::SampleGiftPacks(const QDir &fixtures, SampleMembers &members)
    : m_fixtures(fixtures)
    , m_members(members)
{
}

// The fixture is read anew on each call. A missing or unreadable file gives an empty object, so
// packOf finds nothing and receiveGiftList declines the request.
QJsonObject SampleGiftPacks::listFixture() const
{
    QFile file(m_fixtures.filePath(QStringLiteral("receiveGiftList.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject SampleGiftPacks::packOf(const QString &giftTypeId) const
{
    if (giftTypeId.isEmpty())
        return {};
    const QJsonArray packs =
        listFixture().value(QStringLiteral("data")).toObject().value(QStringLiteral("giftList")).toArray();
    for (const QJsonValue &pack : packs) {
        if (pack.toObject().value(QStringLiteral("giftTypeId")).toString() == giftTypeId)
            return pack.toObject();
    }
    return {};
}

FakeService::Answer SampleGiftPacks::giftList(const FakeService::Request &request) const
{
    const SampleMembers::Member *member = m_members.byUid(request.value(QStringLiteral("userId")));
    if (!member)
        return SampleMembers::notLoggedIn();
    return FakeService::Answer::envelope(QJsonObject{{QStringLiteral("giftList"), m_members.gifts(*member)}}, 0,
                                         QStringLiteral(""));
}

void SampleGiftPacks::give(SampleMembers::Member &member, const QJsonObject &pack)
{
    const QJsonObject gives = pack.value(QStringLiteral("gives")).toObject();
    // The fixture holds points as a string. A non-numeric value gives 0, and then nothing is
    // booked.
    const qint64 points = gives.value(QStringLiteral("points")).toString().toLongLong();
    if (points > 0)
        SampleMembers::earn(member, points, QStringLiteral("领取礼包"));
    for (const QJsonValue &value : gives.value(QStringLiteral("vouchers")).toArray()) {
        QJsonObject voucher = value.toObject();
        // One counter serves every member: it is zero-padded to four digits, so 7 gives "P0007",
        // and 12345 gives "P12345".
        voucher.insert(QStringLiteral("giftNumber"), QStringLiteral("P%1").arg(m_nextVoucher++, 4, 10, QLatin1Char('0')));
        voucher.insert(QStringLiteral("giftType"), QStringLiteral("2"));
        voucher.insert(QStringLiteral("status"), QStringLiteral("1"));
        // Prepended, so the newest voucher comes first in the member's gifts.
        member.gifts.prepend(voucher);
    }
}

std::optional<FakeService::Answer> SampleGiftPacks::answer(const QString &path, const FakeService::Request &request)
{
    if (path == QLatin1String("giftList"))
        return giftList(request);
    if (path == QLatin1String("receiveGift")) {
        SampleMembers::Member *member = m_members.byUid(request.value(QStringLiteral("userId")));
        if (!member)
            return SampleMembers::notLoggedIn();
        const QString typeId = request.value(QStringLiteral("giftTypeId"));
        const QJsonObject pack = packOf(typeId);
        if (pack.isEmpty())
            return FakeService::Answer::envelope(QJsonValue::Null, 1, QStringLiteral("该礼包不存在或已下架"));
        const std::pair<QString, QString> key(member->uid, typeId);
        // A pack the list shows as received is not given again.
        if (m_received.contains(key) || pack.value(QStringLiteral("isExist")).toString() == QLatin1String("1"))
            return FakeService::Answer::envelope(QJsonObject(), 2, QStringLiteral("该礼包已领取"));
        // The pair is recorded before the pack is given, so the same pack is refused on any later
        // request.
        m_received.insert(key);
        give(*member, pack);
        return FakeService::Answer::envelope(QJsonObject());
    }
    if (path != QLatin1String("receiveGiftList"))
        return std::nullopt;
    // A guest sees the packs on offer; nobody's receipts.
    const SampleMembers::Member *member = m_members.byUid(request.value(QStringLiteral("userId")));
    // An empty userId is a guest. A userId that matches no member is answered as not logged in.
    if (!member && !request.value(QStringLiteral("userId")).isEmpty())
        return SampleMembers::notLoggedIn();
    QJsonObject root = listFixture();
    // With no fixture, the request is left to the other handlers.
    if (root.isEmpty())
        return std::nullopt;
    QJsonObject data = root.value(QStringLiteral("data")).toObject();
    QJsonArray packs = data.value(QStringLiteral("giftList")).toArray();
    for (qsizetype i = 0; i < packs.size(); ++i) {
        QJsonObject pack = packs.at(i).toObject();
        if (member && m_received.contains({member->uid, pack.value(QStringLiteral("giftTypeId")).toString()}))
            pack.insert(QStringLiteral("isExist"), QStringLiteral("1"));
        // What a pack gives is the service's own business.
        pack.remove(QStringLiteral("gives"));
        // The edited copy must be written back, because pack is a copy of the array element.
        packs[i] = pack;
    }
    data.insert(QStringLiteral("giftList"), packs);
    root.insert(QStringLiteral("data"), data);
    return FakeService::Answer::json(root);
}
