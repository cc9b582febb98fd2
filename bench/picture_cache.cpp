// Picture cache benchmark.
// 1. The first picture read from disk after launch (the index is filled
//    then) with 100 and 10,000 copies, and with 10,000 over the budget.
//    With --drop-page-cache (as root) the system's page cache is dropped
//    before each launch and before the fill is timed, so these are cold
//    figures; otherwise they are warm (the files were just written) and the
//    output says so. Dropping it slows everything else on the machine, so
//    it is done only when asked.
// 2. The cost of storing one picture on disk (each store pushes one old copy
//    out) with 100 and with 10,000 copies kept, interleaved, and the ratio;
//    beside it what writing and syncing one such file costs alone, which is
//    most of a store.
// 3. A cold flick through a list of news-like rows, each with its own
//    picture: the time from a row's first paint to its picture's arrival
//    (median and 95th percentile).
//
// Usage: kvt-bench-picture-cache [--drop-page-cache] [ROWS=10000] [STEP_PX=400] [ROUNDS=5]
// QT_QPA_PLATFORM is honoured when set (offscreen otherwise).
#include "BenchSupport.h"
#include "FakeService.h"
#include "platform/PaintedRowDelegate.h"
#include "platform/PictureDiskCache.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kPictureBytes = 8 * 1024;
constexpr int kStoresTimed = 100;
constexpr int kRowHeight = 100;
const QSize kDrawn(80, 80);

// A folder of count copies written directly, as an earlier run left it.
void prepareFolder(const QString &folder, int count)
{
    QDir().mkpath(folder);
    const QByteArray bytes(kPictureBytes, 'p');
    const PictureDiskCache naming(folder, 0);
    for (int i = 0; i < count; ++i) {
        QFile file(naming.pathOf(QStringLiteral("old/%1").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::fprintf(stderr, "warning: cannot write %s\n", qPrintable(file.fileName()));
    }
}

// Drops the system's page cache after writing back what is pending, so that
// files are read from the disk again. Needs root; false when not allowed.
bool dropPageCache()
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool dropped = ::write(fd, "1", 1) == 1;
    ::close(fd);
    return dropped;
}

// Microseconds to write one picture-sized file and sync it to the disk, as
// a store does, without the cache around it.
double syncedWriteCost(const QString &folder)
{
    const QByteArray bytes(kPictureBytes, 'w');
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/synced-write"));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kStoresTimed; ++i) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fdatasync(fd) != 0)
            std::fprintf(stderr, "warning: cannot write %s\n", path.constData());
        if (fd >= 0)
            ::close(fd);
    }
    const double us = clock.nsecsElapsed() / 1e3 / kStoresTimed;
    ::unlink(path.constData());
    return us;
}

// Milliseconds from launch (a cache made over the folder) to the first
// picture read from it, the index filled on the way; settledMs: until the
// copies over the budget are deleted too (the launch worker's part).
double firstRead(const QString &folder, int count, qint64 budget, bool cold, double *settledMs = nullptr)
{
    if (cold)
        dropPageCache();
    QElapsedTimer clock;
    clock.start();
    PictureDiskCache cache(folder, budget);
    const QByteArray bytes = cache.read(QStringLiteral("old/%1").arg(count - 1), kPictureBytes);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (bytes.size() != kPictureBytes)
        std::fprintf(stderr, "warning: the first read found nothing in %s\n", qPrintable(folder));
    cache.removeLeftovers();
    if (settledMs)
        *settledMs = clock.nsecsElapsed() / 1e6;
    if (cache.totalBytes() > budget || QDir(folder).entryList(QDir::Files).size() != cache.count())
        std::fprintf(stderr, "warning: %s is not within its budget\n", qPrintable(folder));
    return ms;
}

// Microseconds per store into a full cache of count copies.
double storeCost(const QString &folder, int count, int round)
{
    PictureDiskCache cache(folder, qint64(count) * kPictureBytes);
    cache.count(); // the one-time fill is not what is measured
    const QByteArray bytes(kPictureBytes, 's');
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kStoresTimed; ++i)
        cache.store(QStringLiteral("new/%1/%2").arg(round).arg(i), bytes);
    const double us = clock.nsecsElapsed() / 1e3 / kStoresTimed;
    if (cache.count() != count)
        std::fprintf(stderr, "warning: %d copies kept, not %d\n", cache.count(), count);
    return us;
}

