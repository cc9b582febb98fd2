// Pictures keep their proportions in boxes of other proportions: goods
// pictures show whole inside their box, carousel art covers its page.
#include "CalibrationPicture.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/PaintedGoodsGrid.h"
#include "platform/PictureCarousel.h"
#include "platform/PictureFit.h"
#include "platform/RemoteImageLoader.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

namespace {
// Checks that pictures drawn by PictureFit, the goods grid, the carousel and stretching labels
// keep their proportions. Each test picture carries a round mark in its middle: a red circle, or
// the calibration picture's disc. The test draws or grabs the result and measures the mark's
// bounding box by colour. A round mark centred in its box shows the shape survived. Further checks
// look at pixels outside the target, whether the box is covered, and whether the ground shows
// between picture and bands.
const QColor kCanvas(0, 0, 255);
// The three colours differ by at least 200 in some channel, so near()'s tolerance of 40 per
// channel never takes one for another.
const QColor kGround(0, 200, 0);
const QColor kMark(255, 0, 0);

// A picture of the given size: green, with a red circle in its middle a
// third of its shorter side across.
QImage markedPicture(QSize size)
{
    // RGB32 has no alpha, so the pixels read back are the colours painted.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter p(&image);
    // Antialiasing blends the circle's rim into the green; rim pixels may match neither colour,
    // which is why round() allows two pixels of difference.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kMark);
    // Integer division: for 750x290, d = 290/3 = 96, and the circle's square starts at (375-48,
    // 145-48) = (327, 97).
    const int d = qMin(size.width(), size.height()) / 3;
    p.drawEllipse(QRect(size.width() / 2 - d / 2, size.height() / 2 - d / 2, d, d));
    return image;
}

// Tolerates the shades that smooth scaling and antialiasing produce near a colour.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// The bounds of the pixels of colour within area of image.
QRect boundsOf(const QImage &image, QColor colour, QRect area)
{
    // Starts null; uniting a null QRect with a 1x1 rect yields that rect, so an invalid result
    // means no pixel matched, which callers test with isValid().
    QRect bounds;
    // Clipping keeps pixelColor() inside the image when an area reaches past it.
    area &= image.rect();
    // bottom() and right() are the last row and column inside, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), colour))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The circle came out round: as wide as high, give or take the edge pixels.
bool round(const QRect &circle)
{
    // The width over 6 rejects a few stray pixels; e.g. 400x400 fitted into 180x110 scales by
    // 0.275, giving a circle about 36 px across.
    return circle.isValid() && circle.width() > 6 && qAbs(circle.width() - circle.height()) <= 2;
}
} // namespace

// One FakeService serves every test; init() resets it before each.
class TestPictureFit : public QObject
{
    Q_OBJECT

    FakeService m_service;

private Q_SLOTS:
    // Qt Test calls init() before each test function and each data row, so no picture or answer
    // carries over between them.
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
        // Whole scale is min(414/750, 145/290) = 0.5 and covering needs 0.552, 1.104 times as
        // large, within the 1/0.9 ≈ 1.111 the Art check allows.
        QTest::newRow("carousel at 414") << QSize(750, 290) << QSize(414, 145) << PictureFit::Art;
        // Whole scale 0.4267 against 0.534 to cover, 1.25 times as large, so only a picture shown
        // whole with bands passes.
        QTest::newRow("goods list carousel at 320") << QSize(750, 290) << QSize(320, 155) << PictureFit::Art;
        // Whole scale is 100/750 = 0.133 and covering needs 100/290 = 0.345, far past a ninth
        // larger, so the box can only be covered by bands.
        QTest::newRow("art in a square") << QSize(750, 290) << QSize(100, 100) << PictureFit::Art;
    }

    void drawnPictureKeepsItsShape()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(PictureFit::Mode, mode);
        // A 20 px border of canvas colour round the box catches anything drawn outside it.
        QImage canvas(box + QSize(40, 40), QImage::Format_RGB32);
        canvas.fill(kCanvas);
        const QRect target(QPoint(20, 20), box);
        {
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            PictureFit::draw(&p, target, QPixmap::fromImage(markedPicture(picture)), mode);
        }
        // The whole canvas is searched, so a circle spilling past the box is still measured in
        // full.
        const QRect circle = boundsOf(canvas, kMark, canvas.rect());
        QVERIFY2(round(circle), qPrintable(QStringLiteral("%1 x %2").arg(circle.width()).arg(circle.height())));
        // QRect::center() rounds down, so the centres are allowed one pixel apart.
        QVERIFY(qAbs(circle.center().x() - target.center().x()) <= 1);
        QVERIFY(qAbs(circle.center().y() - target.center().y()) <= 1);

