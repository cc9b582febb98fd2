// Pictures keep their proportions in boxes of other proportions: goods
// pictures show whole inside their box, carousel art covers its page.
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/PaintedGoodsGrid.h"
#include "platform/PictureCarousel.h"
#include "platform/PictureFit.h"
#include "platform/RemoteImageLoader.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace {
const QColor kCanvas(0, 0, 255);
const QColor kGround(0, 200, 0);
const QColor kMark(255, 0, 0);

// A picture of the given size: green, with a red circle in its middle a
// third of its shorter side across.
QImage markedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kMark);
    const int d = qMin(size.width(), size.height()) / 3;
    p.drawEllipse(QRect(size.width() / 2 - d / 2, size.height() / 2 - d / 2, d, d));
    return image;
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// The bounds of the pixels of colour within area of image.
QRect boundsOf(const QImage &image, QColor colour, QRect area)
{
    QRect bounds;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), colour))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The circle came out round: as wide as high, give or take the edge pixels.
bool round(const QRect &circle)
{
    return circle.isValid() && circle.width() > 6 && qAbs(circle.width() - circle.height()) <= 2;
}
} // namespace

class TestPictureFit : public QObject
{
    Q_OBJECT

    FakeService m_service;

private Q_SLOTS:
    void init()
    {
        m_service.reset();
        RemoteImageLoader::shared()->clearMemoryCache();
        RemoteImageLoader::shared()->clearDiskCache();
    }