// A news-like row: picture on the left, title beside it. Notes when each
// row is first painted and when its picture arrives.
class NewsRow : public PaintedRowDelegate
{
public:
    NewsRow(QAbstractItemView *view, const QElapsedTimer &clock, int rows)
        : PaintedRowDelegate(view)
        , m_list(view)
        , m_clock(clock)
        , firstPaint(rows, -1)
        , arrived(rows, -1)
    {
    }

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override
    {
        const int row = index.row();
        auto *self = const_cast<NewsRow *>(this);
        if (firstPaint[row] < 0)
            self->firstPaint[row] = m_clock.nsecsElapsed();
        painter->fillRect(rect, Qt::white);
        const QRect picture(rect.left() + 10, rect.top() + 10, kDrawn.width(), kDrawn.height());
        QPointer<QAbstractItemView> list = m_list;
        const QPixmap pixmap = RemoteImageLoader::shared()->pixmapIfCached(
            index.data(RowListModel::RowRole).toString(), kDrawn, self, [self, row, list] {
                if (self->arrived[row] < 0)
                    self->arrived[row] = self->m_clock.nsecsElapsed();
                if (list)
                    list->viewport()->update();
            });
        if (!pixmap.isNull()) {
            if (arrived[row] < 0) // was already kept
                self->arrived[row] = m_clock.nsecsElapsed();
            painter->drawPixmap(picture, pixmap);
        } else {
            painter->fillRect(picture, QColor(230, 230, 230));
        }
        painter->drawText(rect.adjusted(100, 10, -10, -10), QStringLiteral("新闻 %1").arg(row));
    }
    int rowHeight(const QModelIndex &, int) const override { return kRowHeight; }

private:
    QAbstractItemView *m_list;
    const QElapsedTimer &m_clock;

public:
    std::vector<qint64> firstPaint;
    std::vector<qint64> arrived;
};

