// Picture benchmark: the longest main-thread stall while 50 pictures arrive
// in a painted list that keeps scrolling, with large (1600 px) pictures and
// again with tiny ones, and the ratio of the two. Each picture is a
// separate address, so each is downloaded and decoded once.
//
// Usage: kvt-bench-pictures [LARGE_PX=1600] [TINY_PX=16] [ROUNDS=3]
// QT_QPA_PLATFORM is honoured when set (offscreen otherwise).
#include "BenchSupport.h"
#include "FakeService.h"
#include "PictureRow.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kRows = 50;
const QSize kDrawn = PictureRow::kPicture;

// Runs one pass and answers the longest stall of the event loop, in ms.
double run(FakeService &service, const QString &folder)
{
    QVariantList rows;
    QStringList urls;
    for (int i = 0; i < kRows; ++i) {
        urls << service.urlForPath(QStringLiteral("%1/%2.jpg").arg(folder).arg(i));
        rows << urls.last();
    }
    QListView list;
    list.resize(375, 667);
    auto *model = new RowListModel(&list);
    list.setModel(model);
    new PictureRow(&list, true);
    list.show();
    // The window's first frame is not what is measured.
    const QDeadlineTimer settle(200);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    // Scrolls down and up again, a few pixels a frame.
    int step = 12;
    QTimer scroll;
    scroll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&scroll, &QTimer::timeout, &list, [&] {
        QScrollBar *bar = list.verticalScrollBar();
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
    });
    scroll.start(16);

    // The loop's heartbeat: a gap beyond the beat is a stall.
    constexpr int kBeatMs = 2;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, &list, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = qMax(longest, now - last - kBeatMs * 1000000LL);
        last = now;
    });
    beat.start(kBeatMs);
    model->setRows(rows);

    auto allHere = [&] {
        for (const QString &url : std::as_const(urls))
            if (RemoteImageLoader::shared()->pixmapIfCached(url, kDrawn, nullptr, {}).isNull())
                return false;
        return true;
    };
    // A real event loop: the check runs now and then, not in a busy loop.
    QElapsedTimer limit;
    limit.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (allHere() || limit.elapsed() > 60000) {
            check.stop();
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
        }
    });
    check.start(50);
    loop.exec();
    if (!allHere())
        std::fprintf(stderr, "warning: not every picture of %s arrived\n", qPrintable(folder));
    return longest / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    BenchSupport::prepareEnvironment(data);
    QApplication app(argc, argv);
    const int largeSide = argc > 1 ? QByteArray(argv[1]).toInt() : 1600;
    const int tinySide = argc > 2 ? QByteArray(argv[2]).toInt() : 16;

    const QByteArray large = BenchSupport::photoJpeg(largeSide);
    const QByteArray tiny = BenchSupport::photoJpeg(tinySide);
    FakeService service;
    // Answers trickle in, each a little late, while the list scrolls.
    service.setFallback([&](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
        const bool isLarge = request.path.startsWith(QLatin1String("large"));
        const int n = request.path.section(QLatin1Char('/'), 1).section(QLatin1Char('.'), 0, 0).toInt();
        return FakeService::Answer::raw(isLarge ? large : tiny, "image/jpeg").after(20 + (n * 37) % 200);
    });

    // Untimed: first window, fonts, network and cache folders.
    run(service, QStringLiteral("warmup"));
    const int rounds = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 3;
    QList<double> tinyStalls, largeStalls;
    for (int i = 0; i < rounds; ++i) {
        tinyStalls << run(service, QStringLiteral("tiny%1").arg(i));
        largeStalls << run(service, QStringLiteral("large%1").arg(i));
    }
    // The median round: a loaded machine adds stalls of its own.
    std::sort(tinyStalls.begin(), tinyStalls.end());
    std::sort(largeStalls.begin(), largeStalls.end());
    const double tinyStall = tinyStalls.at(rounds / 2);
    const double largeStall = largeStalls.at(rounds / 2);
    std::printf("pictures: %d rows drawn at %dx%d, scrolling; median of %d rounds\n", kRows, kDrawn.width(),
                kDrawn.height(), rounds);
    std::printf("longest main-thread stall, %d px pictures: %.1f ms\n", tinySide, tinyStall);
    std::printf("longest main-thread stall, %d px pictures: %.1f ms\n", largeSide, largeStall);
    std::printf("ratio large/tiny: %.2f (goal: at most 2)\n", tinyStall > 0 ? largeStall / tinyStall : 0.0);
    return 0;
}
