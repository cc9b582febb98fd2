// Countdown benchmark: a painted offer list of many rows (100,000 by
// default) starts every row's countdown through the rush list's own page
// handling (each row read, given the answer's current time and replaced,
// its countdown made) and then runs them as the shown list does, counts for
// a few seconds, then stops them all and drops the rows. Prints how long
// starting, stopping and dropping took, the longest stall of the event loop
// while the countdowns ran (wall clock and main-thread CPU time), and the
// cost a row against a small list's (about 1 when the cost grows with the
// rows, not with their square).
//
// Usage: kvt-bench-countdowns [ROWS=100000] [SECONDS=3]
// QT_QPA_PLATFORM is honoured when set (offscreen otherwise).
#include "BenchSupport.h"
#include "mall/facade/KVTCountdownClock.h"
#include "mall/facade/KVTProductModel.h"
#include "mall/offers/KVTTimeLimitRushTableViewCell.h"
#include "mall/offers/KVTTimeLimitRushViewController.h"
#include "platform/PictureCarousel.h"
#include "platform/RowListModel.h"
#include "platform/SharedTick.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

struct Result
{
    double startMs = 0;
    double stopMs = 0;
    double dropMs = 0;
    double stallMs = 0;
    double busyMs = 0;
};

// Main-thread CPU time: unlike the wall clock, it does not grow while a
// loaded machine runs other processes.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void settle(int ms)
{
    const QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

Result run(int count, int seconds)
{
    // An answer as the service sends it: ends spread over the next hour.
    const qint64 now = 1700000000000;
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        items.append(QJsonObject{{"productid", QString::number(i)},
                                 {"name", QStringLiteral("商品 %1").arg(i)},
                                 {"score", 100 + i % 900},
                                 {"endtime", now + (60 + i % 3600) * 1000LL}});
    }
    // As the list's row parser leaves them: no current time yet.
    QVariantList rows;
    rows.reserve(count);
    for (const QJsonValue &item : std::as_const(items))
        rows.append(QVariant::fromValue(KVTProductModel::fromJson(item.toObject())));
    const QString currentTime = QString::number(now);
    QList<KVTProductModel> offers;

    QListView list;
    list.resize(375, 667);
    auto *model = new RowListModel(&list);
    list.setModel(model);
    new KVTTimeLimitRushTableViewCell(&list);
    model->setRows(rows);
    rows.clear();
    list.show();
    settle(200);

    Result result;
    QElapsedTimer timer;
    timer.start();
    KVTTimeLimitRushViewController::addCountdowns(model, 0, currentTime, offers);
    QObject::connect(KVTCountdownClock::shared()->secondTick(), &SharedTick::ticked, list.viewport(),
                     qOverload<>(&QWidget::update), Qt::UniqueConnection);
    // The shown list runs them.
    for (const KVTProductModel &product : std::as_const(offers))
        product.startTimes();
    result.startMs = msSince(timer);

    // The loop's heartbeat while the countdowns run: a gap beyond the beat
    // is a stall.
    constexpr int kBeatMs = 2;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 lastCpu = threadCpuNs();
    qint64 longest = 0;
    qint64 busiest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, &list, [&] {
        const qint64 at = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        longest = qMax(longest, at - last - kBeatMs * 1000000LL);
        busiest = qMax(busiest, cpu - lastCpu);
        last = at;
        lastCpu = cpu;
    });
    beat.start(kBeatMs);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000 + 200, &loop, &QEventLoop::quit);
    loop.exec();
    beat.stop();
    result.stallMs = longest / 1e6;
    result.busyMs = busiest / 1e6;

    timer.restart();
    for (const KVTProductModel &product : std::as_const(offers))
        product.stopTime();
    result.stopMs = msSince(timer);

    timer.restart();
    model->clear();
    offers.clear();
    result.dropMs = msSince(timer);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    BenchSupport::prepareEnvironment(data);
    QApplication app(argc, argv);
    const int rows = argc > 1 ? qMax(1000, QByteArray(argv[1]).toInt()) : 100000;
    const int seconds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    constexpr int kSmall = 1000;

    // Untimed: first window, fonts.
    run(kSmall, 1);
    const Result small = run(kSmall, 1);
    const Result large = run(rows, seconds);

    auto perRow = [](double ms, int n) { return ms / n; };
    std::printf("countdowns: %d offer rows in a painted list, counting for %d s\n", rows, seconds);
    std::printf("start all (the page handler's path: read, time, replace each row, make and run its countdown): "
                "%.1f ms\n",
                large.startMs);
    std::printf("stop all: %.1f ms\n", large.stopMs);
    std::printf("start and stop: %.1f ms (goal: well under 1000)\n", large.startMs + large.stopMs);
    std::printf("drop the rows: %.1f ms\n", large.dropMs);
    std::printf("longest event-loop stall while counting: %.1f ms wall clock, %.1f ms of main-thread CPU time "
                "(one frame: 16.7; the wall clock also counts other processes on a loaded machine)\n",
                large.stallMs, large.busyMs);
    std::printf("cost a row, %d rows against %d: start %.2f, stop %.2f (about 1: linear)\n", rows, kSmall,
                perRow(large.startMs, rows) / qMax(1e-9, perRow(small.startMs, kSmall)),
                perRow(large.stopMs, rows) / qMax(1e-9, perRow(small.stopMs, kSmall)));
    return 0;
}
