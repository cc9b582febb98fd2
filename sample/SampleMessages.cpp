/*
 * Keeps each member's message box in memory and answers the three message paths. messagesOf()
 * creates a box on first use from firstMessages(), so unread(), exchanged() and answer() all work
 * on the same list. exchanged() prepends a new unread notice, which keeps the list newest first.
 * answer() pages through a box by type, or marks read or deletes the messages named in a
 * comma-separated id list. A form without a known userId gets the not-logged-in refusal.
 */
#include "SampleMessages.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {
FakeService::Answer envelope(const QJsonValue &data)
{
    const QJsonObject object{{QStringLiteral("errorCode"), 0},
                             {QStringLiteral("errorMessage"), QStringLiteral("")},
                             {QStringLiteral("data"), data}};
    // Success envelope (errorCode 0, empty message) as compact UTF-8 JSON.
    return FakeService::Answer::raw(QJsonDocument(object).toJson(QJsonDocument::Compact),
                                    "application/json;charset=UTF-8");
}

QString sendtime(const QDateTime &at)
{
    // The format has two spaces between date and time.
    return at.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"));
}
} // namespace

SampleMessages::SampleMessages(SampleMembers &members)
    : m_members(members)
{
}

QList<QJsonObject> &SampleMessages::messagesOf(const SampleMembers::Member &member)
{
    auto it = m_messages.find(member.uid);
    // Even a read-only call such as unread() creates the box for a member seen for the first time.
    if (it == m_messages.end())
        it = m_messages.insert(member.uid, firstMessages(member.fixtureHistory));
    return *it;
}

int SampleMessages::unread(const SampleMembers::Member &member)
{
    int count = 0;
    for (const QJsonObject &m : std::as_const(messagesOf(member)))
        count += m.value(QStringLiteral("status")).toString() == QLatin1String("0") ? 1 : 0;
    return count;
}

QList<QJsonObject> SampleMessages::firstMessages(bool exchanges)
{
    QList<QJsonObject> messages;
    struct Kind
    {
        QString type;
        QString title;
        QString content;
        QString remark;
    };
    const QList<Kind> kinds{
        {QStringLiteral("2"), QStringLiteral("兑换成功通知"),
         QStringLiteral("您兑换的商品已下单成功，我们会尽快为您发货，请留意物流信息。"), QStringLiteral("积分商城")},
        {QStringLiteral("3"), QStringLiteral("为您推荐：本周精选好礼"),
         QStringLiteral("本周精选好礼上新，低至500积分即可兑换，数量有限，先到先得。"), QStringLiteral("会员中心")},
        {QStringLiteral("1"), QStringLiteral("系统维护公告"),
         QStringLiteral("为提升服务质量，系统将于本周日凌晨2:00至4:00进行维护，期间部分功能暂停使用。"),
         QStringLiteral("系统消息")},
    };
    const QDateTime now = QDateTime::currentDateTime();
    // Ids step by one for every kind in every round, skipped exchange notices included. A message
    // therefore keeps its id whether or not the member has exchanges, and the 36 slots use 1001 to
    // 1036.
    int id = 1001;
    // Twelve of each type, newest first: today, yesterday, then a few days apart.
    for (int i = 0; i < 12; ++i) {
        for (const Kind &kind : kinds) {
            // Exchange notices only for members with exchanges behind them.
            if (!exchanges && kind.type == QLatin1String("2")) {
                ++id;
                continue;
            }
            // Round 0 is spread 10 minutes apart by id (1001 now, 1002 ten minutes back). Round 1
            // is exactly a day back. Round i ≥ 2 is (i − 1) × 3 days back (round 2: 3 days, round
            // 3: 6) less a minute per id step.
            QDateTime at = now.addSecs(-(id - 1001) * 600);
            if (i >= 2)
                at = now.addDays(-(i - 1) * 3).addSecs(-(id - 1001) * 60);
            else if (i == 1)
                at = now.addDays(-1);
            messages << QJsonObject{{QStringLiteral("message_id"), QString::number(id)},
                                    {QStringLiteral("title"), QStringLiteral("%1（%2）").arg(kind.title).arg(i + 1)},
                                    {QStringLiteral("content"), kind.content},
                                    {QStringLiteral("status"), i % 3 == 0 ? QStringLiteral("0") : QStringLiteral("1")},
                                    {QStringLiteral("sub_msg_type"), kind.type},
                                    {QStringLiteral("sendtime"), sendtime(at)},
                                    {QStringLiteral("remark"), kind.remark}};
            ++id;
        }
    }
    return messages;
}

void SampleMessages::exchanged(const SampleMembers::Member &member, const QString &goods)
{
    // The new notice gets the next id from m_nextId and goes on top as unread.
    messagesOf(member).prepend(QJsonObject{
        {QStringLiteral("message_id"), QString::number(m_nextId++)},
        {QStringLiteral("title"), QStringLiteral("兑换成功通知")},
        {QStringLiteral("content"), QStringLiteral("您兑换的%1已下单成功，我们会尽快为您发货，请留意物流信息。").arg(goods)},
        {QStringLiteral("status"), QStringLiteral("0")},
        {QStringLiteral("sub_msg_type"), QStringLiteral("2")},
        {QStringLiteral("sendtime"), sendtime(QDateTime::currentDateTime())},
        {QStringLiteral("remark"), QStringLiteral("积分商城")}});
}

std::optional<FakeService::Answer> SampleMessages::answer(const QString &path, const FakeService::Request &request)
{
    if (path != QLatin1String("readALLMes") && path != QLatin1String("markMoreRead")
        && path != QLatin1String("deleteMes"))
        return std::nullopt;
    const SampleMembers::Member *member = m_members.byUid(request.value(QStringLiteral("userId")));
    if (!member)
        return SampleMembers::notLoggedIn();
    QList<QJsonObject> &own = messagesOf(*member);
    if (path == QLatin1String("readALLMes")) {
        const QString type = request.value(QStringLiteral("mesType"));
        // A missing or sub-1 page index becomes 1, and the size is clamped to 1–50, so a missing
        // size gives pages of one. With index 2 and size 10, the matching messages numbered 10 to
        // 19 (counting from 0) are returned.
        const int index = qMax(1, request.value(QStringLiteral("pageIndex")).toInt());
        const int size = qBound(1, request.value(QStringLiteral("pageSize")).toInt(), 50);
        QJsonArray page;
        int seen = 0;
        for (const QJsonObject &m : std::as_const(own)) {
            // mesType "0" means every type.
            if (type != QLatin1String("0") && m.value(QStringLiteral("sub_msg_type")).toString() != type)
                continue;
            if (seen >= (index - 1) * size && seen < index * size)
                page.append(m);
            ++seen;
        }
        return envelope(QJsonObject{{QStringLiteral("msgList"), page}});
    }
    // Empty parts are dropped and duplicates collapse in the set; ids not in the box are ignored.
    const QStringList idList = request.value(QStringLiteral("mesIds")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QSet<QString> ids(idList.begin(), idList.end());
    // Walking backwards keeps removeAt() from shifting messages not yet visited.
    for (qsizetype i = own.size() - 1; i >= 0; --i) {
        if (!ids.contains(own[i].value(QStringLiteral("message_id")).toString()))
            continue;
        if (path == QLatin1String("deleteMes"))
            own.removeAt(i);
        else
            own[i].insert(QStringLiteral("status"), QStringLiteral("1"));
    }
    // Both paths answer success with null data, even when no id matched.
    return envelope(QJsonValue::Null);
}