        // Nothing is drawn outside the box.
        QImage outside = canvas.copy();
        // Painting over the box leaves only what was drawn outside it.
        QPainter(&outside).fillRect(target, kCanvas);
        QCOMPARE(boundsOf(outside, kGround, outside.rect()), QRect());
        // The red pixels are united in so the circle counts toward the drawn extent as well.
        const QRect drawn = boundsOf(canvas, kGround, target) | circle;
        if (mode != PictureFit::Fit) {
            // The box is covered.
            QCOMPARE(drawn, target);
            if (mode == PictureFit::Art) {
                // Never more than a tenth cut off: the picture is drawn at
                // most a ninth larger than it would be whole in the box.
                const qreal whole = qMin(qreal(box.width()) / picture.width(), qreal(box.height()) / picture.height());
                const qreal diameter = qMin(picture.width(), picture.height()) / 3 * whole;
                // The extra 2 px allow for antialiased rim pixels.
                QVERIFY2(circle.width() <= diameter / 0.9 + 2, qPrintable(QString::number(circle.width())));
            }
        } else {
            // The whole picture, as large as the box lets it be.
            QVERIFY(drawn.width() >= box.width() - 1 || drawn.height() >= box.height() - 1);
            const qreal ratio = qreal(picture.width()) / picture.height();
            // E.g. 200x400 in 160x90 draws about 45x90, a ratio of 0.5 within 0.03.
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
        // Answers the two paths with marked pictures and nullopt for any other.
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path == "pic/goods.png")
                return FakeService::Answer::png(markedPicture(QSize(400, 400)));
            if (request.path == "pic/art.png")
                return FakeService::Answer::png(markedPicture(QSize(750, 290)));
            return std::nullopt;
        });

        PaintedGoodsGrid grid;
        grid.resize(width, 400);
        // Every item gets the same goods picture; the QVariant passed in is ignored.
        grid.setItemMaker([this](const QVariant &) {
            return PaintedGoodsGrid::Item{m_service.urlForPath("pic/goods.png"), QString(), QStringLiteral("好物"), {}};
        });
        grid.setItems({1, 2});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The search is kept to the first item's rectangle so only its picture is measured.
        const QRect item = grid.itemRect(0);
        QRect circle;
        // Pictures arrive asynchronously, so grabs repeat until red appears or qWaitFor times out.
        QVERIFY(QTest::qWaitFor([&] {
            circle = boundsOf(grid.viewport()->grab().toImage(), kMark, item);
            return circle.isValid();
        }));
        QVERIFY2(round(circle), qPrintable(QStringLiteral("%1 x %2").arg(circle.width()).arg(circle.height())));

        PictureCarousel carousel;
        carousel.resize(width, 145);
        // With auto scroll off the page does not move between the grab that finds the circle and
        // its measurement.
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
        // 320x84 is about 3.8:1 against the picture's 2.6:1, so a plain stretch would flatten the
        // circle.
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
        // A new shape, 1.33:1; settle() runs before the grab because the picture is already there
        // and no wait loop follows.
        label.resize(200, 150);
        GuiFixture::settle();
        circle = boundsOf(label.grab().toImage(), kMark, label.rect());
        QVERIFY2(round(circle), qPrintable(QStringLiteral("%1 x %2").arg(circle.width()).arg(circle.height())));
    }

    // Where a picture shows whole with bands beside it, picture and bands
    // meet on whole pixels: nothing of the ground behind shows between
    // them, and the bands carry the picture's own edge.
    void bandsMeetThePictureOnWholePixels_data()
    {
        // Some boxes start at (10, 5) so a non-zero origin is rounded onto whole pixels too.
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("box");
        QTest::newRow("wide art, carousel at 320") << QSize(750, 290) << QRect(0, 0, 320, 145);
        QTest::newRow("4:3 art, carousel at 320") << QSize(400, 300) << QRect(0, 0, 320, 145);
        QTest::newRow("4:3 art, carousel at 375") << QSize(400, 300) << QRect(0, 0, 375, 145);
        QTest::newRow("4:3 art, carousel at 414") << QSize(400, 300) << QRect(0, 0, 414, 145);
        // 375x145 in 300x100: whole scale 0.69, covering needs 0.8, 1.16 times as large, so the
        // picture shows whole with bands at its sides.
        QTest::newRow("promotion at 320") << QSize(375, 145) << QRect(10, 5, 300, 100);
        QTest::newRow("promotion at 375") << QSize(375, 145) << QRect(10, 5, 355, 100);
        QTest::newRow("promotion at 414") << QSize(375, 145) << QRect(10, 5, 394, 100);
    }

    void bandsMeetThePictureOnWholePixels()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, box);
        // The canvas is 20 px wider and 10 px higher than the box, leaving white beyond its right
        // and bottom edges.
        QImage canvas(box.size() + QSize(20, 10), QImage::Format_RGB32);
        // White is the ground; lightPixel() reports one showing inside the box, and an x below
        // zero means none was found.
        canvas.fill(Qt::white);
        {
            // As the carousel and the painted rows paint.
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setRenderHint(QPainter::Antialiasing);
            PictureFit::draw(&p, box, QPixmap::fromImage(CalibrationPicture::make(picture)), PictureFit::Art);
        }
        const QPoint light = CalibrationPicture::lightPixel(canvas, box);
        // The found point is printed when the check fails.
        QVERIFY2(light.x() < 0, qPrintable(QStringLiteral("light at %1, %2").arg(light.x()).arg(light.y())));
        const QRect disc = CalibrationPicture::disc(canvas, box);
        QVERIFY2(CalibrationPicture::isRound(disc), qPrintable(QStringLiteral("%1 x %2").arg(disc.width()).arg(disc.height())));
        // The box's corners lie in the bands: the picture's edge colour.
        for (const QPoint corner : {box.topLeft(), box.bottomRight()})
            QVERIFY(CalibrationPicture::boundsOf(canvas, CalibrationPicture::kEdge, QRect(corner, QSize(1, 1))).isValid());
    }

    // The carousel as the screens show it: at every phone width, pictures
    // whose proportions leave bands meet them without a seam.
    void carouselBandsShowNoSeam_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("wide art at 320") << 320 << QSize(750, 290);
        QTest::newRow("4:3 art at 320") << 320 << QSize(400, 300);
        QTest::newRow("4:3 art at 375") << 375 << QSize(400, 300);
        QTest::newRow("4:3 art at 414") << 414 << QSize(400, 300);
    }

    void carouselBandsShowNoSeam()
    {
        QFETCH(int, width);
        QFETCH(QSize, picture);
        // picture is captured by value, so the lambda holds its own copy of the row's size.
        m_service.setFallback([picture](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path == "pic/calibration.png")
                return FakeService::Answer::png(CalibrationPicture::make(picture));
            return std::nullopt;
        });
        // The guard clears the fallback when the function returns, including an early return from
        // a failed QVERIFY.
        auto clearFallback = qScopeGuard([this] { m_service.setFallback({}); });
        QWidget page;
        // A white page behind the carousel makes any seam between picture and bands show as a
        // light pixel.
        page.setStyleSheet(QStringLiteral("background: white;"));
        page.resize(width, 145);
        // The page owns the carousel and deletes it with itself.
        auto *carousel = new PictureCarousel(&page);
        carousel->setGeometry(0, 0, width, 145);
        carousel->setImageUrls({m_service.urlForPath("pic/calibration.png")});
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QImage shot;
        QVERIFY(QTest::qWaitFor([&] {
            shot = page.grab().toImage();
            return CalibrationPicture::shows(shot, shot.rect());
        }));
        const QPoint light = CalibrationPicture::lightPixel(shot, shot.rect());
        QVERIFY2(light.x() < 0, qPrintable(QStringLiteral("light at %1, %2").arg(light.x()).arg(light.y())));
        const QRect disc = CalibrationPicture::disc(shot, shot.rect());
        QVERIFY2(CalibrationPicture::isRound(disc), qPrintable(QStringLiteral("%1 x %2").arg(disc.width()).arg(disc.height())));
    }

    // A carousel of goods shows each picture whole, every edge of it, on
    // whole pixels.
    void goodsCarouselShowsEveryEdge_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("4:3 at 320") << 320 << QSize(400, 300);
        QTest::newRow("4:3 at 375") << 375 << QSize(400, 300);
        QTest::newRow("4:3 at 414") << 414 << QSize(400, 300);
        QTest::newRow("tall at 375") << 375 << QSize(300, 400);
    }

    void goodsCarouselShowsEveryEdge()
    {
        QFETCH(int, width);
        QFETCH(QSize, picture);
        // The same edge colours build the picture and later check it; missingEdges() returns the
        // names of edges not found, so an empty list means every edge shows.
        const QList<QColor> edges = CalibrationPicture::distinctEdges();
        m_service.setFallback([picture, edges](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path == "pic/goods.png")
                return FakeService::Answer::png(CalibrationPicture::make(picture, edges));
            return std::nullopt;
        });
        auto clearFallback = qScopeGuard([this] { m_service.setFallback({}); });
        PictureCarousel carousel;
        // Fit mode shows the goods picture whole rather than cropped.
        carousel.setPictureMode(PictureFit::Fit);
        // E.g. 375 wide gives 300 high; a 4:3 picture scales by min(375/400, 300/300) = 0.9375 to
        // 375x281.25, a fractional height that must still land on whole pixels.
        carousel.resize(width, width * 4 / 5);
        carousel.setImageUrls({m_service.urlForPath("pic/goods.png")});
        carousel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&carousel));
        QImage shot;
        QVERIFY(QTest::qWaitFor([&] {
            shot = carousel.grab().toImage();
            return CalibrationPicture::shows(shot, shot.rect());
        }));
        QCOMPARE(CalibrationPicture::missingEdges(shot, shot.rect(), edges), QStringList());
        const QRect disc = CalibrationPicture::disc(shot, shot.rect());
        QVERIFY2(CalibrationPicture::isRound(disc), qPrintable(QStringLiteral("%1 x %2").arg(disc.width()).arg(disc.height())));
    }

    // A stretching label with margins draws its picture inside them: the
    // picture is shaped for that rectangle, not the whole label.
    void labelsShapeForTheirContents_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<int>("margin");
        QTest::newRow("top margin at 320") << QSize(320, 110) << QMargins(0, 10, 0, 0) << 0;
        QTest::newRow("top margin at 375") << QSize(375, 110) << QMargins(0, 10, 0, 0) << 0;
        QTest::newRow("top margin at 414") << QSize(414, 110) << QMargins(0, 10, 0, 0) << 0;
        // The contents margins and the label's own margin shrink the drawing rectangle from both
        // sides.
        QTest::newRow("margins and a margin all round") << QSize(375, 110) << QMargins(20, 10, 0, 6) << 8;
    }

    void labelsShapeForTheirContents()
    {
        QFETCH(QSize, size);
        QFETCH(QMargins, margins);
        QFETCH(int, margin);
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path == "pic/coin.png")
                return FakeService::Answer::png(CalibrationPicture::make(QSize(750, 290)));
            return std::nullopt;
        });
        auto clearFallback = qScopeGuard([this] { m_service.setFallback({}); });
        QLabel label;
        label.setScaledContents(true);
        // The label's margin is applied inside its contents rectangle; the inside rectangle below
        // subtracts it on every side.
        label.setMargin(margin);
        label.resize(size);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        RemoteImageLoader::setImage(&label, m_service.urlForPath("pic/coin.png"));
        QVERIFY(QTest::qWaitFor([&] { return CalibrationPicture::shows(label.grab().toImage(), label.rect()); }));
        // Margins set after the picture came shape it again.
        label.setContentsMargins(margins);
        // settle() gives the label time to reshape the picture for its new contents rectangle
        // before the grab.
        GuiFixture::settle();
        const QImage shot = label.grab().toImage();
        const QRect disc = CalibrationPicture::disc(shot, label.rect());
        QVERIFY2(CalibrationPicture::isRound(disc), qPrintable(QStringLiteral("%1 x %2").arg(disc.width()).arg(disc.height())));
        // Nothing of the picture outside the rectangle it is drawn in.
        const QRect inside = label.contentsRect().adjusted(margin, margin, -margin, -margin);
        // The union equals inside only when every ground pixel lies within it, or when none is
        // found, since a null rectangle united with inside is inside.
        QCOMPARE(CalibrationPicture::boundsOf(shot, CalibrationPicture::kGround, label.rect()) | inside, inside);
    }
};

// QTEST_MAIN builds a QApplication, which showing and grabbing widgets needs.
QTEST_MAIN(TestPictureFit)
#include "tst_picturefit.moc"
