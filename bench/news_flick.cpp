// News row benchmark: paint time per frame while a list of 10,000 news rows
// is flicked, against a bare QListView (the stock item delegate drawing
// each row's headline, rows as high as the news rows) under the same phone
// scroller, flicked by the same script. Rounds alternate between the two
// lists; each figure is the median round, in main-thread CPU time spent in
// the list's paint events, so a loaded machine shifts both alike.
// Then the news list is flicked again while every row's own thumbnail
// arrives from a local service: rows painted in a round with pictures
// arriving against without (an arriving picture repaints its row only).
//
// Usage: kvt-bench-newsflick [ROWS=10000] [ROUNDS=3] [FLICKS=6]
// QT_QPA_PLATFORM is honoured when set (offscreen otherwise).
#include "BenchSupport.h"
#include "FakeService.h"
#include "platform/PhoneScrolling.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"
#include "ui/KVTNewsDetialXibCell.h"
#include "ui/KVTNewsModel.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QPaintEvent>
#include <QScroller>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QStringListModel>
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


// A list that adds up the time its paint events take.
class TimedList : public QListView
{
public:
    qint64 paintNs = 0;
    int frames = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const qint64 start = threadCpuNs();
        QListView::paintEvent(event);
        paintNs += threadCpuNs() - start;
        ++frames;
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

// The bare list's rows: the headline, as high as a news row.
class TallRows : public QStringListModel
{
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::SizeHintRole)
            return QSize(0, KVTNewsDetialXibCell::kRowHeight);
        return QStringListModel::data(index, role);
    }
};

// Headlines and summaries of varied length, as the service sends them.
KVTNewsModel newsItem(int i, const QString &pictureUrl = QString())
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
    for (int part = 0; part < 2 + i % 5; ++part)
        news.resume += kPhrases[(i + part) % 5];
    news.newsType = QStringLiteral("平台公告");
    news.smaImageUrl = pictureUrl;
    return news;
}

struct Lists
{
    explicit Lists(int rows)
    {
        QVariantList newsRows;
        QStringList titles;
        for (int i = 0; i < rows; ++i) {
            const KVTNewsModel item = newsItem(i);
            newsRows << QVariant::fromValue(item);
            titles << item.title;
        }
        newsModel.setRows(newsRows);
        bareModel.setStringList(titles);

        news.setModel(&newsModel);
        newsRow = new CountedNewsRow(&news);
        bare.setModel(&bareModel);
        for (TimedList *list : {&news, &bare}) {
            list->setUniformItemSizes(true);
            list->resize(375, 667);
            PhoneScrolling::enable(list);
            list->show();
        }
    }
    // Gives every row its own picture at base (none when empty).
    void setPictures(int rows, const QString &base)
    {
        QVariantList newsRows;
        for (int i = 0; i < rows; ++i)
            newsRows << QVariant::fromValue(newsItem(i, base.isEmpty() ? QString() : base.arg(i)));
        newsModel.setRows(newsRows);
    }
    RowListModel newsModel;
    CountedNewsRow *newsRow = nullptr;
    // As high as the news rows: both paint as many rows a frame.
    TallRows bareModel;
    TimedList news;
    TimedList bare;
};

// Runs the event loop for ms, without spinning.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Flicks the list upwards `flicks` times through its scroller, each flick a
// quick drag let go, and waits for it to come to rest (3 s at most).
void flick(TimedList &list, int flicks)
{
    QScroller *scroller = QScroller::scroller(list.viewport());
    QElapsedTimer clock;
    clock.start();
    const qreal x = list.viewport()->width() / 2.0;
    for (int i = 0; i < flicks; ++i) {
        qreal y = 560;
        scroller->handleInput(QScroller::InputPress, QPointF(x, y), clock.elapsed());
        for (int step = 0; step < 6; ++step) {
            wait(8);
            y -= 70;
            scroller->handleInput(QScroller::InputMove, QPointF(x, y), clock.elapsed());
        }
        scroller->handleInput(QScroller::InputRelease, QPointF(x, y), clock.elapsed());
        QEventLoop loop;
        QObject::connect(scroller, &QScroller::stateChanged, &loop, [&](QScroller::State state) {
            if (state == QScroller::Inactive)
                loop.quit();
        });
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        if (scroller->state() != QScroller::Inactive)
            loop.exec();
    }
}

