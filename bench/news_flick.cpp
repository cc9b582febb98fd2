// News row benchmark: the news rows against a bare list, both in the table
// view the news screen uses, set up as the screen sets it up, with as many
// rows of the same headlines (the bare rows drawn by the stock delegate),
// under the same phone scroller. Every news row carries its own picture
// address on a local service, which answers it late (50 to 450 ms), fresh
// addresses each round, so no picture is cached. Cases:
//   finger flicks: FLICKS quick drags let go, from the top, each waited out
//     and the next started from rest, so both lists scroll the same rows;
//   fling: the whole list, top to bottom, at SPEED_PX a frame (every row is
//     painted new, as in a long fling; 475 px a frame is a fast one);
//   pictures arriving: the finger flicks again, news rows without picture
//     addresses against news rows whose pictures arrive while they show.
// Rounds alternate between subject and reference; figures are medians of
// the rounds, ratios medians of each round's own ratio. Time is main-thread
// CPU time spent in the lists' paint events, so a loaded machine shifts both
// sides alike.
//
// Usage: kvt-bench-newsflick [ROWS=10000] [ROUNDS=3] [FLICKS=6] [SPEED_PX=475]
// QT_QPA_PLATFORM is honoured when set (offscreen otherwise).
#include "BenchSupport.h"
#include "FakeService.h"
#include "platform/AppFont.h"
#include "platform/PhoneScrolling.h"
#include "platform/RowListModel.h"
#include "ui/KVTNewsDetialXibCell.h"
#include "ui/KVTNewsModel.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QScroller>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A table that adds up the time its paint events take.
class TimedTable : public QTableView
{
public:
    qint64 paintNs = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const qint64 start = threadCpuNs();
        QTableView::paintEvent(event);
        paintNs += threadCpuNs() - start;
        ++paints;
    }
};

// The news row, counting the rows it paints.
class CountedNewsRow : public KVTNewsDetialXibCell
{
public:
    using KVTNewsDetialXibCell::KVTNewsDetialXibCell;
    mutable int rowPaints = 0;

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override
    {
        ++rowPaints;
        KVTNewsDetialXibCell::paintRow(painter, rect, index);
    }
};

// As the news screen sets up its table.
void setUpAsNewsScreen(QTableView &table)
{
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    table.horizontalHeader()->setStretchLastSection(true);
    table.setShowGrid(false);
    table.setFrameShape(QFrame::NoFrame);
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.setFocusPolicy(Qt::NoFocus);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(KVTNewsDetialXibCell::kRowHeight);
    table.resize(375, 667);
    PhoneScrolling::enable(&table);
}

// Headlines and summaries of varied length, each row's its own, as the
// service sends them.
KVTNewsModel newsItem(int i, const QString &pictureUrl)
{
    static const QString kPhrases[] = {
        QStringLiteral("本期上架的商品覆盖家居、数码与出行，"),
        QStringLiteral("兑换所需积分较上期下调，"),
        QStringLiteral("会员可在活动期间享受额外折扣，"),
        QStringLiteral("详情请查看活动页面。"),
        QStringLiteral("Points mall update: new items every week, "),
    };
    KVTNewsModel news;
    news.Id = QString::number(i);
    news.title = QStringLiteral("积分商城新品上架第%1期：家居数码出行好物").arg(i);
    news.resume = QStringLiteral("第%1期：").arg(i);
    for (int part = 0; part < 2 + i % 5; ++part)
        news.resume += kPhrases[(i + part) % 5];
    news.newsType = QStringLiteral("平台公告");
    news.smaImageUrl = pictureUrl;
    return news;
}

struct Lists
{
    explicit Lists(int rows)
        : rows(rows)
    {
        QStringList titles;
        for (int i = 0; i < rows; ++i)
            titles << newsItem(i, QString()).title;
        bareModel.setStringList(titles);

        news.setModel(&newsModel);
        newsRow = new CountedNewsRow(&news);
        bare.setModel(&bareModel);
        for (TimedTable *table : {&news, &bare}) {
            setUpAsNewsScreen(*table);
            table->show();
        }
    }
    // Gives every news row its own picture address (pattern takes the row),
    // or none when pattern is empty.
    void setPictures(const QString &pattern)
    {
        QVariantList newsRows;
        newsRows.reserve(rows);
        for (int i = 0; i < rows; ++i)
            newsRows << QVariant::fromValue(newsItem(i, pattern.isEmpty() ? QString() : pattern.arg(i)));
        newsModel.setRows(newsRows);
    }
    int rows;
    RowListModel newsModel;
    CountedNewsRow *newsRow = nullptr;
    QStringListModel bareModel;
    TimedTable news;
    TimedTable bare;
};

