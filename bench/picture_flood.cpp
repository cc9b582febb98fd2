// Picture flood benchmark, several floods in one run.
// 1. Pixel bombs: PICTURES small PNGs (about 40 KB each) that each name
//    3000x3000 pixels, from HOSTS hosts, on a carousel's pages, in a
//    scrolling painted list and asked for by handlers at a banner's size:
//    the peak resident memory of the process while they arrive.
// 2. Trickles: PICTURES 16 MiB pictures that send all but their last bytes
//    at once and the rest a byte at a time, on a turning carousel's pages;
//    beside them the pictures on screen (a row of labels) are asked for, and
//    3 s later those of another tab: the longest wait of an on-screen
//    picture from its ask to its arrival.
// 3. Costly pictures, COSTLY of each kind spread over the same carousel,
//    list and banners, with the on-screen pictures asked beside them (and
//    1 s later another tab's): GIFs of one pixel on a 5600x5600 logical
//    screen, SVG drawings of 240,000 shapes (about 14 MB), and progressive
//    JPEGs of 4096x4096 with 20,000 scans (about 760 KB). For each, the
//    peak resident memory and the longest wait of an on-screen picture.
// 4. GIF code bombs in the home carousel: 4 of 1 MiB and 2 of 8 MiB, each
//    a 16x16 frame whose codes make about 4,000 pixels apiece, with 6
//    on-screen pictures asked 0.5 s later: their longest wait and the
//    processor time the process used in the first 12 s. Beside it, what
//    walking a GIF's codes costs, in ms a MiB, for an ordinary GIF of noise
//    (walked whole) and for the bombs (walked until refused).
// 5. Progressive JPEGs in the home carousel, 12 of each kind beside 6
//    on-screen pictures: CMYK 4:4:4 of 4096x4096 (each keeps 128 MiB of
//    coefficients while it decodes), and 4:2:0 photos of 4000x3000 as an
//    encoder writes them. The peak resident memory, and how many show.
//
// Usage: kvt-bench-picture-flood [PICTURES=240] [HOSTS=60] [COSTLY=60] [FLOODS=all]
// FLOODS names the floods to run, comma-separated: bombs, trickles, costly,
// gifbombs, progressive.
// QT_QPA_PLATFORM is honoured when set (offscreen otherwise).
#include "BenchSupport.h"
#include "CostlyPictures.h"
#include "FakeService.h"
#include "GifBuilder.h"
#include "GuiFixture.h"
#include "PictureRow.h"
#include "ResidentMemory.h"
#include "platform/PictureCarousel.h"
#include "platform/PictureHeader.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {
constexpr int kOnScreen = 6;