struct Round
{
    double usPerFrame = 0;
    int frames = 0;
    int endRow = 0;
    int rowPaints = 0;
};

Round run(TimedList &list, int flicks, CountedNewsRow *row = nullptr)
{
    list.verticalScrollBar()->setValue(0);
    wait(100);
    list.paintNs = 0;
    list.frames = 0;
    if (row)
        row->rowPaints = 0;
    flick(list, flicks);
    Round round;
    if (row)
        round.rowPaints = row->rowPaints;
    round.frames = list.frames;
    round.usPerFrame = list.frames ? list.paintNs / 1e3 / list.frames : 0;
    round.endRow = list.indexAt(QPoint(10, 10)).row();
    return round;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    BenchSupport::prepareEnvironment(data);
    QApplication app(argc, argv);
    const int rows = argc > 1 ? qMax(100, QByteArray(argv[1]).toInt()) : 10000;
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    const int flicks = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 6;

    Lists lists(rows);
    wait(300);
    // Untimed: fonts, glyph caches, the placeholder picture.
    run(lists.news, 2);
    run(lists.bare, 2);

    QList<double> news, bare;
    int newsFrames = 0, bareFrames = 0, newsEnd = 0, bareEnd = 0;
    for (int i = 0; i < rounds; ++i) {
        const Round n = run(lists.news, flicks);
        const Round b = run(lists.bare, flicks);
        news << n.usPerFrame;
        bare << b.usPerFrame;
        newsFrames += n.frames;
        bareFrames += b.frames;
        newsEnd = n.endRow;
        bareEnd = b.endRow;
    }
    // Pictures: the same flicks, rows without pictures against rows whose
    // pictures arrive (late, spread out) while the list moves; each round
    // has pictures of its own, so none is cached yet.
    FakeService service;
    const QByteArray picture = [] {
        QImage image(180, 120, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 60));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    service.setFallback([&](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
        const int n = request.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        return FakeService::Answer::raw(picture, "image/png").after(50 + (n * 37) % 400);
    });
    QList<double> plainRows, pictureRows, pictureUs;
    for (int i = 0; i < rounds; ++i) {
        lists.setPictures(rows, QString());
        plainRows << run(lists.news, flicks, lists.newsRow).rowPaints;
        lists.setPictures(rows, service.urlForPath(QStringLiteral("pic/%1/").arg(i)) + QStringLiteral("%1.png"));
        const Round withPictures = run(lists.news, flicks, lists.newsRow);
        pictureRows << withPictures.rowPaints;
        pictureUs << withPictures.usPerFrame;
    }

    const double newsUs = BenchSupport::median(news);
    const double bareUs = BenchSupport::median(bare);
    std::printf("news flick: %d rows, %d flicks a round, median of %d rounds (thread CPU time in paint events)\n",
                rows, flicks, rounds);
    std::printf("news rows:  %.1f us per frame (%d frames, last round reached row %d)\n", newsUs, newsFrames / rounds,
                newsEnd);
    std::printf("bare list:  %.1f us per frame (%d frames, last round reached row %d)\n", bareUs, bareFrames / rounds,
                bareEnd);
    std::printf("ratio news/bare: %.2f (goal: at most 2)\n", bareUs > 0 ? newsUs / bareUs : 0.0);
    const double plain = BenchSupport::median(plainRows);
    const double arriving = BenchSupport::median(pictureRows);
    std::printf("rows painted in a round: %.0f without pictures, %.0f while pictures arrive (ratio %.2f); "
                "%.1f us per frame while pictures arrive\n",
                plain, arriving, plain > 0 ? arriving / plain : 0.0, BenchSupport::median(pictureUs));
    return 0;
}
