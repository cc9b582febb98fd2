#include "CostlyPictures.h"
#include "FakeService.h"
#include "GifBuilder.h"
#include "GuiFixture.h"
#include "ResidentMemory.h"
#include "platform/DataDirectory.h"
#include "platform/NamedImage.h"
#include "RawHttpServer.h"
#include "platform/PictureCarousel.h"
#include "platform/PictureDiskCache.h"
#include "platform/RemoteImageLoader.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>


namespace {
FakeService::Answer png(const QColor &color, int delayMs = 0)
{
    return FakeService::Answer::png(color, QSize(8, 6)).after(delayMs);
}

QColor centreOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// What one waiter got.
struct Got
{
    int calls = 0;
    QPixmap pixmap;
};

QStringList diskCacheFiles()
{
    return QDir(DataDirectory::path() + QStringLiteral("/cache/images")).entryList(QDir::Files);
}

// A picture of side x side pixels in a few bytes: one bit a pixel, one colour.
FakeService::Answer pixelBomb(QSize size)
{
    QImage image(size, QImage::Format_Mono);
    image.fill(1);
    return FakeService::Answer::png(image);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A GIF of frames of a diagonal ramp of four colours (2,000 pixels at
// most), each encoded as an encoder does with padding more pixels past its
// rectangle; the screen is the first frame's.
QByteArray gif(const QList<QRect> &frames, int padding = 0)
{
    GifBuilder builder(frames.first().size());
    for (const QRect &rect : frames) {
        builder.delay(10);
        QByteArray indices;
        const qint64 count = qint64(rect.width()) * rect.height() + padding;
        for (qint64 i = 0; i < qMin<qint64>(count, 2000); ++i)
            indices.append(char((i % rect.width() + i / rect.width()) % 4));
        builder.encodedFrame(rect, indices);
    }
    return builder.finish();
}

// Sets a loader setting for one test and puts it back after.
template <typename T>
auto setForTheTest(T &setting, T value)
{
    T before = setting;
    setting = std::move(value);
    return qScopeGuard([&setting, before] { setting = before; });
}
} // namespace

Q_DECLARE_METATYPE(FakeService::Answer)

class TestRemoteImageLoader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_service.reset();
        RemoteImageLoader::shared()->clearMemoryCache();
        RemoteImageLoader::shared()->clearDiskCache();
    }

    void oneDownloadServesEveryWaiterStillThere()
    {
        m_service.enqueue("pic/a.png", png(Qt::red, 150));
        const QString url = m_service.urlForPath("pic/a.png");
        auto first = std::make_shared<Got>();
        auto second = std::make_shared<Got>();
        auto gone = std::make_shared<Got>();
        QObject keep;
        auto goneContext = std::make_unique<QObject>();
        auto record = [](std::shared_ptr<Got> got) {
            return [got](const QPixmap &pixmap) {
                ++got->calls;
                got->pixmap = pixmap;
            };
        };
        RemoteImageLoader::shared()->load(url, &keep, record(first));
        RemoteImageLoader::shared()->load(url, goneContext.get(), record(gone));
        RemoteImageLoader::shared()->load(url, nullptr, record(second));
        goneContext.reset();

        QVERIFY(GuiFixture::waitFor([&] { return first->calls && second->calls; }));
        QTest::qWait(50);
        QCOMPARE(m_service.requestCount("pic/a.png"), 1);
        QCOMPARE(m_service.requestsFor("pic/a.png").first().method, QByteArray("GET"));
        QCOMPARE(first->calls, 1);
        QCOMPARE(second->calls, 1);
        QCOMPARE(gone->calls, 0);
        QCOMPARE(centreOf(first->pixmap), QColor(Qt::red));
        QCOMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
    }

    void keptPicturesNeedNoRequest_data()
    {
        QTest::addColumn<bool>("dropMemory");
        QTest::newRow("from memory") << false;
        QTest::newRow("from disk") << true;
    }

    void keptPicturesNeedNoRequest()
    {
        QFETCH(bool, dropMemory);
        m_service.enqueue("pic/b.png", png(Qt::blue));
        const QString url = m_service.urlForPath("pic/b.png");
        Got got;
        QObject context;
        RemoteImageLoader::shared()->load(url, &context, [&](const QPixmap &p) { got.pixmap = p; ++got.calls; });
        QVERIFY(GuiFixture::waitFor([&] { return got.calls == 1; }));

        if (dropMemory)
            RemoteImageLoader::shared()->clearMemoryCache();
        Got again;
        RemoteImageLoader::shared()->load(url, &context, [&](const QPixmap &p) { again.pixmap = p; ++again.calls; });
        if (dropMemory) // read and decoded off the main thread
            QVERIFY(GuiFixture::waitFor([&] { return again.calls == 1; }));
        QCOMPARE(again.calls, 1); // from memory: handed over before load() returned
        QCOMPARE(centreOf(again.pixmap), QColor(Qt::blue));
        QTest::qWait(50);
        QCOMPARE(m_service.requestCount("pic/b.png"), 1);
    }

    void failedLoadKeepsThePlaceholder_data()
    {
        QTest::addColumn<FakeService::Answer>("answer");
        QTest::newRow("404") << FakeService::Answer::raw("missing", "text/plain", 404);
        QTest::newRow("500") << FakeService::Answer::png(QColor(Qt::green), QSize(8, 6), 500);
        QTest::newRow("not a picture") << FakeService::Answer::raw("<html>hello</html>", "image/png");
        QTest::newRow("empty body") << FakeService::Answer::raw(QByteArray(), "image/png");
    }

    void failedLoadKeepsThePlaceholder()
    {
        QFETCH(FakeService::Answer, answer);
        m_service.enqueue("pic/c.png", answer);
        m_service.enqueue("pic/c.png", png(Qt::green));
        const QString url = m_service.urlForPath("pic/c.png");
        const QString placeholder = QStringLiteral("login@2_11");
        QVERIFY(NamedImage::exists(placeholder));

        QLabel label;
        RemoteImageLoader::setImage(&label, url, placeholder);
        const QImage placeholderImage = NamedImage::pixmap(placeholder).toImage();
        QCOMPARE(label.pixmap().toImage(), placeholderImage);
        QVERIFY(m_service.waitForRequest("pic/c.png"));
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QCOMPARE(label.pixmap().toImage(), placeholderImage);

        // While the failure rests, asking again answers from it.
        RemoteImageLoader::setImage(&label, url, placeholder);
        QCOMPARE(label.pixmap().toImage(), placeholderImage);
        QCOMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);