QByteArray pixelBombPng()
{
    QImage image(3000, 3000, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QPainter p(&image);
    p.setPen(Qt::white);
    p.drawLine(0, 0, 2999, 2999);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

// Addresses spread over hosts, path prefix folder.
QStringList addresses(const std::vector<std::unique_ptr<FakeService>> &hosts, const QString &folder, int count)
{
    QStringList urls;
    for (int i = 0; i < count; ++i)
        urls << hosts[size_t(i) % hosts.size()]->urlForPath(QStringLiteral("%1/%2.png").arg(folder).arg(i));
    return urls;
}

// A phone-sized page: a carousel, a row of on-screen pictures and, when
// asked, a painted list scrolling up and down; samples its peak resident
// memory while it lives.
struct FloodPage
{
    QWidget home;
    PictureCarousel *carousel = new PictureCarousel;
    QHBoxLayout *services = new QHBoxLayout;
    QListView *list = nullptr;
    RowListModel *model = nullptr;
    qint64 peak = residentBytes();
    QTimer sample;
    QTimer scroll;
    int step = 40;

    FloodPage(bool withList, int turnMs)
    {
        home.resize(375, 667);
        auto *layout = new QVBoxLayout(&home);
        carousel->setFixedHeight(145);
        if (turnMs > 0)
            carousel->setAutoScrollInterval(turnMs);
        layout->addWidget(carousel);
        layout->addLayout(services);
        if (withList) {
            list = new QListView;
            layout->addWidget(list);
            model = new RowListModel(list);
            list->setModel(model);
            new PictureRow(list);
            QObject::connect(&scroll, &QTimer::timeout, list, [this] {
                QScrollBar *bar = list->verticalScrollBar();
                if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
                    step = -step;
                bar->setValue(bar->value() + step);
            });
            scroll.start(16);
        } else {
            layout->addStretch();
        }
        home.show();
        QObject::connect(&sample, &QTimer::timeout, &home, [this] { peak = qMax(peak, residentBytes()); });
        sample.start(5);
    }
};

// On-screen pictures asked for, and when each arrived.
struct OnScreenAsks
{
    QElapsedTimer clock;
    std::vector<qint64> askedAt;
    std::vector<qint64> arrivedAt;

    OnScreenAsks() { clock.start(); }

    // Asks for kOnScreen pictures under folder, each for a label in row.
    void ask(const std::vector<std::unique_ptr<FakeService>> &hosts, const QString &folder, QHBoxLayout *row)
    {
        for (const QString &url : addresses(hosts, folder, kOnScreen)) {
            auto *label = new QLabel;
            label->setFixedSize(56, 56);
            row->addWidget(label);
            const size_t n = askedAt.size();
            askedAt.push_back(clock.elapsed());
            arrivedAt.push_back(-1);
            RemoteImageLoader::shared()->load(url, label->size(), label, [this, n](const QPixmap &p) {
                if (!p.isNull() && arrivedAt[n] < 0)
                    arrivedAt[n] = clock.elapsed();
            });
        }
    }

    bool allShown() const
    {
        return std::all_of(arrivedAt.begin(), arrivedAt.end(), [](qint64 t) { return t >= 0; });
    }

    // The longest wait in ms, a picture still missing counting until now;
    // how many arrived in *shown.
    double longestWait(int *shown) const
    {
        double longest = 0;
        *shown = 0;
        for (size_t i = 0; i < askedAt.size(); ++i) {
            const qint64 end = arrivedAt[i] >= 0 ? arrivedAt[i] : clock.elapsed();
            *shown += arrivedAt[i] >= 0;
            longest = qMax(longest, double(end - askedAt[i]));
        }
        return longest;
    }
};

// Peak resident bytes while the pixel bombs arrive; answered pictures in *answered.
qint64 pixelBombFlood(const std::vector<std::unique_ptr<FakeService>> &hosts, int pictures, int *answered)
{
    FloodPage page(true, 200);
    page.carousel->setImageUrls(addresses(hosts, QStringLiteral("bomb/carousel"), pictures));
    QVariantList rows;
    for (const QString &url : addresses(hosts, QStringLiteral("bomb/row"), pictures))
        rows << url;
    page.model->setRows(rows);
    *answered = 0;
    for (const QString &url : addresses(hosts, QStringLiteral("bomb/banner"), pictures))
        RemoteImageLoader::shared()->load(url, QSize(375, 145), &page.home,
                                          [answered](const QPixmap &) { ++*answered; });
    GuiFixture::waitForInEventLoop([&] { return *answered == pictures; }, 120000);
    // The carousel turns and the list scrolls a little longer.
    GuiFixture::waitForInEventLoop([] { return false; }, 2000);
    return page.peak;
}

// The longest wait, in ms, of on-screen pictures asked for beside trickles.
double trickleFlood(const std::vector<std::unique_ptr<FakeService>> &hosts, int pictures, int *arrived, int *asked)
{
    FloodPage page(false, 0);
    page.carousel->setImageUrls(addresses(hosts, QStringLiteral("trickle/carousel"), pictures));

    OnScreenAsks onScreen;
    // The member-service pictures beside the carousel, then another tab's.
    onScreen.ask(hosts, QStringLiteral("good/services"), page.services);
    GuiFixture::waitForInEventLoop([] { return false; }, 3000);
    onScreen.ask(hosts, QStringLiteral("good/mall"), page.services);
    GuiFixture::waitForInEventLoop([&] { return onScreen.allShown(); }, 60000);
    *asked = int(onScreen.askedAt.size());
    return onScreen.longestWait(arrived);
}

struct CostlyFigures
{
    qint64 peak = 0;
    double longestWait = 0;
    int answered = 0;
    int shown = 0;
    int onScreen = 0;
};

// Costly pictures of one kind (addresses under folder) on a carousel, in a
// scrolling list and asked for at a banner's size, with the on-screen
// pictures asked beside them and another tab's 1 s later.
CostlyFigures costlyFlood(const std::vector<std::unique_ptr<FakeService>> &hosts, const QString &folder, int count)
{
    FloodPage page(true, 200);
    CostlyFigures figures;

    // One in three on each of the carousel, the list and the banners.
    const QStringList urls = addresses(hosts, folder, count);
    QStringList pages;
    QVariantList rows;
    QStringList banners;
    for (int i = 0; i < urls.size(); ++i) {
        if (i % 3 == 0)
            pages << urls.at(i);
        else if (i % 3 == 1)
            rows << urls.at(i);
        else
            banners << urls.at(i);
    }
    page.carousel->setImageUrls(pages);
    page.model->setRows(rows);
    for (const QString &url : std::as_const(banners)) {
        RemoteImageLoader::shared()->load(url, QSize(375, 145), &page.home,
                                          [&figures](const QPixmap &) { ++figures.answered; });
    }

    OnScreenAsks onScreen;
    onScreen.ask(hosts, QStringLiteral("good/") + folder + QStringLiteral("/services"), page.services);
    GuiFixture::waitForInEventLoop([] { return false; }, 1000);
    onScreen.ask(hosts, QStringLiteral("good/") + folder + QStringLiteral("/mall"), page.services);
    GuiFixture::waitForInEventLoop([&] { return onScreen.allShown() && figures.answered == banners.size(); }, 120000);
    // The carousel turns and the list scrolls a little longer.
    GuiFixture::waitForInEventLoop([] { return false; }, 2000);
    figures.onScreen = int(onScreen.askedAt.size());
    figures.longestWait = onScreen.longestWait(&figures.shown);
    figures.peak = page.peak;
    return figures;
}

// Processor time the process has used, user and system, in seconds.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct CarouselFigures
{
    qint64 peak = 0;
    double longestWait = 0;
    int shown = 0;
    int onScreen = 0;
    int pagesShown = 0;
    int pagesAnswered = 0;
    double processor = 0;
    double seconds = 0;
};

// Pictures (addresses urls) on the home carousel turning every turnMs,
// each also asked for at the carousel's size to see whether it shows, and
// the on-screen pictures asked 0.5 s later. Runs windowMs, or when 0 until
// every picture has been answered and 1 s more.
CarouselFigures carouselFlood(const std::vector<std::unique_ptr<FakeService>> &hosts, const QStringList &urls,
                              const QString &goodFolder, int turnMs, int windowMs)
{
    CarouselFigures figures;
    const double processorBefore = processorSeconds();
    QElapsedTimer clock;
    clock.start();
    FloodPage page(false, turnMs);
    page.carousel->setImageUrls(urls);
    for (const QString &url : urls) {
        RemoteImageLoader::shared()->load(
            url, page.carousel->size(), &page.home,
            [&figures](const QPixmap &p) {
                ++figures.pagesAnswered;
                figures.pagesShown += !p.isNull();
            },
            PictureFit::Art);
    }
    GuiFixture::waitForInEventLoop([] { return false; }, 500);
    OnScreenAsks onScreen;
    onScreen.ask(hosts, goodFolder, page.services);
    if (windowMs > 0) {
        GuiFixture::waitForInEventLoop([&] { return clock.elapsed() >= windowMs; }, windowMs + 1000);
    } else {
        GuiFixture::waitForInEventLoop(
            [&] { return onScreen.allShown() && figures.pagesAnswered == int(urls.size()); }, 180000);
        GuiFixture::waitForInEventLoop([] { return false; }, 1000);
    }
    figures.processor = processorSeconds() - processorBefore;
    figures.seconds = clock.elapsed() / 1000.0;
    figures.onScreen = int(onScreen.askedAt.size());
    figures.longestWait = onScreen.longestWait(&figures.shown);
    figures.peak = page.peak;
    return figures;
}

// Milliseconds a MiB that walking gif's codes takes, the best of rounds.
double walkMsPerMiB(const QByteArray &gif, int rounds)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const volatile bool overrun = PictureHeader::gifFrames(gif).overrun;
        Q_UNUSED(overrun);
        best = qMin(best, timer.nsecsElapsed() / 1e6);
    }
    return best / (gif.size() / 1048576.0);
}

