#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/PictureCarousel.h"
#include "platform/RemoteImageLoader.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

QColor colourAt(QWidget *widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}
} // namespace

class TestPictureCarousel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        for (int expected : indexes) {
            if (!turns)
                break;
            QVERIFY(changed.wait(1500));
            QCOMPARE(changed.takeFirst().at(0).toInt(), expected);
            QCOMPARE(carousel.currentIndex(), expected);
        }
        if (!turns) {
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

        const QPoint from(187, 70);
        GuiFixture::drag(&carousel, from, from + QPoint(dx, 0));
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
        const QPoint probe(100, 30);
        const QColor placeholder = colourAt(&carousel, probe);
        QVERIFY(placeholder != QColor(Qt::red));
        QTRY_COMPARE(colourAt(&carousel, probe), QColor(Qt::red));

        carousel.setCurrentIndex(1);
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QCOMPARE(colourAt(&carousel, probe), placeholder);
    }

    void picturesOfAReplacedListStayOut()
    {
        m_service.enqueue("pic/old.png", FakeService::Answer::png(QColor(Qt::red), QSize(20, 10)).after(250));
        m_service.enqueue("pic/new.png", FakeService::Answer::png(QColor(Qt::blue), QSize(20, 10)));
        PictureCarousel carousel;
        carousel.resize(200, 100);
        carousel.setAutoScroll(false);
        carousel.setImageUrls({m_service.urlForPath("pic/old.png")});
        carousel.show();
        carousel.setImageUrls({m_service.urlForPath("pic/new.png")});
        QTRY_COMPARE(colourAt(&carousel, QPoint(100, 30)), QColor(Qt::blue));
        QTRY_COMPARE(RemoteImageLoader::shared()->requestsInFlight(), 0);
        QCOMPARE(colourAt(&carousel, QPoint(100, 30)), QColor(Qt::blue));
    }

private:
    FakeService m_service;
};

QTEST_MAIN(TestPictureCarousel)
#include "tst_picturecarousel.moc"