// Runs the event loop for ms, without spinning.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Round
{
    double usPerFrame = 0; // mean over the round's frames
    double p50Us = 0;      // median frame (fling only)
    int frames = 0;
    int lastRow = 0; // the last row in sight when the round ended
    int rowPaints = 0;
};

// Each round starts at the top, at rest.
void startRound(TimedTable &table, CountedNewsRow *row)
{
    QScroller::scroller(table.viewport())->stop();
    table.verticalScrollBar()->setValue(0);
    wait(100);
    table.paintNs = 0;
    table.paints = 0;
    if (row)
        row->rowPaints = 0;
}

Round endRound(TimedTable &table, CountedNewsRow *row)
{
    Round round;
    round.frames = table.paints;
    round.usPerFrame = table.paints ? table.paintNs / 1e3 / table.paints : 0;
    round.lastRow = table.rowAt(table.viewport()->height() - 1);
    round.rowPaints = row ? row->rowPaints : 0;
    return round;
}

// Flicks the table upwards `flicks` times through its scroller, each flick a
// quick drag let go, and waits for it to come to rest. The drag's moves are
// stamped 8 ms apart whatever the paints in between cost, so every flick
// leaves the finger at the same speed and both lists scroll the same way.
Round flickRound(TimedTable &table, int flicks, CountedNewsRow *row = nullptr)
{
    startRound(table, row);
    QScroller *scroller = QScroller::scroller(table.viewport());
    static qint64 stamp = 0;
    const qreal x = table.viewport()->width() / 2.0;
    for (int i = 0; i < flicks; ++i) {
        qreal y = 560;
        scroller->handleInput(QScroller::InputPress, QPointF(x, y), stamp);
        for (int step = 0; step < 6; ++step) {
            wait(8);
            y -= 70;
            stamp += 8;
            scroller->handleInput(QScroller::InputMove, QPointF(x, y), stamp);
        }
        scroller->handleInput(QScroller::InputRelease, QPointF(x, y), stamp);
        QEventLoop loop;
        QObject::connect(scroller, &QScroller::stateChanged, &loop, [&](QScroller::State state) {
            if (state == QScroller::Inactive)
                loop.quit();
        });
        // A flick takes about 4 s to come to rest.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (scroller->state() != QScroller::Inactive)
            loop.exec();
        // The next flick starts from rest: a flick into a moving list would
        // be sped up by the scroller.
        scroller->stop();
        // Far apart in time from the last one, for the same reason.
        stamp += 10000;
    }
    return endRound(table, row);
}

// Moves the table from top to bottom by speed px a frame; each frame is
// painted (only what the move uncovered) before the next.
Round flingRound(TimedTable &table, int speed, CountedNewsRow *row = nullptr)
{
    startRound(table, row);
    QScrollBar *bar = table.verticalScrollBar();
    QList<double> frames;
    for (int at = speed; at < bar->maximum() + speed; at += speed) {
        const qint64 before = table.paintNs;
        bar->setValue(qMin(at, bar->maximum()));
        QCoreApplication::processEvents();
        frames << (table.paintNs - before) / 1e3;
    }
    Round round = endRound(table, row);
    round.frames = int(frames.size());
    round.usPerFrame = frames.isEmpty() ? 0 : table.paintNs / 1e3 / frames.size();
    round.p50Us = BenchSupport::median(frames);
    return round;
}

struct Case
{
    const char *name;
    const char *subject;
    const char *reference;
    // One round of the subject and one of the reference, alternately.
    std::function<Round(Lists &, int round)> subjectRound;
    std::function<Round(Lists &, int round)> referenceRound;
    bool byMedianFrame = false;
    bool countsRows = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    BenchSupport::prepareEnvironment(data);
    QApplication app(argc, argv);
    // The app's typeface, as the app sets it before any text is drawn.
    AppFont::install();
    const int rows = argc > 1 ? qMax(100, QByteArray(argv[1]).toInt()) : 10000;
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    const int flicks = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 6;
    const int speed = argc > 4 ? qMax(10, QByteArray(argv[4]).toInt()) : 475;

    // Pictures come late (spread out) from a local service.
    FakeService service;
    const QByteArray picture = FakeService::Answer::png(QColor(200, 120, 60), QSize(180, 120)).body;
    service.setFallback([&](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
        const int n = request.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        return FakeService::Answer::raw(picture, "image/png").after(50 + (n * 37) % 400);
    });
    int serial = 0;
    // Addresses never asked for before, so no picture is cached yet.
    auto freshPictures = [&](Lists &lists) {
        lists.setPictures(service.urlForPath(QStringLiteral("pic/%1/").arg(serial++)) + QStringLiteral("%1.png"));
    };