QByteArray noiseGif(QSize size)
{
    QByteArray indices(qsizetype(size.width()) * size.height(), Qt::Uninitialized);
    quint32 state = 2463534242u;
    for (char &c : indices) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = char(state & 0xFF);
    }
    GifBuilder gif(size, 8);
    gif.encodedFrame(QRect(QPoint(), size), indices, 8);
    return gif.finish();
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    BenchSupport::prepareEnvironment(data);
    QApplication app(argc, argv);
    const int pictures = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 240;
    const int hostCount = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 60;
    const int costly = argc > 3 ? qMax(3, QByteArray(argv[3]).toInt()) : 60;
    const QList<QByteArray> floods = (argc > 4 ? QByteArray(argv[4]) : QByteArray("all")).split(',');
    auto runs = [&floods](const char *name) { return floods.contains("all") || floods.contains(name); };

    const QByteArray bomb = pixelBombPng();
    const QByteArray good = FakeService::Answer::png(QColor(Qt::darkGreen), QSize(120, 120)).body;
    const QByteArray gif = CostlyPictures::gifOnScreen(QSize(5600, 5600));
    const QByteArray svg = CostlyPictures::svgShapes(240000);
    const QByteArray scans = CostlyPictures::jpegOfScans(20000, 4096);
    const QByteArray gifBombSmall = CostlyPictures::gifBomb(QSize(16, 16), 1024 * 1024);
    const QByteArray gifBombLarge = CostlyPictures::gifBomb(QSize(16, 16), 8 * 1024 * 1024);
    const QByteArray cmykJpeg = CostlyPictures::flatJpeg(QSize(4096, 4096), {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
                                                         CostlyPictures::JpegCoding::Progressive);
    const QByteArray photoJpeg = CostlyPictures::progressiveJpeg(QSize(4000, 3000));
    std::vector<std::unique_ptr<FakeService>> hosts;
    for (int h = 0; h < hostCount; ++h) {
        hosts.push_back(std::make_unique<FakeService>());
        hosts.back()->setRecordLimit(0);
        hosts.back()->setFallback([&](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path.startsWith(QLatin1String("bomb/")))
                return FakeService::Answer::raw(bomb, "image/png");
            if (request.path.startsWith(QLatin1String("good/")))
                return FakeService::Answer::raw(good, "image/png");
            if (request.path.startsWith(QLatin1String("gif/")))
                return FakeService::Answer::raw(gif, "image/gif");
            if (request.path.startsWith(QLatin1String("svg/")))
                return FakeService::Answer::raw(svg, "image/svg+xml");
            if (request.path.startsWith(QLatin1String("scans/")))
                return FakeService::Answer::raw(scans, "image/jpeg");
            if (request.path.startsWith(QLatin1String("gifbomb/small")))
                return FakeService::Answer::raw(gifBombSmall, "image/gif");
            if (request.path.startsWith(QLatin1String("gifbomb/large")))
                return FakeService::Answer::raw(gifBombLarge, "image/gif");
            if (request.path.startsWith(QLatin1String("cmyk/")))
                return FakeService::Answer::raw(cmykJpeg, "image/jpeg");
            if (request.path.startsWith(QLatin1String("photo/")))
                return FakeService::Answer::raw(photoJpeg, "image/jpeg");
            return FakeService::Answer::streamed(16LL * 1024 * 1024, "image/png", true).slowTail(64, 100);
        });
    }

    if (runs("bombs")) {
        const qint64 before = residentBytes();
        int answered = 0;
        const qint64 peak = pixelBombFlood(hosts, pictures, &answered);
        std::printf("pixel bombs: %d pictures of %lld KB naming 3000x3000 from %d hosts (carousel, list, banners)\n",
                    pictures, qlonglong(bomb.size() / 1024), hostCount);
        std::printf("resident before: %.0f MB, peak during the flood: %.0f MB (goal: under 300 MB), %d of %d "
                    "answered\n",
                    before / 1e6, peak / 1e6, answered, pictures);
    }

    if (runs("trickles")) {
        RemoteImageLoader::shared()->clearMemoryCache();
        int arrived = 0, asked = 0;
        const double wait = trickleFlood(hosts, pictures, &arrived, &asked);
        std::printf("trickles: %d carousel pages of 16 MiB trickling, %d on-screen pictures beside them\n", pictures,
                    asked);
        std::printf("longest wait of an on-screen picture beside them: %.2f s (goal: at most 2 s), %d of %d shown\n",
                    wait / 1000, arrived, asked);
    }

    const struct
    {
        const char *folder;
        QString what;
    } kinds[] = {
        {"gif", QStringLiteral("GIFs of %1 bytes, one pixel on a 5600x5600 screen").arg(gif.size())},
        {"svg", QStringLiteral("SVG drawings of %1 MB, 240,000 shapes").arg(svg.size() / 1e6, 0, 'f', 1)},
        {"scans", QStringLiteral("progressive JPEGs of %1 KB, 4096x4096 in 20,000 scans").arg(scans.size() / 1024)},
    };
    for (const auto &kind : kinds) {
        if (!runs("costly"))
            break;
        RemoteImageLoader::shared()->clearMemoryCache();
        const qint64 start = residentBytes();
        const CostlyFigures f = costlyFlood(hosts, QString::fromLatin1(kind.folder), costly);
        std::printf("%s: %d %s (carousel, list, banners)\n", kind.folder, costly, qPrintable(kind.what));
        std::printf("  resident before: %.0f MB, peak: %.0f MB (goal: under 300 MB); longest on-screen wait: %.2f s "
                    "(goal: at most 2 s), %d of %d shown\n",
                    start / 1e6, f.peak / 1e6, f.longestWait / 1000, f.shown, f.onScreen);
    }

    if (runs("progressive")) {
        const struct
        {
            const char *folder;
            QString what;
        } jpegs[] = {
            {"cmyk", QStringLiteral("progressive CMYK 4:4:4 JPEGs of 4096x4096 (%1 KB)").arg(cmykJpeg.size() / 1024)},
            {"photo", QStringLiteral("progressive 4:2:0 photos of 4000x3000 (%1 KB)").arg(photoJpeg.size() / 1024)},
        };
        for (const auto &kind : jpegs) {
            RemoteImageLoader::shared()->clearMemoryCache();
            const qint64 start = residentBytes();
            QStringList urls;
            for (int i = 0; i < 12; ++i)
                urls << hosts[size_t(i) % hosts.size()]->urlForPath(
                    QStringLiteral("%1/%2.jpg").arg(kind.folder).arg(i));
            const CarouselFigures f =
                carouselFlood(hosts, urls, QStringLiteral("good/%1").arg(kind.folder), 200, 0);
            std::printf("%s: 12 %s in the home carousel, 6 on-screen pictures beside them\n", kind.folder,
                        qPrintable(kind.what));
            std::printf("  resident before: %.0f MB, peak: %.0f MB (goal: under 200 MB); %d of 12 shown; longest "
                        "on-screen wait: %.2f s, %d of %d shown\n",
                        start / 1e6, f.peak / 1e6, f.pagesShown, f.longestWait / 1000, f.shown, f.onScreen);
        }
    }

    if (runs("gifbombs")) {
        const QByteArray ordinary = noiseGif(QSize(2048, 2048));
        std::printf("GIF code walk: %.2f ms a MiB for an ordinary GIF of noise (%.1f MiB, 2048x2048, walked "
                    "whole); until refused: %.1f us for a bomb of 1 MiB, %.1f us for one of 8 MiB\n",
                    walkMsPerMiB(ordinary, 20), ordinary.size() / 1048576.0,
                    walkMsPerMiB(gifBombSmall, 20) * gifBombSmall.size() / 1048576.0 * 1000,
                    walkMsPerMiB(gifBombLarge, 20) * gifBombLarge.size() / 1048576.0 * 1000);
        RemoteImageLoader::shared()->clearMemoryCache();
        QStringList urls;
        const char *sizes[] = {"small", "large", "small", "small", "large", "small"};
        for (int i = 0; i < 6; ++i)
            urls << hosts[size_t(i) % hosts.size()]->urlForPath(
                QStringLiteral("gifbomb/%1/%2.gif").arg(sizes[i]).arg(i));
        const CarouselFigures f = carouselFlood(hosts, urls, QStringLiteral("good/gifbombs"), 1000, 12000);
        std::printf("GIF code bombs: 4 of 1 MiB and 2 of 8 MiB (16x16 frames) in the home carousel, 6 on-screen "
                    "pictures asked 0.5 s later\n");
        std::printf("  longest on-screen wait: %.2f s (goal: at most 2 s), %d of %d shown; processor time used: "
                    "%.1f s in %.1f s; bombs answered: %d of 6, shown: %d\n",
                    f.longestWait / 1000, f.shown, f.onScreen, f.processor, f.seconds, f.pagesAnswered,
                    f.pagesShown);
        std::fflush(stdout);
    }
    return 0;
}
