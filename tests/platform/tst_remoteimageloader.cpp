#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/NamedImage.h"
#include "platform/RemoteImageLoader.h"

#include <QImage>
#include <QLabel>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QTest>
#include <memory>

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

        // A failure is not remembered as a picture: the next load asks again.
        RemoteImageLoader::setImage(&label, url, placeholder);
        QTRY_COMPARE(centreOf(label.pixmap()), QColor(Qt::green));
        QCOMPARE(m_service.requestCount("pic/c.png"), 2);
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

private:
    FakeService m_service;
};

QTEST_MAIN(TestRemoteImageLoader)
#include "tst_remoteimageloader.moc"