    Lists lists(rows);
    freshPictures(lists);
    wait(300);
    // Untimed: fonts, glyph caches, the placeholder picture.
    flickRound(lists.news, 2);
    flickRound(lists.bare, 2);

    const Case cases[] = {
        {"finger flicks", "news rows", "bare rows",
         [&](Lists &l, int) {
             freshPictures(l);
             return flickRound(l.news, flicks, l.newsRow);
         },
         [&](Lists &l, int) { return flickRound(l.bare, flicks); }},
        {"fling", "news rows", "bare rows",
         [&](Lists &l, int) {
             freshPictures(l);
             return flingRound(l.news, speed, l.newsRow);
         },
         [&](Lists &l, int) { return flingRound(l.bare, speed); }, true},
        {"pictures arriving", "arriving", "no pictures",
         [&](Lists &l, int) {
             freshPictures(l);
             return flickRound(l.news, flicks, l.newsRow);
         },
         [&](Lists &l, int) {
             l.setPictures(QString());
             return flickRound(l.news, flicks, l.newsRow);
         },
         false, true},
    };

    std::printf("news rows against bare rows: %d rows in the news screen's table view, median of %d rounds, "
                "main-thread CPU time in paint events\n",
                rows, rounds);
    std::printf("finger flicks: %d from the top; fling: the whole list at %d px a frame\n", flicks, speed);
    std::printf("%-18s %-12s %10s %10s %8s %9s %10s\n", "case", "side", "us/frame", "p50 us", "frames", "last row",
                "rows drawn");
    for (const Case &c : cases) {
        QList<Round> subject, reference;
        QList<double> ratios, medianRatios, rowRatios;
        for (int i = 0; i < rounds; ++i) {
            // Alternate which one goes first so neither always gets the warmer caches.
            Round s, r;
            if (i % 2) {
                r = c.referenceRound(lists, i);
                s = c.subjectRound(lists, i);
            } else {
                s = c.subjectRound(lists, i);
                r = c.referenceRound(lists, i);
            }
            subject << s;
            reference << r;
            ratios << (r.usPerFrame > 0 ? s.usPerFrame / r.usPerFrame : 0);
            medianRatios << (r.p50Us > 0 ? s.p50Us / r.p50Us : 0);
            rowRatios << (r.rowPaints > 0 ? double(s.rowPaints) / r.rowPaints : 0);
        }
        auto show = [&](const char *side, const QList<Round> &list) {
            QList<double> us, p50, frames, rowsDrawn;
            for (const Round &r : list) {
                us << r.usPerFrame;
                p50 << r.p50Us;
                frames << r.frames;
                rowsDrawn << r.rowPaints;
            }
            std::printf("%-18s %-12s %10.1f %10.1f %8.0f %9d %10.0f\n", c.name, side, BenchSupport::median(us),
                        BenchSupport::median(p50), BenchSupport::median(frames), list.last().lastRow,
                        BenchSupport::median(rowsDrawn));
        };
        show(c.subject, subject);
        show(c.reference, reference);
        std::printf("%-18s ratio %s/%s: %.2f a frame", c.name, c.subject, c.reference, BenchSupport::median(ratios));
        if (c.byMedianFrame)
            std::printf(", %.2f by the median frame", BenchSupport::median(medianRatios));
        if (c.countsRows)
            std::printf(", %.2f in rows drawn", BenchSupport::median(rowRatios));
        else
            std::printf(" (goal: at most 2)");
        std::printf("\n");
    }

    // News rows are fitted and shaped as they arrive, outside the paint
    // events timed above: what that costs, for the whole list and for a
    // page of the screen's size appended to it.
    qint64 start = threadCpuNs();
    freshPictures(lists);
    const double allMs = (threadCpuNs() - start) / 1e6;
    QVariantList page;
    for (int i = 0; i < 30; ++i)
        page << QVariant::fromValue(newsItem(rows + i, QString()));
    start = threadCpuNs();
    lists.newsModel.appendRows(page);
    const double pageMs = (threadCpuNs() - start) / 1e6;
    std::printf("rows arriving (main-thread CPU time, not in the paint times above): %d rows in %.1f ms, "
                "%.1f us a row; a page of 30 appended in %.2f ms\n",
                rows, allMs, allMs * 1e3 / qMax(1, rows), pageMs);
    return 0;
}
