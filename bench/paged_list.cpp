// Paged list benchmark: what one load-more costs as a news list grows, page
// after page of 20 records with the news list's duplicate check by record
// id. Answers come at once, so each figure is the list's own work: reading
// the rows, dropping the listed ones and appending the rest. A flat cost
// keeps the last ratio near 1.
//
// Usage: kvt-bench-pagedlist [ROWS=10000] [PAGE=20] [ROUNDS=5]
#include "BenchSupport.h"
#include "platform/PagedListController.h"
#include "platform/RowListModel.h"
#include "ui/KVTNewsModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Page n's answer: its own records, and the last of the page before again,
// as a list that moved while it was read sends it.
QJsonObject pageAnswer(int page, int pageSize)
{
    QJsonArray items;
    const int first = (page - 1) * pageSize;
    for (int i = qMax(0, first - 1); i < first + pageSize; ++i)
        items.append(QJsonObject{{"newId", QString::number(100000 + i)},
                                 {"title", QStringLiteral("积分商城新品上架第%1期").arg(i)}});
    return QJsonObject{{"errorCode", 0}, {"data", items}};
}

// Milliseconds of main-thread CPU time for each load-more, in order.
std::vector<double> growList(int rows, int pageSize)
{
    PagedListController list;
    list.setRowParser([](const QJsonArray &items) {
        QVariantList out;
        out.reserve(items.size());
        for (const QJsonValue &item : items) {
            KVTNewsModel news;
            news.Id = item.toObject().value(QLatin1String("newId")).toString();
            news.title = item.toObject().value(QLatin1String("title")).toString();
            out.append(QVariant::fromValue(news));
        }
        return out;
    });
    list.setRowKey([](const QVariant &row) { return row.value<KVTNewsModel>().Id; });
    QJsonObject answer;
    list.setSender([&answer](int, const PagedListController::Completion &done) { done.answered(answer); });
    answer = pageAnswer(1, pageSize);
    list.refresh();
    std::vector<double> costs;
    while (list.model()->rowCount() < rows) {
        answer = pageAnswer(list.loadedPage() + 1, pageSize);
        const qint64 start = threadCpuNs();
        list.loadMore();
        costs.push_back((threadCpuNs() - start) / 1e6);
    }
    return costs;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.value(1, QStringLiteral("10000")).toInt();
    const int pageSize = args.value(2, QStringLiteral("20")).toInt();
    const int rounds = args.value(3, QStringLiteral("5")).toInt();
    if (rows < 10 * pageSize || pageSize < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: kvt-bench-pagedlist [ROWS>=10*PAGE] [PAGE>=1] [ROUNDS>=1]\n");
        return 2;
    }

    // For each round: the median page cost over the first and the last
    // tenth of the pages, and over all of them.
    std::vector<double> early, late, all;
    for (int r = 0; r < rounds; ++r) {
        const std::vector<double> costs = growList(rows, pageSize);
        const std::size_t tenth = std::max<std::size_t>(1, costs.size() / 10);
        early.push_back(BenchSupport::median(std::vector<double>(costs.begin(), costs.begin() + tenth)));
        late.push_back(BenchSupport::median(std::vector<double>(costs.end() - tenth, costs.end())));
        double sum = 0;
        for (double c : costs)
            sum += c;
        all.push_back(sum / costs.size());
    }
    const double first = BenchSupport::median(early);
    const double last = BenchSupport::median(late);
    std::printf("load-more of %d records, list grown to %d rows (median of %d rounds, main-thread CPU):\n", pageSize,
                rows, rounds);
    std::printf("  first tenth of the pages: %.3f ms a page\n", first);
    std::printf("  last tenth of the pages:  %.3f ms a page\n", last);
    std::printf("  every page, on average:   %.3f ms a page\n", BenchSupport::median(all));
    std::printf("  last against first:       %.2f\n", first > 0 ? last / first : 0.0);
    return 0;
}