void flick(FakeService &service, int rows, int step)
{
    QVariantList data;
    for (int i = 0; i < rows; ++i)
        data << service.urlForPath(QStringLiteral("news/%1.jpg").arg(i));
    QListView list;
    list.resize(375, 667);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto *model = new RowListModel(&list);
    list.setModel(model);
    QElapsedTimer clock;
    clock.start();
    auto *delegate = new NewsRow(&list, clock, rows);
    list.show();
    model->setRows(data);

    // One flick from top to bottom, step pixels a frame.
    QEventLoop loop;
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frame, &QTimer::timeout, &list, [&] {
        QScrollBar *bar = list.verticalScrollBar();
        if (bar->value() >= bar->maximum()) {
            frame.stop();
            loop.quit();
            return;
        }
        bar->setValue(bar->value() + step);
    });
    frame.start(16);
    loop.exec();
    const double flickSeconds = clock.nsecsElapsed() / 1e9;

    // Then every picture asked for comes in, or a minute passes.
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 60000) {
        bool all = true;
        for (int i = 0; i < rows && all; ++i)
            all = delegate->firstPaint[i] < 0 || delegate->arrived[i] >= 0;
        if (all)
            break;
        QEventLoop wait;
        QTimer::singleShot(50, &wait, &QEventLoop::quit);
        wait.exec();
    }
    std::vector<double> waits;
    int painted = 0;
    for (int i = 0; i < rows; ++i) {
        if (delegate->firstPaint[i] < 0)
            continue;
        ++painted;
        if (delegate->arrived[i] >= 0)
            waits.push_back((delegate->arrived[i] - delegate->firstPaint[i]) / 1e6);
    }
    std::printf("cold flick: %d rows in %.1f s (%d px a frame), %d painted, %zu pictures arrived\n", rows,
                flickSeconds, step, painted, waits.size());
    std::printf("first paint to picture: median %.1f ms, 95th percentile %.1f ms\n", BenchSupport::median(waits),
                BenchSupport::percentile95(waits));
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    BenchSupport::prepareEnvironment(data);
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool dropAsked = args.removeAll(QStringLiteral("--drop-page-cache")) > 0;
    const int rows = args.size() > 0 ? qMax(10, args.at(0).toInt()) : 10000;
    const int step = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 400;
    const int rounds = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 5;

    // 1. The folders as an earlier run left them.
    const QString small = data.filePath(QStringLiteral("small/images"));
    const QString large = data.filePath(QStringLiteral("large/images"));
    const QString over = data.filePath(QStringLiteral("over/images"));
    prepareFolder(small, 100);
    prepareFolder(large, 10000);
    // On disk like copies stored long ago: read from the disk only when the
    // page cache is dropped; sync() alone drops nothing.
    const bool cold = dropAsked && dropPageCache();
    if (dropAsked && !cold) {
        std::fprintf(stderr, "error: cannot drop the page cache (needs root)\n");
        return 1;
    }
    std::printf(cold ? "page cache dropped before each fill and first read: cold figures\n"
                     : "page cache left alone (--drop-page-cache, as root, drops it): fill and first-read "
                       "figures are warm\n");
    {
        QElapsedTimer fill;
        fill.start();
        PictureDiskCache first(large, qint64(10000) * kPictureBytes);
        first.count();
        std::printf("index filled from a folder of 10000 copies once: %.1f ms\n", fill.nsecsElapsed() / 1e6);
    }
    // The first read after launch, before the stores below change the
    // folders: it waits for the index, and over the budget for the copies
    // the fill pushes out.
    std::vector<double> smallFirst, largeFirst, overFirst, overSettled;
    for (int r = 0; r < rounds; ++r) {
        smallFirst.push_back(firstRead(small, 100, qint64(100) * kPictureBytes, cold));
        largeFirst.push_back(firstRead(large, 10000, qint64(10000) * kPictureBytes, cold));
        QDir(over).removeRecursively();
        prepareFolder(over, 10000);
        double settled = 0;
        overFirst.push_back(firstRead(over, 10000, qint64(9000) * kPictureBytes, cold, &settled));
        overSettled.push_back(settled);
    }
    const auto range = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return std::make_pair(values.front(), values.back());
    };
    std::printf("first picture read from disk after launch (%s), median [min-max] of %d:\n",
                cold ? "cold" : "warm", rounds);
    const std::vector<std::pair<const char *, std::vector<double> *>> firsts{
        {"100 copies", &smallFirst},
        {"10000 copies", &largeFirst},
        {"10000 copies, 1000 over the budget", &overFirst},
        {"  and until those 1000 are deleted (after the read)", &overSettled}};
    for (const auto &[label, values] : firsts) {
        const auto [low, high] = range(*values);
        std::printf("  %s: %.1f ms [%.1f-%.1f]\n", label, BenchSupport::median(*values), low, high);
    }

    // 2. Store cost against the number of copies kept.
    std::vector<double> smallCosts, largeCosts, syncCosts;
    for (int r = 0; r < rounds; ++r) {
        smallCosts.push_back(storeCost(small, 100, r));
        largeCosts.push_back(storeCost(large, 10000, r));
        syncCosts.push_back(syncedWriteCost(small));
    }
    const double smallCost = BenchSupport::median(smallCosts);
    const double largeCost = BenchSupport::median(largeCosts);
    std::printf("store one picture (one old copy out), median of %d rounds of %d:\n", rounds, kStoresTimed);
    std::printf("  100 copies kept: %.1f us\n", smallCost);
    std::printf("  10000 copies kept: %.1f us\n", largeCost);
    std::printf("  ratio 10000/100: %.2f (goal: about 1)\n", smallCost > 0 ? largeCost / smallCost : 0.0);
    std::printf("  of which one fdatasync'd write of the same bytes alone: %.1f us\n",
                BenchSupport::median(syncCosts));

    // 3. The cold flick, against the app's own loader and cache folder.
    const QByteArray picture = BenchSupport::photoJpeg(160);
    FakeService service;
    service.setRecordLimit(0);
    service.setFallback([&](const FakeService::Request &) -> std::optional<FakeService::Answer> {
        return FakeService::Answer::raw(picture, "image/jpeg");
    });
    flick(service, rows, step);
    return 0;
}
