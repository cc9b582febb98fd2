/*
 * Tests PictureCarousel, a paged picture view, together with the shared RemoteImageLoader it loads
 * through. Before each test, init resets the FakeService and clears both loader caches, so every
 * test starts with a fresh service and no cached pictures. Tests show, resize, drag, tap and set
 * the index of a carousel, then check its index, signals and grabbed pixels. They also ask the
 * service and the loader which pictures were requested, decoded or given up.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/PictureCarousel.h"
#include "platform/RemoteImageLoader.h"

#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {

// Grabs the widget into a pixmap and reads one pixel, so tests check what is actually drawn at
// that point.
QColor colourAt(QWidget *widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}
} // namespace

class TestPictureCarousel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each test function, so answers queued by one test are not left for
    // the next.
    void init()
    {
        m_service.reset();
        RemoteImageLoader::shared()->clearMemoryCache();
        RemoteImageLoader::shared()->clearDiskCache();
    }

    void turnsByItselfOnlyWithSeveralPictures_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("turns");
        QTest::addColumn<QList<int>>("indexes");
        QTest::newRow("none") << 0 << false << QList<int>{};
        QTest::newRow("one") << 1 << false << QList<int>{0};
        // Each list is the order of indexes expected from successive turns, wrapping at the end:
        // with two pictures 1, 0, 1; with three 1, 2, 0.
        QTest::newRow("two wraps") << 2 << true << QList<int>{1, 0, 1};
        QTest::newRow("three wraps") << 3 << true << QList<int>{1, 2, 0};
    }

    void turnsByItselfOnlyWithSeveralPictures()
    {
        QFETCH(int, count);
        QFETCH(bool, turns);
        QFETCH(QList<int>, indexes);
        PictureCarousel carousel;
        carousel.resize(375, 145);
        carousel.setAutoScrollInterval(400);
        QStringList urls;
        for (int i = 0; i < count; ++i)
            urls << QStringLiteral("file:///nowhere/%1.png").arg(i);
        carousel.setImageUrls(urls);
        carousel.show();
        QCOMPARE(carousel.isAutoScrolling(), turns);
        QCOMPARE(carousel.currentIndex(), 0);

        QSignalSpy changed(&carousel, &PictureCarousel::currentIndexChanged);
        // takeFirst removes each emission, so the next wait counts only a new turn; up to 1500 ms
        // is allowed for each turn at a 400 ms interval.
        for (int expected : indexes) {
            if (!turns)
                break;
            QVERIFY(changed.wait(1500));
            QCOMPARE(changed.takeFirst().at(0).toInt(), expected);
            QCOMPARE(carousel.currentIndex(), expected);
        }
        if (!turns) {
            // 600 ms is longer than the 400 ms interval, so a carousel that turned by itself would
            // have emitted by now.
            QTest::qWait(600);
            QCOMPARE(changed.count(), 0);
        }

        carousel.hide();
        QVERIFY2(!carousel.isAutoScrolling(), "a hidden carousel does not turn");
    }

    void dragTurnsAndWraps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("expected");
        // A drag of 120 px turns the page and wraps at both ends; a 20 px drag is too short and
        // springs back.
        QTest::newRow("left turns on") << 3 << 0 << -120 << 1;
        QTest::newRow("left on the last gives the first") << 3 << 2 << -120 << 0;
        QTest::newRow("right on the first gives the last") << 3 << 0 << 120 << 2;
        QTest::newRow("short drag springs back") << 3 << 1 << -20 << 1;
        QTest::newRow("one picture stays") << 1 << 0 << -120 << 0;
    }

    void dragTurnsAndWraps()
    {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(int, dx);
        QFETCH(int, expected);
        PictureCarousel carousel;
        carousel.resize(375, 145);
        carousel.setAutoScroll(false);
        QStringList urls;
        for (int i = 0; i < count; ++i)
            urls << QStringLiteral("file:///nowhere/%1.png").arg(i);
        carousel.setImageUrls(urls);
        carousel.show();
        carousel.setCurrentIndex(start);
        QSignalSpy tapped(&carousel, &PictureCarousel::tapped);

        // Near the centre of the 375 by 145 carousel.
        const QPoint from(187, 70);
        GuiFixture::drag(&carousel, from, from + QPoint(dx, 0));
        // QTRY_COMPARE waits for the page to come to rest; the 400 ms pause then checks the index
        // does not change afterwards, and a drag must not count as a tap.
        QTRY_COMPARE(carousel.currentIndex(), expected);
        QTest::qWait(400);
        QCOMPARE(carousel.currentIndex(), expected);
        QCOMPARE(tapped.count(), 0);
    }

    void tapGivesTheIndexShown()
    {
        PictureCarousel carousel;
        carousel.resize(375, 145);
        carousel.setImageUrls({"file:///a.png", "file:///b.png", "file:///c.png"});
        carousel.show();
        QSignalSpy tapped(&carousel, &PictureCarousel::tapped);
        for (int index : {2, 0, 1}) {
            carousel.setCurrentIndex(index);
            GuiFixture::tap(&carousel);
            QCOMPARE(tapped.count(), 1);
            QCOMPARE(tapped.takeFirst().at(0).toInt(), index);
        }
        // With no pictures, a tap must emit nothing.
        carousel.setImageUrls({});
        GuiFixture::tap(&carousel);
        QCOMPARE(tapped.count(), 0);
    }

    void picturesArriveAndPlaceholderStaysForFailures()
    {
        m_service.enqueue("pic/red.png", FakeService::Answer::png(QColor(Qt::red), QSize(20, 10)));
        m_service.enqueue("pic/gone.png", FakeService::Answer::raw("no", "text/plain", 404));
        PictureCarousel carousel;
        carousel.resize(200, 100);
        carousel.setAutoScroll(false);
        carousel.setPlaceholder(QStringLiteral("navBack"));
        carousel.setImageUrls({m_service.urlForPath("pic/red.png"), m_service.urlForPath("pic/gone.png")});
        carousel.show();
        // Before the picture arrives, the probe point shows the placeholder, which must differ
        // from the red picture it later shows.
        const QPoint probe(100, 30);
        const QColor placeholder = colourAt(&carousel, probe);
        QVERIFY(placeholder != QColor(Qt::red));
        QTRY_COMPARE(colourAt(&carousel, probe), QColor(Qt::red));

        // Page 1 gets a 404; once no requests are in flight, the placeholder must still be drawn
        // there.
        carousel.setCurrentIndex(1);
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QCOMPARE(colourAt(&carousel, probe), placeholder);
    }

    void picturesOfAReplacedListStayOut()
    {
        // The old picture is answered 250 ms late, after the list has already been replaced.
        m_service.enqueue("pic/old.png", FakeService::Answer::png(QColor(Qt::red), QSize(20, 10)).after(250));
        m_service.enqueue("pic/new.png", FakeService::Answer::png(QColor(Qt::blue), QSize(20, 10)));
        PictureCarousel carousel;
        carousel.resize(200, 100);
        carousel.setAutoScroll(false);
        carousel.setImageUrls({m_service.urlForPath("pic/old.png")});
        carousel.show();
        carousel.setImageUrls({m_service.urlForPath("pic/new.png")});
        // The second check waits until the late red answer has also finished, then confirms it did
        // not replace the blue picture.
        QTRY_COMPARE(colourAt(&carousel, QPoint(100, 30)), QColor(Qt::blue));
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QCOMPARE(colourAt(&carousel, QPoint(100, 30)), QColor(Qt::blue));
    }

    // Only the picture on show and its neighbours are asked for, at the
    // carousel's size; a turn asks for the next ones.
    void asksOnlyForThePagesAroundTheOneShown()
    {
        constexpr int kPages = 10;
        // Every request gets a red picture; the guard clears this fallback when the test returns,
        // even on an early failed check.
        m_service.setFallback([](const FakeService::Request &) -> std::optional<FakeService::Answer> {
            return FakeService::Answer::png(QColor(Qt::red), QSize(20, 10));
        });
        auto restore = qScopeGuard([this] { m_service.setFallback({}); });
        QStringList urls;
        for (int i = 0; i < kPages; ++i)
            urls << m_service.urlForPath(QStringLiteral("page/%1.png").arg(i));
        PictureCarousel carousel;
        carousel.resize(200, 100);
        carousel.setAutoScroll(false);
        carousel.setImageUrls(urls);
        QCOMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0); // not on show yet
        carousel.show();
        // The request path gives the page number, e.g. "page/7.png" becomes "7.png", then "7",
        // then 7.
        auto asked = [&] {
            QList<int> pages;
            for (const FakeService::Request &request : m_service.requests())
                pages << request.path.section('/', 1).section('.', 0, 0).toInt();
            std::sort(pages.begin(), pages.end());
            return pages;
        };
        // Page 0 on show plus its neighbours 1 and 9, with 9 reached by wrapping.
        QTRY_COMPARE(asked(), (QList<int>{0, 1, 9}));
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QTRY_COMPARE(colourAt(&carousel, QPoint(100, 50)), QColor(Qt::red));
        carousel.setCurrentIndex(5);
        // The request list only grows, so index 5 adds 4, 5 and 6 to the earlier 0, 1 and 9.
        QTRY_COMPARE(asked(), (QList<int>{0, 1, 4, 5, 6, 9}));
        QTRY_COMPARE(colourAt(&carousel, QPoint(100, 50)), QColor(Qt::red));
        // Once every answer is out, no further pages may have been asked for.
        QVERIFY(m_service.waitForAnswers());
        QCOMPARE(asked(), (QList<int>{0, 1, 4, 5, 6, 9}));
    }

    // A carousel resized while its picture is on its way asks again at each
    // new size; the sizes given up are not decoded.
    void resizedWhileLoadingDecodesOnlyTheLatestSize()
    {
        m_service.setFallback([](const FakeService::Request &) -> std::optional<FakeService::Answer> {
            // A 400 by 200 picture answered after 300 ms, longer than the three resizes take.
            return FakeService::Answer::png(QColor(Qt::red), QSize(400, 200)).after(300);
        });
        auto restore = qScopeGuard([this] { m_service.setFallback({}); });
        const QString url = m_service.urlForPath("page/resized.png");
        std::atomic<int> decodes{0};
        // The probe captures decodes by reference; the guard is declared after decodes, so the
        // probe is cleared before decodes goes out of scope.
        RemoteImageLoader::setDecodeProbe([&] { ++decodes; });
        auto noProbe = qScopeGuard([] { RemoteImageLoader::setDecodeProbe(nullptr); });

        // A child widget: its resizes take effect at once.
        QWidget host;
        host.resize(400, 120);
        auto *carousel = new PictureCarousel(&host);
        carousel->setAutoScroll(false);
        carousel->resize(200, 100);
        carousel->setImageUrls({url});
        host.show();
        QVERIFY(m_service.waitForRequest("page/resized.png"));
        // Three widths, 20 ms apart, all while the first request is still waiting on its answer.
        for (const int width : {250, 300, 350}) {
            QTest::qWait(20);
            carousel->resize(width, 100);
        }
        QTRY_COMPARE(colourAt(carousel, QPoint(175, 50)), QColor(Qt::red));
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        GuiFixture::settle();
        // Despite four sizes, the service sees one request and the loader decodes once.
        QCOMPARE(decodes.load(), 1);
        QCOMPARE(m_service.requestCount("page/resized.png"), 1);
    }

    // A page turned away from gives up its picture, also one still on its
    // way, so a trickling picture holds no download for pages not shown;
    // it is no failure of the address.
    void turningAwayGivesUpAPictureOnItsWay()
    {
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            // Page 1 is streamed with a slow tail, so its download is still running when the page
            // turns away.
            if (request.path == "page/1.png")
                return FakeService::Answer::streamed(64 * 1024, "image/png").slowTail(1024, 100);
            return FakeService::Answer::png(QColor(Qt::red), QSize(20, 10));
        });
        auto restore = qScopeGuard([this] { m_service.setFallback({}); });
        QStringList urls;
        for (int i = 0; i < 5; ++i)
            urls << m_service.urlForPath(QStringLiteral("page/%1.png").arg(i));
        PictureCarousel carousel;
        carousel.resize(200, 100);
        carousel.setAutoScroll(false);
        carousel.setImageUrls(urls);
        carousel.show();
        // Page 0 on show asks for neighbour 1; at index 3 the neighbours are 2 and 4, so page 1's
        // download must stop, and it must not be remembered as a failed address.
        QVERIFY(m_service.waitForRequest("page/1.png"));
        QTRY_COMPARE(RemoteImageLoader::shared()->downloadsRunning(), 1);
        carousel.setCurrentIndex(3);
        QTRY_COMPARE(RemoteImageLoader::shared()->downloadsRunning(), 0);
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QCOMPARE(RemoteImageLoader::shared()->failuresRemembered(), 0);
    }

    // However many pages, the dots stay clear of both edges and the one of
    // the page shown is among them.
    void dotsStayWithinTheWidth_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("current");
        QTest::newRow("three, first") << 3 << 0;
        // Rows are placed around where the dots stop fitting: 28 fit the 375 px width and 29 is
        // one more.
        QTest::newRow("as many as fit, last") << 28 << 27;
        QTest::newRow("one more than fits, first") << 29 << 0;
        QTest::newRow("forty, last") << 40 << 39;
        QTest::newRow("ten thousand, first") << 10000 << 0;
        QTest::newRow("ten thousand, middle") << 10000 << 5000;
        QTest::newRow("ten thousand, last") << 10000 << 9999;
    }

    void dotsStayWithinTheWidth()
    {
        QFETCH(int, pages);
        QFETCH(int, current);
        PictureCarousel carousel;
        carousel.resize(375, 145);
        carousel.setAutoScroll(false);
        carousel.setDotColor(Qt::blue);
        carousel.setCurrentDotColor(Qt::red);
        QStringList urls;
        for (int i = 0; i < pages; ++i)
            urls << QStringLiteral("file:///nowhere/%1.png").arg(i);
        carousel.setImageUrls(urls);
        carousel.setCurrentIndex(current);
        const QImage image = carousel.grab().toImage();
        int left = image.width();
        int right = -1;
        int currentDots = 0;
        // Scans every pixel for strong red (current dot) or strong blue (other dots), tracking the
        // leftmost and rightmost such column and counting red pixels.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
                const bool blue = c.blue() > 200 && c.red() < 60 && c.green() < 60;
                if (!red && !blue)
                    continue;
                left = qMin(left, x);
                right = qMax(right, x);
                currentDots += red;
            }
        }
        QVERIFY2(currentDots > 0, "the page shown has no dot");
        // No dot pixel may sit in the first or last column.
        QVERIFY2(left > 0 && right < image.width() - 1,
                 qPrintable(QStringLiteral("dots from %1 to %2 of %3").arg(left).arg(right).arg(image.width())));
        // Centred.
        QVERIFY(qAbs(left - (image.width() - 1 - right)) <= 2);
    }

private:
    // One service for all tests, reset in init before each.
    FakeService m_service;
};

QTEST_MAIN(TestPictureCarousel)
#include "tst_picturecarousel.moc"
