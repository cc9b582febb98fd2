/*
 * Answers four POST paths of the sample service. The home and invest tabs come from their
 * fixtures, with a generated news block added. signIn marks the member as signed today and books
 * points through the shared store. newsList pages through items generated from the kTypes table.
 * homePages and signIn share the member's signedOn day, which drives the isSign flag.
 */
#include "SampleHome.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QByteArray kJson = "application/json;charset=UTF-8";

// Every envelope here carries errorCode, errorMessage and data, serialised compactly. A null
// message becomes an empty string, so errorMessage is never JSON null.
FakeService::Answer envelope(const QJsonValue &data, int code = 0, const QString &message = QString())
{
    const QJsonObject object{{QStringLiteral("errorCode"), code},
                             {QStringLiteral("errorMessage"), message.isNull() ? QStringLiteral("") : message},
                             {QStringLiteral("data"), data}};
    return FakeService::Answer::raw(QJsonDocument(object).toJson(QJsonDocument::Compact), kJson);
}

// Returns fallback for a non-number, zero or a negative value. For example, "0" or "abc" as
// pageSize gives 20.
int positive(const QString &value, int fallback)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number > 0 ? number : fallback;
}

struct NewsType
{
    const char *value;
    const char *name;
    // The number of items the type's list holds. 0 means the type lists nothing and is left out of
    // the tabs' newest items.
    int count;
    // The thumbnail that names its kind: images/news_<n>.png (1 公告,
    // 2 资讯, 3 活动, 4 攻略).
    int thumbnail;
};

// Type "1" spans several pages of 20, "3" has none. The home and the invest
// tab list the newest item of each type that has any, so every item there
// is also in its type's list.
const NewsType kTypes[] = {
    {"1", "平台公告", 45, 1}, {"2", "行业资讯", 8, 2},  {"3", "媒体报道", 0, 2}, {"4", "理财知识", 25, 4},
    {"5", "活动专区", 3, 3},  {"6", "会员动态", 12, 2}, {"7", "积分攻略", 5, 4},
};

// Item n (from 1) of its type; newest first.
QJsonObject newsItem(const NewsType &type, int n)
{
    const QString origin = QStringLiteral("http://127.0.0.1:8888");
    // The type's position in kTypes, so type must be an element of that table.
    const auto typeIndex = &type - std::begin(kTypes);
    // Item n is n-1 days older than item 1, and each later type starts one day earlier. For
    // example, item 3 of type "2" (index 1) is three days before item 1 of type "1".
    const QDate day = QDate(2026, 12, 11).addDays(-(n - 1) - typeIndex);
    return QJsonObject{
        {QStringLiteral("newId"), QStringLiteral("%1-%2").arg(QLatin1String(type.value)).arg(n)},
        {QStringLiteral("title"), QStringLiteral("%1 第%2条：会员积分新动态").arg(QString::fromUtf8(type.name)).arg(n)},
        {QStringLiteral("resume"), QStringLiteral("每日签到领积分，积分商城精选好物持续上新，快来看看本期有哪些好礼。")},
        {QStringLiteral("newsType"), QString::fromUtf8(type.name)},
        {QStringLiteral("smaImageUrl"), origin + QStringLiteral("/images/news_%1.png").arg(type.thumbnail)},
        {QStringLiteral("url"), origin + QStringLiteral("/pages/news.html")},
        {QStringLiteral("createTime"), day.toString(QStringLiteral("yyyy-MM-dd 09:30"))},
    };
}

// The news and news types of a tab's answer, from the same lists the news
// centre pages through.
void putNews(QJsonObject &data)
{
    QJsonArray latest;
    QJsonArray types;
    for (const NewsType &type : kTypes) {
        // Only types with items contribute their item 1, so six of the seven types appear in
        // newsList. Every type still appears in newTypeList.
        if (type.count > 0)
            latest.append(newsItem(type, 1));
        types.append(QJsonObject{{QStringLiteral("typeValue"), QLatin1String(type.value)},
                                 {QStringLiteral("newsType"), QString::fromUtf8(type.name)}});
    }
    data.insert(QStringLiteral("newsList"), latest);
    data.insert(QStringLiteral("newTypeList"), types);
}
} // namespace

