// Mapper benchmark: filling 1,000 news records from a service answer with
// the JSON mapper against a hand-written loop that reads the same keys.
// Rounds alternate between the two; each figure is the median round, in
// main-thread CPU time, so a loaded machine shifts both alike.
//
// Usage: kvt-bench-mapper [RECORDS=1000] [ROUNDS=15]
#include "BenchSupport.h"
#include "service/JsonMapper.h"
#include "ui/KVTNewsModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// As the news list gets it: parsed from the answer's text.
QJsonArray newsAnswer(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        items.append(QJsonObject{
            {"newId", QString::number(100000 + i)},
            {"title", QStringLiteral("积分商城新品上架第%1期").arg(i)},
            {"resume", QStringLiteral("本期上架的商品覆盖家居、数码与出行，兑换所需积分较上期下调，会员可在活动期间享受额外折扣。")},
            {"newsType", QStringLiteral("平台公告")},
            {"smaImageUrl", QStringLiteral("http://127.0.0.1/pictures/news/%1.jpg").arg(i)},
            {"url", QStringLiteral("http://127.0.0.1/news/%1.html").arg(i)},
            {"createTime", QStringLiteral("2026-12-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
        });
    }
    return QJsonDocument::fromJson(QJsonDocument(items).toJson(QJsonDocument::Compact)).array();
}

QList<KVTNewsModel> byHand(const QJsonArray &items)
{
    QList<KVTNewsModel> list;
    for (const QJsonValue &element : items) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        KVTNewsModel news;
        news.Id = object.value(QLatin1String("newId")).toString();
        news.title = object.value(QLatin1String("title")).toString();
        news.resume = object.value(QLatin1String("resume")).toString();
        news.newsType = object.value(QLatin1String("newsType")).toString();
        news.smaImageUrl = object.value(QLatin1String("smaImageUrl")).toString();
        news.url = object.value(QLatin1String("url")).toString();
        news.createTime = object.value(QLatin1String("createTime")).toString();
        list.append(news);
    }
    return list;
}

QList<KVTNewsModel> byMapper(const QJsonArray &items)
{
    return JsonMapper::listFromJson<KVTNewsModel>(items);
}

// CPU time of `reps` passes, in microseconds per pass.
template <class Fill>
double timed(const QJsonArray &items, int reps, Fill fill, qsizetype *sink)
{
    const qint64 start = threadCpuNs();
    for (int i = 0; i < reps; ++i)
        *sink += fill(items).size();
    return (threadCpuNs() - start) / 1e3 / reps;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 1000;
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 15;
    const QJsonArray items = newsAnswer(count);

    // Both must read the same records, or the figures compare nothing.
    if (byHand(items) != byMapper(items)) {
        std::fprintf(stderr, "the mapper and the hand-written loop disagree\n");
        return 1;
    }
    qsizetype sink = 0;
    constexpr int kReps = 20;
    // Untimed: first allocations, the mapper's description of the type.
    timed(items, kReps, byHand, &sink);
    timed(items, kReps, byMapper, &sink);

    QList<double> hand, mapper;
    for (int round = 0; round < rounds; ++round) {
        hand << timed(items, kReps, byHand, &sink);
        mapper << timed(items, kReps, byMapper, &sink);
    }
    const double handUs = BenchSupport::median(hand);
    const double mapperUs = BenchSupport::median(mapper);
    std::printf("mapper: %d news records, median of %d rounds of %d passes (thread CPU time)\n", count, rounds, kReps);
    std::printf("hand-written loop: %.1f us per pass\n", handUs);
    std::printf("JSON mapper:       %.1f us per pass\n", mapperUs);
    std::printf("ratio mapper/hand: %.2f (goal: at most 1.5)\n", handUs > 0 ? mapperUs / handUs : 0.0);
    return sink > 0 ? 0 : 1;
}