        // A failure is not remembered as a picture: once it is forgotten,
        // the next load asks again.
        RemoteImageLoader::shared()->clearMemoryCache();
        RemoteImageLoader::setImage(&label, url, placeholder);
        QTRY_COMPARE(centreOf(label.pixmap()), QColor(Qt::green));
        QCOMPARE(m_service.requestCount("pic/c.png"), 2);
    }

    // One failing address named by several lists of a screen, by painting
    // and by handlers, at several sizes: one request answers them all.
    void recentFailureAnswersEveryAsker_data()
    {
        QTest::addColumn<QStringList>("asks");
        QTest::newRow("two loads") << QStringList{"load", "load"};
        QTest::newRow("loads at two sizes") << QStringList{"load 40", "load 90"};
        QTest::newRow("painting, then a load") << QStringList{"paint 40", "load 40"};
        QTest::newRow("a load, then painting elsewhere") << QStringList{"load", "paint 60"};
    }

    void recentFailureAnswersEveryAsker()
    {
        QFETCH(QStringList, asks);
        m_service.setFallback([](const FakeService::Request &) -> std::optional<FakeService::Answer> {
            return FakeService::Answer::raw("gone", "text/plain", 404);
        });
        auto restore = qScopeGuard([this] { m_service.setFallback({}); });
        const QString url = m_service.urlForPath("pic/broken.png");
        int answered = 0;
        int pictures = 0;
        for (const QString &ask : std::as_const(asks)) {
            QObject list; // each ask from a list of its own
            const int side = ask.section(' ', 1).toInt();
            const QSize drawn = side ? QSize(side, side) : QSize();
            if (ask.startsWith("load")) {
                RemoteImageLoader::shared()->load(url, drawn, &list, [&](const QPixmap &p) {
                    ++answered;
                    pictures += !p.isNull();
                });
                QVERIFY(GuiFixture::waitFor([&] { return answered == 1; }));
                answered = 0;
            } else {
                QVERIFY(RemoteImageLoader::shared()->pixmapIfCached(url, drawn, &list, [] {}).isNull());
                QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
            }
        }
        QVERIFY(m_service.waitForAnswers());
        QCOMPARE(pictures, 0);
        QCOMPARE(m_service.requestCount("pic/broken.png"), 1);
    }

    void onlyWebAddressesAreLoaded_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://127.0.0.1/pic.png";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("relative") << "pic/a.png";
        QTest::newRow("empty") << "";
        QTest::newRow("null") << QString();
    }

    void onlyWebAddressesAreLoaded()
    {
        QFETCH(QString, url);
        Got got;
        QObject context;
        RemoteImageLoader::shared()->load(url, &context, [&](const QPixmap &p) { got.pixmap = p; ++got.calls; });
        QCOMPARE(got.calls, 1);
        QVERIFY(got.pixmap.isNull());
        bool readyCalled = false;
        QVERIFY(RemoteImageLoader::shared()->pixmapIfCached(url, &context, [&] { readyCalled = true; }).isNull());
        QCOMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QTest::qWait(30);
        QVERIFY(!readyCalled);
        QVERIFY(m_service.requests().isEmpty());
    }

    void laterAddressOnALabelWins()
    {
        m_service.enqueue("pic/slow.png", png(Qt::red, 250));
        m_service.enqueue("pic/fast.png", png(Qt::blue));
        QLabel label;
        RemoteImageLoader::setImage(&label, m_service.urlForPath("pic/slow.png"), QStringLiteral("login@2_11"));
        RemoteImageLoader::setImage(&label, m_service.urlForPath("pic/fast.png"), QStringLiteral("login@2_11"));
        QTRY_COMPARE(centreOf(label.pixmap()), QColor(Qt::blue));
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QTest::qWait(30);
        QCOMPARE(centreOf(label.pixmap()), QColor(Qt::blue));
    }

    // A stretching label that grows while its picture is on its way asks
    // again at its new size. Here the larger one is kept already and comes
    // at once: the smaller one, coming after it, does not replace it.
    void grownLabelKeepsItsLargerPicture()
    {
        m_service.setFallback([](const FakeService::Request &) -> std::optional<FakeService::Answer> {
            return FakeService::Answer::png(QColor(Qt::red), QSize(400, 400));
        });
        auto restore = qScopeGuard([this] { m_service.setFallback({}); });
        const QString url = m_service.urlForPath("pic/grown.png");
        const QSize large(120, 120);
        QObject elsewhere;
        Got kept;
        RemoteImageLoader::shared()->load(
            url, large, &elsewhere, [&](const QPixmap &p) { kept.pixmap = p; }, PictureFit::Art);
        QTRY_VERIFY(!kept.pixmap.isNull());

        QLabel label;
        label.setScaledContents(true);
        label.resize(40, 40);
        label.show();
        RemoteImageLoader::setImage(&label, url);
        QCOMPARE(RemoteImageLoader::shared()->requestsInFlight(), 1);
        label.resize(large);
        QTRY_COMPARE(label.pixmap().size(), kept.pixmap.size());
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        GuiFixture::settle();
        QCOMPARE(label.pixmap().size(), kept.pixmap.size());
    }

    void labelGoneBeforeTheAnswer()
    {
        m_service.enqueue("pic/d.png", png(Qt::red, 100));
        auto label = std::make_unique<QLabel>();
        RemoteImageLoader::setImage(label.get(), m_service.urlForPath("pic/d.png"));
        label.reset();
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QCOMPARE(m_service.requestCount("pic/d.png"), 1);
    }

    void paintingAsksOnceAndHearsOnce()
    {
        m_service.enqueue("pic/e.png", png(Qt::yellow, 100));
        const QString url = m_service.urlForPath("pic/e.png");
        QObject painter;
        int ready = 0;
        // Every repaint asks again while the picture is on its way.
        for (int i = 0; i < 20; ++i)
            QVERIFY(RemoteImageLoader::shared()->pixmapIfCached(url, &painter, [&] { ++ready; }).isNull());
        QTRY_COMPARE(ready, 1);
        QCOMPARE(m_service.requestCount("pic/e.png"), 1);
        const QPixmap now = RemoteImageLoader::shared()->pixmapIfCached(url, &painter, [&] { ++ready; });
        QCOMPARE(centreOf(now), QColor(Qt::yellow));
        QCOMPARE(ready, 1);
    }

    void paintingDoesNotHammerAFailingAddress()
    {
        m_service.enqueue("pic/f.png", FakeService::Answer::raw("no", "text/plain", 404));
        const QString url = m_service.urlForPath("pic/f.png");
        QObject painter;
        int ready = 0;
        RemoteImageLoader::shared()->pixmapIfCached(url, &painter, [&] { ++ready; });
        QVERIFY(m_service.waitForRequest("pic/f.png"));
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        for (int i = 0; i < 5; ++i)
            QVERIFY(RemoteImageLoader::shared()->pixmapIfCached(url, &painter, [&] { ++ready; }).isNull());
        QTest::qWait(50);
        QCOMPARE(m_service.requestCount("pic/f.png"), 1);
        QCOMPARE(ready, 0);
    }

    // Network, disk and painting roads all decode on a worker thread.
    void decodingNeverRunsOnTheMainThread()
    {
        QList<QThread *> threads;
        QMutex lock;
        RemoteImageLoader::setDecodeProbe([&] {
            QMutexLocker locked(&lock);
            threads << QThread::currentThread();
        });
        auto restore = qScopeGuard([] { RemoteImageLoader::setDecodeProbe(nullptr); });
        m_service.enqueue("pic/g.png", FakeService::Answer::png(QColor(Qt::red), QSize(400, 300)));
        m_service.enqueue("pic/h.png", FakeService::Answer::png(QColor(Qt::blue), QSize(400, 300)));
        const QString g = m_service.urlForPath("pic/g.png");
        const QString h = m_service.urlForPath("pic/h.png");
        QObject context;
        int got = 0;
        RemoteImageLoader::shared()->load(g, &context, [&](const QPixmap &) { ++got; });
        RemoteImageLoader::shared()->load(g, QSize(40, 30), &context, [&](const QPixmap &) { ++got; });
        QVERIFY(RemoteImageLoader::shared()->pixmapIfCached(h, QSize(40, 30), &context, [&] { ++got; }).isNull());
        QVERIFY(GuiFixture::waitFor([&] { return got == 3; }));
        // Again from disk, for painting and for a handler.
        RemoteImageLoader::shared()->clearMemoryCache();
        QVERIFY(RemoteImageLoader::shared()->pixmapIfCached(h, QSize(40, 30), &context, [&] { ++got; }).isNull());
        RemoteImageLoader::shared()->load(g, QSize(20, 15), &context, [&](const QPixmap &) { ++got; });
        QVERIFY(GuiFixture::waitFor([&] { return got == 5; }));
        QCOMPARE(m_service.requestCount("pic/g.png"), 1);
        QCOMPARE(m_service.requestCount("pic/h.png"), 1);
        QMutexLocker locked(&lock);
        QCOMPARE(threads.size(), 5);
        for (QThread *t : std::as_const(threads))
            QVERIFY(t != QCoreApplication::instance()->thread());
    }

    // Decoded at the size drawn (times the pixel ratio), kept per size.
    void picturesComeAtTheSizeTheyAreDrawn()
    {
        m_service.enqueue("pic/big.png", FakeService::Answer::png(QColor(Qt::green), QSize(800, 400)));
        const QString url = m_service.urlForPath("pic/big.png");
        const qreal ratio = qMax<qreal>(1, qApp->devicePixelRatio());
        QObject context;
        QPixmap small, natural;
        RemoteImageLoader::shared()->load(url, QSize(100, 100), &context, [&](const QPixmap &p) { small = p; });
        RemoteImageLoader::shared()->load(url, &context, [&](const QPixmap &p) { natural = p; });
        QVERIFY(GuiFixture::waitFor([&] { return !small.isNull() && !natural.isNull(); }));
        QCOMPARE(natural.size(), QSize(800, 400));
        // Covers 100x100 keeping its shape: 200x100, no more.
        QCOMPARE(small.size(), (QSize(200, 100) * ratio));
        QCOMPARE(small.devicePixelRatio(), ratio);
        QCOMPARE(centreOf(small), QColor(Qt::green));
        // Never enlarged.
        QPixmap huge;
        RemoteImageLoader::shared()->load(url, QSize(4000, 4000), &context, [&](const QPixmap &p) { huge = p; });
        QVERIFY(GuiFixture::waitFor([&] { return !huge.isNull(); }));
        QCOMPARE(huge.size(), QSize(800, 400));
        // Each size is kept: painting at that size finds it at once.
        QVERIFY(!RemoteImageLoader::shared()->pixmapIfCached(url, QSize(100, 100), &context, [] {}).isNull());
        QCOMPARE(m_service.requestCount("pic/big.png"), 1);
    }

    // A picture costs what it takes decoded, not what it takes to send: a
    // few kilobytes may name millions of pixels. Every caller gets it at
    // the size it draws it, and a header naming more pixels than any screen
    // could use is refused before anything is decoded.
    void decodedPicturesAreBoundedByTheirDrawing_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<bool>("shows");
        QTest::newRow("carousel page") << "carousel" << QSize(3000, 3000) << QSize(375, 145) << true;
        QTest::newRow("stretching label") << "label" << QSize(3000, 3000) << QSize(60, 60) << true;
        QTest::newRow("drawn whole into a wide box") << "fit" << QSize(3000, 3000) << QSize(300, 30) << true;
        QTest::newRow("at the pixel cap") << "load" << QSize(4096, 4096) << QSize(100, 100) << true;
        QTest::newRow("more pixels than the cap") << "load" << QSize(4097, 4097) << QSize(100, 100) << false;
        QTest::newRow("more pixels than the cap, at its own size") << "load" << QSize(6000, 6000) << QSize() << false;
        QTest::newRow("a side longer than any screen") << "load" << QSize(20000, 40) << QSize(100, 100) << false;
    }

    void decodedPicturesAreBoundedByTheirDrawing()
    {
        QFETCH(QString, caller);
        QFETCH(QSize, picture);
        QFETCH(QSize, drawn);
        QFETCH(bool, shows);
        m_service.enqueue("pic/bomb.png", pixelBomb(picture));
        const QString url = m_service.urlForPath("pic/bomb.png");
        const qreal ratio = qMax<qreal>(1, qApp->devicePixelRatio());
        QObject context;
        Got got;
        auto record = [&](const QPixmap &p) {
            got.pixmap = p;
            ++got.calls;
        };
        std::unique_ptr<QWidget> view;
        if (caller == "carousel") {
            auto *carousel = new PictureCarousel;
            view.reset(carousel);
            carousel->setAutoScroll(false);
            carousel->resize(drawn);
            carousel->setImageUrls({url});
            carousel->show();
        } else if (caller == "label") {
            auto *label = new QLabel;
            view.reset(label);
            label->setScaledContents(true);
            label->resize(drawn);
            label->show();
            RemoteImageLoader::setImage(label, url);
        } else {
            RemoteImageLoader::shared()->load(url, drawn, &context, record,
                                              caller == "fit" ? PictureFit::Fit : PictureFit::Fill);
        }
        QVERIFY(m_service.waitForRequest("pic/bomb.png"));
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        if (!view) {
            QCOMPARE(got.calls, 1);
            QCOMPARE(got.pixmap.isNull(), !shows);
        }
        if (!shows) {
            QCOMPARE(RemoteImageLoader::shared()->memoryBytes(), qint64(0));
            return;
        }
        // No more than a square of the drawing's longer side, on this screen.
        const qint64 side = qCeil(qMax(drawn.width(), drawn.height()) * ratio);
        const qint64 bound = side * side * 4;
        QVERIFY(RemoteImageLoader::shared()->memoryBytes() > 0);
        QVERIFY2(RemoteImageLoader::shared()->memoryBytes() <= bound,
                 qPrintable(QStringLiteral("%1 bytes kept").arg(RemoteImageLoader::shared()->memoryBytes())));
        if (caller == "fit") // whole: as high as the box, no wider
            QCOMPARE(got.pixmap.size(), QSize(qCeil(30 * ratio), qCeil(30 * ratio)));
    }

    // What a picture costs is told by more than the size its reader names:
    // a GIF's decoder allocates its whole logical screen, a drawing is no
    // raster, a JPEG's scans each cost a pass over every block, and a
    // 16-bit picture takes twice the bytes a pixel. Each costly kind is
    // refused before decoding; its harmless kin still shows.
    void costlyPicturesAreRefusedBeforeDecoding_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("shows");
        const int scans = RemoteImageLoader::kMaxJpegScans;
        QTest::newRow("GIF: one pixel on a vast logical screen")
            << CostlyPictures::gifOnScreen(QSize(5600, 5600)) << false;
        QTest::newRow("GIF: one pixel on a small logical screen")
            << CostlyPictures::gifOnScreen(QSize(300, 200)) << true;
        QTest::newRow("SVG drawing") << CostlyPictures::svgShapes(200) << false;
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(Qt::darkCyan);
        QTest::newRow("XPM, a format outside the raster list") << encoded(small, "XPM") << false;
        QTest::newRow("BMP") << encoded(small, "BMP") << true;
        QTest::newRow("JPEG: progressive, as encoded") << CostlyPictures::progressiveJpeg(QSize(64, 64)) << true;
        QTest::newRow("JPEG: as many scans as allowed") << CostlyPictures::jpegOfScans(scans, 64) << true;
        QTest::newRow("JPEG: one scan more than allowed") << CostlyPictures::jpegOfScans(scans + 1, 64) << false;
        QTest::newRow("JPEG: thousands of scans") << CostlyPictures::jpegOfScans(5000, 64) << false;
        // Scan markers inside a comment are no scans: the count walks the
        // segments rather than searching the bytes.
        QByteArray comment;
        for (int i = 0; i <= scans; ++i)
            comment += QByteArray::fromHex("ffda000c");
        QByteArray commented = CostlyPictures::progressiveJpeg(QSize(64, 64));
        commented.insert(2, QByteArray::fromHex("fffe") + char((comment.size() + 2) >> 8)
                                + char((comment.size() + 2) & 0xff) + comment);
        QTest::newRow("JPEG: scan markers inside a comment") << commented << true;
        QImage deep(3000, 3000, QImage::Format_RGBA64);
        deep.fill(Qt::darkCyan);
        QTest::newRow("PNG of 16 bits a channel, twice the cap in bytes") << encoded(deep, "PNG") << false;
        QImage shallow(3000, 3000, QImage::Format_RGB32);
        shallow.fill(Qt::darkCyan);
        QTest::newRow("PNG of 8 bits a channel, the same size") << encoded(shallow, "PNG") << true;

        // A GIF's decoder follows every code, whatever its frame holds.
        QTest::newRow("GIF: codes of thousands of pixels each in a 16x16 frame")
            << CostlyPictures::gifBomb(QSize(16, 16), 64 * 1024) << false;
        QTest::newRow("GIF: as encoded") << gif({QRect(0, 0, 40, 30)}) << true;
        QTest::newRow("GIF: animated, frames of their own sizes")
            << gif({QRect(0, 0, 50, 40), QRect(10, 5, 30, 20), QRect(20, 10, 30, 30)}) << true;
        QTest::newRow("GIF: padded with a row past its frame") << gif({QRect(0, 0, 40, 30)}, 40) << true;
        const QByteArray whole = gif({QRect(0, 0, 40, 30)});
        QTest::newRow("GIF: cut off in its codes") << whole.left(whole.size() * 2 / 3) << true;
        QTest::newRow("GIF: a later frame of more pixels than the cap")
            << gif({QRect(0, 0, 40, 30), QRect(0, 0, 5000, 5000)}) << false;
        // A progressive JPEG's decoder keeps every coefficient of the
        // picture, whatever size it is decoded at.
        const QList<QSize> cmyk{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
        using Coding = CostlyPictures::JpegCoding;
        QTest::newRow("JPEG: progressive CMYK 4:4:4 of 4096x4096")
            << CostlyPictures::flatJpeg(QSize(4096, 4096), cmyk, Coding::Progressive) << false;
        QTest::newRow("JPEG: CMYK of 4096x4096 in a scan per component")
            << CostlyPictures::flatJpeg(QSize(4096, 4096), cmyk, Coding::SeparateScans) << false;
        QTest::newRow("JPEG: baseline CMYK 4:4:4 of 4096x4096")
            << CostlyPictures::flatJpeg(QSize(4096, 4096), cmyk, Coding::Baseline) << true;
        QTest::newRow("JPEG: progressive 4:2:0 of 4000x3000, as encoded")
            << CostlyPictures::progressiveJpeg(QSize(4000, 3000)) << true;
    }

    void costlyPicturesAreRefusedBeforeDecoding()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, shows);
        // Named as a PNG: what the answer says of its type counts for nothing.
        m_service.enqueue("pic/costly.png", FakeService::Answer::raw(body, "image/png"));
        QObject context;
        Got got;
        RemoteImageLoader::shared()->load(m_service.urlForPath("pic/costly.png"), QSize(100, 100), &context,
                                          [&](const QPixmap &p) {
                                              got.pixmap = p;
                                              ++got.calls;
                                          });
        QVERIFY(GuiFixture::waitFor([&] { return got.calls == 1; }, 20000));
        QCOMPARE(got.pixmap.isNull(), !shows);
        QCOMPARE(RemoteImageLoader::shared()->memoryBytes() > 0, shows);
    }

    // A picture that takes more decoded than one picture may keep comes
    // scaled down to what it may keep, at its own size in logical pixels:
    // painted again and again it is decoded once.
    void pictureTooLargeToKeepIsDecodedOnce()
    {
        m_service.enqueue("pic/vast.png", pixelBomb(QSize(4096, 4096)));
        const QString url = m_service.urlForPath("pic/vast.png");
        std::atomic<int> decodes{0};
        RemoteImageLoader::setDecodeProbe([&] { ++decodes; });
        auto restore = qScopeGuard([] { RemoteImageLoader::setDecodeProbe(nullptr); });
        QObject painter;
        int ready = 0;
        QPixmap shown = RemoteImageLoader::shared()->pixmapIfCached(url, &painter, [&] { ++ready; });
        QVERIFY(shown.isNull());
        QVERIFY(GuiFixture::waitFor([&] { return ready == 1; }));
        // Each arrival repaints, and each repaint asks again.
        for (int paint = 0; paint < 5; ++paint) {
            shown = RemoteImageLoader::shared()->pixmapIfCached(url, &painter, [&] { ++ready; });
            QVERIFY(!shown.isNull());
            QTest::qWait(20);
        }
        QCOMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QCOMPARE(decodes.load(), 1);
        QCOMPARE(ready, 1);
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(4096, 4096));
        QVERIFY(qint64(shown.width()) * shown.height() * 4 <= RemoteImageLoader::kMaxKeptBytes);
        QCOMPARE(m_service.requestCount("pic/vast.png"), 1);
    }

    // Loading past the memory budget: the decoded pictures still kept, as
    // painting finds them, take no more than the budget, and the latest
    // are among them.
    void memoryCacheKeepsNoMoreThanItsBudget()
    {
        constexpr int kPictures = 20; // 4 MiB each decoded
        const QSize side(1024, 1024);
        QStringList urls;
        for (int i = 0; i < kPictures; ++i) {
            const QString path = QStringLiteral("pic/kept-%1.png").arg(i);
            m_service.enqueue(path, pixelBomb(side));
            urls << m_service.urlForPath(path);
        }
        QObject screen;
        int answered = 0;
        for (const QString &url : std::as_const(urls)) {
            RemoteImageLoader::shared()->load(url, &screen, [&](const QPixmap &p) { answered += !p.isNull(); });
            QVERIFY(GuiFixture::waitFor([&] { return answered == urls.indexOf(url) + 1; }));
        }
        QVERIFY(qint64(kPictures) * side.width() * side.height() * 4 > RemoteImageLoader::kMemoryBudgetBytes);
        // Latest first: asking for a picture counts as its use.
        qint64 kept = 0;
        int hits = 0;
        for (qsizetype i = urls.size() - 1; i >= 0; --i) {
            const QPixmap hit = RemoteImageLoader::shared()->pixmapIfCached(urls.at(i), &screen, [] {});
            if (hit.isNull())
                continue;
            ++hits;
            kept += qint64(hit.width()) * hit.height() * hit.depth() / 8;
        }
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QVERIFY2(kept <= RemoteImageLoader::kMemoryBudgetBytes,
                 qPrintable(QStringLiteral("%1 pictures kept, %2 MiB").arg(hits).arg(kept / (1024 * 1024))));
        QVERIFY(RemoteImageLoader::shared()->memoryBytes() <= RemoteImageLoader::kMemoryBudgetBytes);
        // Not kept by keeping nothing: the budget's worth of the latest.
        QVERIFY2(kept > RemoteImageLoader::kMemoryBudgetBytes - 2 * side.width() * side.height() * 4,
                 qPrintable(QStringLiteral("%1 pictures kept").arg(hits)));
    }

    // A length announced beside a chunked or compressed body says nothing
    // of what the body brings: such downloads hold the budget of a picture
    // of unknown length, and no more of them run at once than it allows.
    void announcedLengthCountsOnlyForPlainBodies_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("mostAtOnce");
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
        const QByteArray block(64 * 1024, 'x');
        QTest::newRow("chunked body beside a small length")
            << head + "Content-Length: 1000\r\nTransfer-Encoding: chunked\r\n\r\n10000\r\n" + block + "\r\n" << 4;
        // A gzip member: its header, then the raw deflate stream of a zlib
        // stream (the trailer is never sent). A bit of noise a byte keeps it
        // clear of the engine's own bound on how far a body may expand.
        QByteArray plain(15 * 1024 * 1024, 'a');
        QRandomGenerator noise(7);
        for (char &c : plain)
            c = char('a' + (noise.generate() & 1));
        const QByteArray zlib = qCompress(plain, 1).mid(4);
        const QByteArray gzip = QByteArray::fromHex("1f8b0800000000000003") + zlib.mid(2, zlib.size() - 6);
        QTest::newRow("compressed body beside its small length")
            << head + "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(gzip.size() + 8)
                   + "\r\n\r\n" + gzip.left(gzip.size() - 16)
            << 4;
        // The lengths that tell the truth let the cap decide.
        QTest::newRow("plain body of its small length")
            << head + "Content-Length: 1000\r\n\r\n" + block.left(900) << 6;
    }

    void announcedLengthCountsOnlyForPlainBodies()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, mostAtOnce);
        auto deadline = setForTheTest(RemoteImageLoader::requestDeadlineMs, std::function<int()>([] { return 1500; }));
        RawHttpServer host;
        host.holdOpenAfter(answer);
        int most = 0;
        QTimer sample;
        connect(&sample, &QTimer::timeout, this,
                [&] { most = qMax(most, RemoteImageLoader::shared()->downloadsRunning()); });
        sample.start(0);
        QObject screen;
        int answered = 0;
        constexpr int kPictures = 8;
        for (int i = 0; i < kPictures; ++i) {
            RemoteImageLoader::shared()->load(host.url(QStringLiteral("/held/%1.png").arg(i)), &screen,
                                              [&](const QPixmap &) { ++answered; });
        }
        QVERIFY(GuiFixture::waitFor([&] { return answered == kPictures; }, 30000));
        QCOMPARE(most, mostAtOnce);
    }

    void oversizedPictureIsRefused()
    {
        m_service.enqueue("pic/huge.png", FakeService::Answer::streamed(64LL * 1024 * 1024, "image/png"));
        QObject context;
        Got got;
        RemoteImageLoader::shared()->load(m_service.urlForPath("pic/huge.png"), &context, [&](const QPixmap &p) {
            got.pixmap = p;
            ++got.calls;
        });
        QVERIFY(GuiFixture::waitFor([&] { return got.calls == 1; }, 20000));
        QVERIFY(got.pixmap.isNull());
    }

    // A home answer naming many carousel pictures on many hosts: the
    // downloads share one budget and wait their turn, and every picture
    // that can arrive does. "stalled" pictures send all but their last
    // bytes at once and the rest a byte at a time (never silent long enough
    // for the inactivity timeout) and end at the deadline. "big" pictures
    // arrive whole at once while decoding is held up: their bytes wait for
    // a decoder, which the cap on running downloads alone does not bound.
    void floodOfStalledPicturesStaysWithinMemory_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("perHost");
        QTest::addColumn<qint64>("body");
        QTest::newRow("stalled tails") << "stalled" << 2 << 12LL * 1024 * 1024;
        QTest::newRow("big pictures waiting for decoding") << "big" << 4 << 8LL * 1024 * 1024;
    }

    void floodOfStalledPicturesStaysWithinMemory()
    {
        QFETCH(QString, kind);
        QFETCH(int, perHost);
        QFETCH(qint64, body);
        const bool held = kind == "big";
        constexpr int kHosts = 15;
        constexpr qint64 kBound = 200LL * 1024 * 1024;
        const auto deadline = RemoteImageLoader::requestDeadlineMs;
        // Long enough for all but the tail of each to come in, short
        // enough that the stalled ones make way within seconds.
        RemoteImageLoader::requestDeadlineMs = [] { return 2000; };
        auto restore = qScopeGuard([deadline] { RemoteImageLoader::requestDeadlineMs = deadline; });

        std::vector<std::unique_ptr<FakeService>> hosts;
        QStringList stalled, good;
        QStringList carousel; // as the answer names them, stalled and good mixed
        for (int h = 0; h < kHosts; ++h) {
            hosts.push_back(std::make_unique<FakeService>());
            FakeService &host = *hosts.back();
            for (int k = 0; k < perHost; ++k) {
                const QString path = QStringLiteral("banner/%1.png").arg(k);
                FakeService::Answer answer = FakeService::Answer::streamed(body, "image/png", true);
                if (!held)
                    answer.slowTail(64, 100);
                host.enqueue(path, answer);
                stalled << host.urlForPath(path);
                carousel << stalled.last();
            }
            host.enqueue(QStringLiteral("banner/ok.png"), png(QColor(0, 10 * h, 200)));
            good << host.urlForPath(QStringLiteral("banner/ok.png"));
            carousel.insert(carousel.size() - 1, good.last());
        }

        // Decoders wait until no download runs: whatever could be fetched
        // meanwhile has been.
        QSemaphore go;
        std::atomic<bool> decoding{false};
        if (held) {
            RemoteImageLoader::setDecodeProbe([&] {
                decoding = true;
                go.tryAcquire(1, 60000);
                go.release();
            });
        }
        auto noProbe = qScopeGuard([] { RemoteImageLoader::setDecodeProbe(nullptr); });
        auto release = qScopeGuard([&] { go.release(); });
        const qint64 before = heldBytes();
        qint64 peak = 0;
        QTimer sample;
        connect(&sample, &QTimer::timeout, this, [&] {
            peak = qMax(peak, heldBytes() - before);
            if (held && decoding && RemoteImageLoader::shared()->downloadsRunning() == 0 && go.available() == 0)
                go.release();
        });
        sample.start(5);
        QObject screen;
        QHash<QString, Got> got;
        for (const QString &url : std::as_const(carousel)) {
            RemoteImageLoader::shared()->load(url, &screen, [&got, url](const QPixmap &p) {
                got[url].pixmap = p;
                ++got[url].calls;
            });
        }
        QVERIFY(GuiFixture::waitFor([&] { return got.size() == carousel.size(); }, 60000));
        sample.stop();
        QVERIFY2(peak < kBound, qPrintable(QStringLiteral("grew by %1 MiB").arg(peak / (1024 * 1024))));
        for (int h = 0; h < kHosts; ++h) {
            QCOMPARE(got.value(good.at(h)).calls, 1);
            QCOMPARE(centreOf(got.value(good.at(h)).pixmap), QColor(0, 10 * h, 200));
        }
        for (const QString &url : std::as_const(stalled)) {
            QCOMPARE(got.value(url).calls, 1);
            QVERIFY(got.value(url).pixmap.isNull());
        }
        QCOMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
    }

    // Pictures that trickle hold the download slots: one that stays under
    // the floor rate after its first bytes ends as a failure and frees its
    // slot, and the latest ask goes first, so a picture asked for beside a
    // flood of trickles comes before the trickles asked earlier. No service
    // deadline: pictures keep a ceiling of their own.
    void latestAskComesBesideTrickles_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("without a length") << false;
        QTest::newRow("with a length") << true;
    }

    void latestAskComesBesideTrickles()
    {
        QFETCH(bool, announced);
        constexpr int kTrickles = 24;
        auto deadline = setForTheTest(RemoteImageLoader::requestDeadlineMs, std::function<int()>([] { return 0; }));
        auto floor = setForTheTest(RemoteImageLoader::transferFloor, RemoteImageLoader::Floor{1024, 400});
        m_service.setFallback([announced](const FakeService::Request &) -> std::optional<FakeService::Answer> {
            return FakeService::Answer::streamed(256 * 1024, "image/png", announced).slowTail(1024, 50);
        });
        auto restore = qScopeGuard([this] { m_service.setFallback({}); });
        QObject screen;
        int trickled = 0;
        for (int i = 0; i < kTrickles; ++i) {
            RemoteImageLoader::shared()->load(m_service.urlForPath(QStringLiteral("slow/%1.png").arg(i)), &screen,
                                              [&](const QPixmap &) { ++trickled; });
        }
        m_service.enqueue("pic/shown.png", png(Qt::magenta));
        Got shown;
        RemoteImageLoader::shared()->load(m_service.urlForPath("pic/shown.png"), &screen, [&](const QPixmap &p) {
            shown.pixmap = p;
            ++shown.calls;
        });
        QVERIFY(GuiFixture::waitFor([&] { return shown.calls == 1; }, 20000));
        QCOMPARE(centreOf(shown.pixmap), QColor(Qt::magenta));
        int trickleRequests = 0;
        for (const FakeService::Request &request : m_service.requests())
            trickleRequests += request.path.startsWith("slow/");
        QVERIFY2(trickleRequests < kTrickles, "asked for after every earlier trickle");
        // The trickles end too, each as a failure.
        QVERIFY(GuiFixture::waitFor([&] { return trickled == kTrickles; }, 60000));
    }

    // A list flicked past many broken pictures must not grow the record of
    // failures for the whole session, and what it keeps are the latest
    // asks: the pictures on screen. The latest asks start first, so they
    // fail first; and a painted row asks again at each repaint while its
    // picture rests. Either way the address asked for longest ago goes.
    void failureRecordKeepsTheLatestAsks_data()
    {
        QTest::addColumn<bool>("askAgain");
        QTest::newRow("asked together, the latest failing first") << false;
        QTest::newRow("the first asked again while they rest") << true;
    }

    void failureRecordKeepsTheLatestAsks()
    {
        QFETCH(bool, askAgain);
        constexpr int kFailing = 400;
        constexpr int kEarly = 200;
        constexpr int kAskedAgain = 50;
        m_service.setFallback([](const FakeService::Request &) -> std::optional<FakeService::Answer> {
            return FakeService::Answer::raw("gone", "text/plain", 404);
        });
        auto restore = qScopeGuard([this] { m_service.setFallback({}); });
        auto path = [](int i) { return QStringLiteral("gone/%1.png").arg(i); };
        QObject painter;
        int answered = 0;
        QList<int> asked; // the latest ask last
        auto load = [&](int i) {
            RemoteImageLoader::shared()->load(m_service.urlForPath(path(i)), &painter,
                                              [&](const QPixmap &) { ++answered; });
            asked.removeOne(i);
            asked << i;
        };
        int from = 0;
        if (askAgain) {
            // One at a time: they fail in the order they were asked.
            for (; from < kEarly; ++from) {
                load(from);
                QVERIFY(GuiFixture::waitFor([&] { return answered == from + 1; }, 10000));
            }
            for (int i = 0; i < kAskedAgain; ++i) {
                QVERIFY(RemoteImageLoader::shared()->pixmapIfCached(m_service.urlForPath(path(i)), &painter, [] {})
                            .isNull());
                asked.removeOne(i);
                asked << i;
            }
        }
        for (int i = from; i < kFailing; ++i)
            load(i);
        QVERIFY(GuiFixture::waitFor([&] { return answered == kFailing; }, 30000));
        QVERIFY(m_service.waitForAnswers());
        const int kept = RemoteImageLoader::shared()->failuresRemembered();
        QVERIFY(kept > 0);
        QVERIFY(kept < kFailing);

        // Every address among the latest asks still rests; the first asked is
        // asked for again.
        auto paint = [&](int i) {
            return RemoteImageLoader::shared()->pixmapIfCached(m_service.urlForPath(path(i)), &painter, [] {});
        };
        const QList<int> latest = asked.mid(asked.size() - kept);
        for (int i : latest)
            QVERIFY(paint(i).isNull());
        const int first = asked.first();
        QVERIFY(paint(first).isNull());
        QTRY_COMPARE(m_service.requestCount(path(first)), 2);
        QVERIFY(m_service.waitForAnswers());
        GuiFixture::settle();
        QStringList askedAgain;
        for (int i : latest) {
            if (m_service.requestCount(path(i)) != 1)
                askedAgain << QString::number(i);
        }
        QVERIFY2(askedAgain.isEmpty(), qPrintable("asked again: " + askedAgain.join(' ')));
    }

    // Emptying the disk cache returns while a worker is busy with a picture;
    // the picture still arrives but is not kept, and later loads work.
    void clearDiskCacheDoesNotWaitForTheWorkers()
    {
        m_service.enqueue("pic/kept.png", png(Qt::blue));
        m_service.enqueue("pic/busy.png", png(Qt::red));
        m_service.enqueue("pic/kept.png", png(Qt::blue));
        m_service.enqueue("pic/busy.png", png(Qt::red));
        const QString kept = m_service.urlForPath("pic/kept.png");
        const QString busy = m_service.urlForPath("pic/busy.png");
        QObject screen;
        Got first;
        RemoteImageLoader::shared()->load(kept, &screen, [&](const QPixmap &p) { first.pixmap = p; ++first.calls; });
        QVERIFY(GuiFixture::waitFor([&] { return first.calls == 1; }));
        QTRY_VERIFY(!diskCacheFiles().isEmpty());

        QSemaphore go;
        std::atomic<bool> decoding{false};
        std::atomic<bool> decoded{false};
        RemoteImageLoader::setDecodeProbe([&] {
            decoding = true;
            go.tryAcquire(1, 20000);
            decoded = true;
        });
        auto restore = qScopeGuard([] { RemoteImageLoader::setDecodeProbe(nullptr); });
        Got held;
        RemoteImageLoader::shared()->load(busy, &screen, [&](const QPixmap &p) { held.pixmap = p; ++held.calls; });
        QTRY_VERIFY(decoding);

        RemoteImageLoader::shared()->clearDiskCache();
        QVERIFY(!decoded); // returned while the worker was still at it
        QVERIFY2(diskCacheFiles().isEmpty(), qPrintable(diskCacheFiles().join(' ')));
        go.release();
        QVERIFY(GuiFixture::waitFor([&] { return held.calls == 1; }));
        QCOMPARE(centreOf(held.pixmap), QColor(Qt::red));
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        RemoteImageLoader::setDecodeProbe(nullptr);

        // Neither copy outlived the clear: both come over the network again.
        RemoteImageLoader::shared()->clearMemoryCache();
        Got again;
        RemoteImageLoader::shared()->load(kept, &screen, [&](const QPixmap &p) { again.pixmap = p; ++again.calls; });
        RemoteImageLoader::shared()->load(busy, &screen, [&](const QPixmap &p) { again.pixmap = p; ++again.calls; });
        QVERIFY(GuiFixture::waitFor([&] { return again.calls == 2; }));
        QVERIFY(!again.pixmap.isNull());
        QCOMPARE(m_service.requestCount("pic/kept.png"), 2);
        QCOMPARE(m_service.requestCount("pic/busy.png"), 2);
        // And the new copies are kept.
        QTRY_COMPARE(diskCacheFiles().size(), 2);
    }

    // The disk index: sizes and order of use, within a budget of 100 bytes.
    // Steps: "+key size" stores, "?key" reads, "-key" removes.
    void diskCacheEvictsTheLeastRecentlyUsed_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<qint64>("total");
        QTest::newRow("oldest stored goes first") << QStringList{"+a 40", "+b 40", "+c 40"} << QStringList{"b", "c"}
                                                  << qint64(80);
        QTest::newRow("a read counts as use") << QStringList{"+a 40", "+b 40", "?a", "+c 40"}
                                              << QStringList{"a", "c"} << qint64(80);
        QTest::newRow("storing again replaces the size")
            << QStringList{"+a 40", "+b 40", "+a 10", "+c 40"} << QStringList{"a", "b", "c"} << qint64(90);
        QTest::newRow("storing again counts as use") << QStringList{"+a 40", "+b 40", "+a 40", "+c 40"}
                                                     << QStringList{"a", "c"} << qint64(80);
        QTest::newRow("one large copy pushes out several")
            << QStringList{"+a 30", "+b 30", "+c 30", "+d 90"} << QStringList{"d"} << qint64(90);
        QTest::newRow("a removed copy frees its bytes")
            << QStringList{"+a 40", "+b 40", "-a", "+c 40"} << QStringList{"b", "c"} << qint64(80);
        QTest::newRow("a copy deleted behind its back is forgotten when read")
            << QStringList{"+a 40", "+b 40", "!a", "?a", "+c 40"} << QStringList{"b", "c"} << qint64(80);
    }

    void diskCacheEvictsTheLeastRecentlyUsed()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, kept);
        QFETCH(qint64, total);
        QTemporaryDir dir;
        PictureDiskCache cache(dir.filePath("images"), 100);
        for (const QString &step : std::as_const(steps)) {
            const QString key = step.mid(1).section(' ', 0, 0);
            switch (step.at(0).toLatin1()) {
            case '+':
                cache.store(key, QByteArray(step.section(' ', 1).toInt(), key.at(0).toLatin1()));
                break;
            case '?':
                cache.read(key, 1000);
                break;
            case '-':
                cache.remove(key);
                break;
            case '!':
                QVERIFY(QFile::remove(cache.pathOf(key)));
                break;
            }
        }
        QCOMPARE(cache.totalBytes(), total);
        QCOMPARE(cache.count(), kept.size());
        for (const QString &key : QStringList{"a", "b", "c", "d"}) {
            QCOMPARE(cache.contains(key), kept.contains(key));
            QCOMPARE(QFile::exists(cache.pathOf(key)), kept.contains(key));
        }
        QCOMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), kept.size());
        for (const QString &key : std::as_const(kept)) {
            const QByteArray bytes = cache.read(key, 1000);
            QVERIFY(!bytes.isEmpty());
            QCOMPARE(bytes.count(key.at(0).toLatin1()), bytes.size());
        }
    }

    // A folder left by an earlier run: its files, their sizes and their
    // order (the last write) are taken in once, before the first use.
    void diskCacheIndexIsFilledFromTheFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("images");
        {
            PictureDiskCache earlier(folder, 1000);
            earlier.store("a", QByteArray(30, 'a'));
            earlier.store("b", QByteArray(30, 'b'));
            earlier.store("c", QByteArray(30, 'c'));
            // Written in another order than stored: c, then a, then b.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            const QList<std::pair<QString, int>> ages{{"c", 300}, {"a", 200}, {"b", 100}};
            for (const auto &[key, age] : ages) {
                QFile file(earlier.pathOf(key));
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
            }
        }
        QFile other(folder + "/notes.txt");
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write(QByteArray(500, 'x')) == 500);
        other.close();
        QVERIFY(QDir().mkpath(folder + ".cleared-1-1/old"));

        // Over budget from the start: the oldest goes at once.
        PictureDiskCache cache(folder, 70);
        QCOMPARE(cache.count(), 2);
        QCOMPARE(cache.totalBytes(), qint64(60));
        QVERIFY(!cache.contains("c"));
        QVERIFY(!QFile::exists(cache.pathOf("c")));
        QCOMPARE(cache.read("a", 1000), QByteArray(30, 'a'));
        QVERIFY(QFile::exists(folder + "/notes.txt")); // not a copy: left alone
        QVERIFY(QFileInfo::exists(folder + ".cleared-1-1/old"));
        cache.removeLeftovers(); // what an earlier clear had no time to delete
        QVERIFY(!QFileInfo::exists(folder + ".cleared-1-1"));
        QCOMPARE(cache.count(), 2);
        // "a" was just read: "b" is now the least recently used.
        cache.store("d", QByteArray(30, 'd'));
        QVERIFY(cache.contains("a"));
        QVERIFY(!cache.contains("b"));
        QVERIFY(cache.contains("d"));
        QCOMPARE(cache.totalBytes(), qint64(60));
    }

private:
    FakeService m_service;
};

QTEST_MAIN(TestRemoteImageLoader)
#include "tst_remoteimageloader.moc"