SampleHome::SampleHome(const QDir &fixtures, SampleMembers &members)
    : m_fixtures(fixtures)
    , m_members(members)
{
}

std::optional<FakeService::Answer> SampleHome::answer(const FakeService::Request &request)
{
    // Any other method is left to the other handlers.
    if (request.method != "POST")
        return std::nullopt;
    QString path = request.path;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path == QLatin1String("homePages"))
        return homePages(request);
    if (path == QLatin1String("investPages"))
        return investPages();
    if (path == QLatin1String("signIn"))
        return signIn(request);
    if (path == QLatin1String("newsList"))
        return newsList(request);
    return std::nullopt;
}

FakeService::Answer SampleHome::homePages(const FakeService::Request &request) const
{
    QFile file(m_fixtures.filePath(QStringLiteral("homePages.json")));
    if (!file.open(QIODevice::ReadOnly))
        return FakeService::Answer::raw("not found\n", "text/plain", 404);
    QJsonObject answer = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    const SampleMembers::Member *member = m_members.byUid(request.value(QStringLiteral("userId")));
    // isSign is "1" only for a known member whose signedOn is today. Guests and unknown uids get
    // "0".
    data.insert(QStringLiteral("isSign"), member && member->signedOn == QDate::currentDate() ? QStringLiteral("1")
                                                                                            : QStringLiteral("0"));
    putNews(data);
    answer.insert(QStringLiteral("data"), data);
    return FakeService::Answer::raw(QJsonDocument(answer).toJson(QJsonDocument::Compact), kJson);
}

FakeService::Answer SampleHome::investPages() const
{
    QFile file(m_fixtures.filePath(QStringLiteral("investPages.json")));
    if (!file.open(QIODevice::ReadOnly))
        return FakeService::Answer::raw("not found\n", "text/plain", 404);
    QJsonObject answer = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    putNews(data);
    answer.insert(QStringLiteral("data"), data);
    return FakeService::Answer::raw(QJsonDocument(answer).toJson(QJsonDocument::Compact), kJson);
}

FakeService::Answer SampleHome::signIn(const FakeService::Request &request)
{
    SampleMembers::Member *member = m_members.byUid(request.value(QStringLiteral("userId")));
    if (!member)
        return SampleMembers::notLoggedIn();
    const QDate today = QDate::currentDate();
    // A second sign-in on the same day is answered with code 2 and books no points.
    if (member->signedOn == today)
        return envelope(QJsonValue::Null, 2, QStringLiteral("今天已经签到过了"));
    // signedOn is set before the points are booked, so homePages reports the member as signed from
    // now on.
    member->signedOn = today;
    SampleMembers::earn(*member, kSignInPoints, QStringLiteral("每日签到"));
    return envelope(QJsonValue::Null, 0, QStringLiteral("签到成功"));
}

FakeService::Answer SampleHome::newsList(const FakeService::Request &request) const
{
    const QString type = request.value(QStringLiteral("type"));
    for (const NewsType &known : kTypes) {
        if (type != QLatin1String(known.value))
            continue;
        const int index = positive(request.value(QStringLiteral("pageIndex")), 1);
        const int size = positive(request.value(QStringLiteral("pageSize")), 20);
        QJsonArray page;
        // The offset is computed in 64 bits, so a huge pageIndex times pageSize cannot overflow.
        // For type "1" (45 items) with pageIndex 3 and pageSize 20, first is 40 and the page holds
        // items 41 to 45. A page past the end is an empty array with code 0.
        const qint64 first = qint64(index - 1) * size;
        for (qint64 i = first; i < known.count && i < first + size; ++i)
            page.append(newsItem(known, int(i) + 1));
        return envelope(page);
    }
    // An unknown type, including a missing one, is answered with code 1 and null data.
    return envelope(QJsonValue::Null, 1, QStringLiteral("没有这类资讯"));
}