    void drawnPictureKeepsItsShape_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<PictureFit::Mode>("mode");
        QTest::newRow("square goods, goods row box") << QSize(400, 400) << QSize(180, 110) << PictureFit::Fit;
        QTest::newRow("square goods, goods grid box") << QSize(400, 400) << QSize(187, 125) << PictureFit::Fit;
        QTest::newRow("square goods, square box") << QSize(400, 400) << QSize(120, 120) << PictureFit::Fit;
        QTest::newRow("tall picture, wide box") << QSize(200, 400) << QSize(160, 90) << PictureFit::Fit;
        QTest::newRow("art cut to a square") << QSize(750, 290) << QSize(100, 100) << PictureFit::Fill;
        QTest::newRow("tall picture cut to a wide page") << QSize(200, 400) << QSize(300, 100) << PictureFit::Fill;
        // Art covers its box when that cuts off little, else shows whole
        // with its edges drawn on.
        QTest::newRow("carousel at 320") << QSize(750, 290) << QSize(320, 145) << PictureFit::Art;
        QTest::newRow("carousel at 375") << QSize(750, 290) << QSize(375, 145) << PictureFit::Art;
        QTest::newRow("carousel at 414") << QSize(750, 290) << QSize(414, 145) << PictureFit::Art;
        QTest::newRow("goods list carousel at 320") << QSize(750, 290) << QSize(320, 155) << PictureFit::Art;
        QTest::newRow("art in a square") << QSize(750, 290) << QSize(100, 100) << PictureFit::Art;
    }

    void drawnPictureKeepsItsShape()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(PictureFit::Mode, mode);
        QImage canvas(box + QSize(40, 40), QImage::Format_RGB32);
        canvas.fill(kCanvas);
        const QRect target(QPoint(20, 20), box);
        {
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            PictureFit::draw(&p, target, QPixmap::fromImage(markedPicture(picture)), mode);
        }
        const QRect circle = boundsOf(canvas, kMark, canvas.rect());
        QVERIFY2(round(circle), qPrintable(QStringLiteral("%1 x %2").arg(circle.width()).arg(circle.height())));
        QVERIFY(qAbs(circle.center().x() - target.center().x()) <= 1);
        QVERIFY(qAbs(circle.center().y() - target.center().y()) <= 1);

        // Nothing is drawn outside the box.
        QImage outside = canvas.copy();
        QPainter(&outside).fillRect(target, kCanvas);
        QCOMPARE(boundsOf(outside, kGround, outside.rect()), QRect());
        const QRect drawn = boundsOf(canvas, kGround, target) | circle;
        if (mode != PictureFit::Fit) {
            // The box is covered.
            QCOMPARE(drawn, target);
            if (mode == PictureFit::Art) {
                // Never more than a tenth cut off: the picture is drawn at
                // most a ninth larger than it would be whole in the box.
                const qreal whole = qMin(qreal(box.width()) / picture.width(), qreal(box.height()) / picture.height());
                const qreal diameter = qMin(picture.width(), picture.height()) / 3 * whole;
                QVERIFY2(circle.width() <= diameter / 0.9 + 2, qPrintable(QString::number(circle.width())));
            }
        } else {
            // The whole picture, as large as the box lets it be.
            QVERIFY(drawn.width() >= box.width() - 1 || drawn.height() >= box.height() - 1);
            const qreal ratio = qreal(picture.width()) / picture.height();
            QVERIFY2(qAbs(qreal(drawn.width()) / drawn.height() - ratio) < 0.03,
                     qPrintable(QStringLiteral("%1 x %2").arg(drawn.width()).arg(drawn.height())));
        }
    }

    // The goods grid and the carousel as the screens show them, at each
    // phone width.
    void screensKeepPicturesRound_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("320") << 320;
        QTest::newRow("375") << 375;
        QTest::newRow("414") << 414;
    }

    void screensKeepPicturesRound()
    {
        QFETCH(int, width);
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path == "pic/goods.png")
                return FakeService::Answer::png(markedPicture(QSize(400, 400)));
            if (request.path == "pic/art.png")
                return FakeService::Answer::png(markedPicture(QSize(750, 290)));
            return std::nullopt;
        });

        PaintedGoodsGrid grid;
        grid.resize(width, 400);
        grid.setItemMaker([this](const QVariant &) {
            return PaintedGoodsGrid::Item{m_service.urlForPath("pic/goods.png"), QString(), QStringLiteral("好物"), {}};
        });
        grid.setItems({1, 2});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QRect item = grid.itemRect(0);
        QRect circle;
        QVERIFY(QTest::qWaitFor([&] {
            circle = boundsOf(grid.viewport()->grab().toImage(), kMark, item);
            return circle.isValid();
        }));
        QVERIFY2(round(circle), qPrintable(QStringLiteral("%1 x %2").arg(circle.width()).arg(circle.height())));

        PictureCarousel carousel;
        carousel.resize(width, 145);
        carousel.setAutoScroll(false);
        carousel.setImageUrls({m_service.urlForPath("pic/art.png")});
        carousel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&carousel));
        QImage shot;
        QVERIFY(QTest::qWaitFor([&] {
            shot = carousel.grab().toImage();
            return boundsOf(shot, kMark, shot.rect()).isValid();
        }));
        circle = boundsOf(shot, kMark, shot.rect());
        QVERIFY2(round(circle), qPrintable(QStringLiteral("%1 x %2").arg(circle.width()).arg(circle.height())));
        // Covered from edge to edge.
        QCOMPARE(boundsOf(shot, kCanvas, shot.rect()), QRect());
    }

    // A label that stretches its remote picture shows it in its own
    // proportions, also after it changes size.
    void stretchingLabelsKeepPicturesRound()
    {
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path == "pic/art.png")
                return FakeService::Answer::png(markedPicture(QSize(750, 290)));
            return std::nullopt;
        });
        QLabel label;
        label.setScaledContents(true);
        label.resize(320, 84);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        RemoteImageLoader::setImage(&label, m_service.urlForPath("pic/art.png"));
        QRect circle;
        QVERIFY(QTest::qWaitFor([&] {
            circle = boundsOf(label.grab().toImage(), kMark, label.rect());
            return circle.isValid();
        }));
        QVERIFY2(round(circle), qPrintable(QStringLiteral("%1 x %2").arg(circle.width()).arg(circle.height())));
        label.resize(200, 150);
        GuiFixture::settle();
        circle = boundsOf(label.grab().toImage(), kMark, label.rect());
        QVERIFY2(round(circle), qPrintable(QStringLiteral("%1 x %2").arg(circle.width()).arg(circle.height())));
    }
};

QTEST_MAIN(TestPictureFit)
#include "tst_picturefit.moc"
