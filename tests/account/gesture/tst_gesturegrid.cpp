/*
 * Tests the nine-circle gesture grid, PCCircleView, by calling its touch handlers directly or by
 * sending real mouse and touch events. Recorder turns each delegate callback into a string such as
 * "login:2:123:0", so one list comparison checks which callback fired, its type, its pattern and
 * its verdict; in these tests Setting reports 1 and Login 2. init wipes the documents directory
 * and the stored settings, then makes u1001 the session uid. initTestCase cuts every DelayedStep
 * delay to zero, so the grid's delayed resets run on the event loop, and runDelayedSteps waits for
 * them before a test checks the cleared state. Patterns are stored only as salted digests, so
 * tests compare them through GesturePatternDigest::matches.
 */
#include "GuiFixture.h"
#include "account/gesture/GesturePatternDigest.h"
#include "account/gesture/PCCircle.h"
#include "account/gesture/PCCircleView.h"
#include "account/gesture/PCCircleViewConst.h"
#include "platform/DelayedStep.h"
#include "service/AppConfig.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointingDevice>
#include <QTest>
#include <memory>

namespace {
// Records what the grid reports.
class Recorder : public QObject, public CircleViewDelegate
{
public:
    // One entry per delegate call, in call order; tests compare the whole list or take entries
    // from its front.
    QStringList calls;
    void connectCirclesLessThanNeedWithGesture(PCCircleView *, int type, const QString &g) override
    {
        // type and gesture are joined with colons, so "less:1:123" reads as a Setting grid
        // refusing 1-2-3.
        calls << QStringLiteral("less:%1:%2").arg(type).arg(g);
    }
    void didCompleteSetFirstGesture(PCCircleView *, int type, const QString &g) override
    {
        calls << QStringLiteral("first:%1:%2").arg(type).arg(g);
    }
    void didCompleteSetSecondGesture(PCCircleView *, int type, const QString &g, bool equal) override
    {
        // The bool argument is formatted as a number, so a match prints 1 and a mismatch prints 0.
        calls << QStringLiteral("second:%1:%2:%3").arg(type).arg(g).arg(equal);
    }
    void didCompleteLoginGesture(PCCircleView *, int type, const QString &g, bool equal) override
    {
        calls << QStringLiteral("login:%1:%2:%3").arg(type).arg(g).arg(equal);
    }
};

// The centre of circle tag (1 to 9) in the grid.
QPointF centre(const PCCircleView &grid, int tag)
{
    // Tags count from 1 and the list counts from 0, so tag 5 is circles().at(4), whose geometry is
    // in grid coordinates.
    return QRectF(grid.circles().at(tag - 1)->geometry()).center();
}

// A path through points: the first begins the touch, the rest move it,
// then the touch ends. "5.5" style points are given as QPointF directly.
void draw(PCCircleView &grid, const QList<QPointF> &points)
{
    // The grid's handlers are called directly, with no events, so the widget does not need to be
    // shown.
    grid.touchesBegan(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        grid.touchesMoved(points.at(i));
    grid.touchesEnded();
}

void drawTags(PCCircleView &grid, const QString &tags)
{
    QList<QPointF> points;
    // Each character must be a digit from 1 to 9; any other character gives a value outside the
    // list.
    for (const QChar c : tags)
        points << centre(grid, c.digitValue());
    draw(grid, points);
}

// Whether the drawn line's blue shows around a point (antialiased, so
// spread over neighbouring rows).
bool lineNear(const QImage &image, QPoint at)
{
    // Five pixels are checked in one column, from 2 above the point to 2 below, because
    // antialiasing spreads the line over several rows.
    for (int dy = -2; dy <= 2; ++dy) {
        const QColor c = image.pixelColor(at + QPoint(0, dy));
        // Roughly the line's blue: opaque enough, strong blue and green, little red. A red error
        // line fails this test.
        if (c.alpha() > 60 && c.blue() > 150 && c.red() < 120 && c.green() > 100)
            return true;
    }
    return false;
}

const QString kUid = QStringLiteral("u1001");

// Delays are cut to nothing in these tests. Steps of one delay run in the
// order they were asked for, so once a step asked for now has run, every
// step the grid asked for before it has run too.
bool runDelayedSteps(QObject *owner)
{
    // The flag is shared with the lambda, so the step can set it after this frame has moved on to
    // waiting.
    auto ran = std::make_shared<bool>(false);
    DelayedStep::after(owner, 0, [ran] { *ran = true; });
    // Returns false if the step has not run within 5000 ms, which the callers turn into a failed
    // check.
    return QTest::qWaitFor([ran] { return *ran; }, 5000);
}
} // namespace

class TestGestureGrid : public QObject
{
    Q_OBJECT

    void storeSetting(const QString &pattern, bool trace = true)
    {
        // An empty pattern stores an empty password with the gesture switched off. trace is passed
        // to setIsHiddenLocus as it is, and traceSwitch shows that true gives the visible line.
        KVTSetting setting;
        setting.user().uid = kUid;
        setting.setGesturePassword(pattern.isEmpty() ? QString() : GesturePatternDigest::digest(pattern));
        setting.setIsOpenGesture(!pattern.isEmpty());
        setting.setIsHiddenLocus(trace);
        setting.save();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // With a zero delay, the grid's delayed steps wait only for the next turn of the event
        // loop.
        DelayedStep::setDelayOverrideForTesting(0);
    }

    void init()
    {
        // Every test starts with no stored files. This deletes the per-uid settings file and the
        // saved first drawing of a previous test.
        QDir(AppConfig::shared().documentsDir()).removeRecursively();
        KVTUserModel::resetSharedForTesting();
        KVTUserModel *session = KVTUserModel::sharedUserModel();
        session->setUid(kUid);
        KVTUserModel::saveModel(session);
        // An earlier Setting test could have left a first drawing here, which would turn a new
        // first drawing into a second one.
        PCCircleViewConst::saveGesture(QString(), PCCircleViewConst::gestureOneSaveKey);
        storeSetting(QString());
    }

    void geometry()
    {
        PCCircleView grid;
        // 375 wide: a square of 315 centred at 3/5 of 667.
        QCOMPARE(grid.geometry(), QRect(30, 243, 315, 315));
        QCOMPARE(grid.circles().size(), 9);
        grid.resize(grid.size()); // lays out
        // Circles are 60 wide with 105 between their starts, so the centres lie at 53, 158 and 263
        // on each axis.
        QCOMPARE(grid.circles().at(0)->geometry(), QRect(23, 23, 60, 60));
        QCOMPARE(grid.circles().at(4)->geometry(), QRect(128, 128, 60, 60));
        QCOMPARE(grid.circles().at(8)->geometry(), QRect(233, 233, 60, 60));
        QCOMPARE(grid.circles().at(8)->tag(), 9);
        // Clipping keeps the line and circles from painting outside the square.
        QVERIFY(grid.clip());
    }

    void pathsGivePatterns_data()
    {
        // A point with x below 10 stands for that circle's centre, so {3, 0} means circle 3. Other
        // points are used as grid coordinates.
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<QString>("pattern");
        // Points are filled in by tag (x < 10) or taken as they are.
        QTest::newRow("1 to 3 jumps 2") << QList<QPointF>{{1, 0}, {3, 0}} << "123";
        // The straight line from 1 to 9 runs through 5, so 5 is added between them.
        QTest::newRow("1 to 9 jumps 5") << QList<QPointF>{{1, 0}, {9, 0}} << "159";
        QTest::newRow("2 to 8 jumps 5") << QList<QPointF>{{2, 0}, {8, 0}} << "258";
        // No circle lies midway between 1 and 6, so nothing is inserted.
        QTest::newRow("knight's jump 1 to 6") << QList<QPointF>{{1, 0}, {6, 0}} << "16";
        // The jump from 1 to 3 would pass 2, but 2 is already taken, so it is not added a second
        // time.
        QTest::newRow("a jumped circle already drawn stays") << QList<QPointF>{{2, 0}, {1, 0}, {3, 0}} << "213";
        QTest::newRow("revisits are ignored") << QList<QPointF>{{1, 0}, {2, 0}, {1, 0}, {5, 0}} << "125";
        // (105, 105) falls in the gap between circles 1 and 5, so the pattern only starts at
        // circle 1.
        QTest::newRow("begins between circles") << QList<QPointF>{{105, 105}, {1, 0}, {2, 0}} << "12";
        QTest::newRow("only between circles") << QList<QPointF>{{105, 105}, {106, 200}} << "";
    }

    void pathsGivePatterns()
    {
        QFETCH(QList<QPointF>, path);
        QFETCH(QString, pattern);
        PCCircleView grid;
        grid.resize(grid.size());
        grid.setType(PCCircleView::Login);
        Recorder recorder;
        grid.setDelegate(&recorder);
        // Because the stored pattern matches none of these paths, every login callback is expected
        // to end in 0.
        storeSetting(QStringLiteral("9999")); // matches nothing drawn here
        QList<QPointF> points;
        for (const QPointF &p : path)
            points << (p.x() < 10 ? centre(grid, int(p.x())) : p);
        grid.touchesBegan(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            grid.touchesMoved(points.at(i));
        // The pattern is read before touchesEnded, which may clear the drawing.
        QCOMPARE(grid.gesture(), pattern);
        grid.touchesEnded();
        // A touch that takes no circle produces no callback at all, not even the "less" report.
        if (pattern.isEmpty())
            QVERIFY(recorder.calls.isEmpty());
        else
            QCOMPARE(recorder.calls, QStringList{QStringLiteral("login:2:%1:0").arg(pattern)});
    }

    void mouseAndTouchDraw_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::newRow("mouse") << false;
        QTest::newRow("finger") << true;
    }

    void mouseAndTouchDraw()
    {
        QFETCH(bool, touch);
        storeSetting("15963");
        QWidget back;
        back.resize(375, 667);
        PCCircleView grid(&back);
        grid.setType(PCCircleView::Login);
        Recorder recorder;
        grid.setDelegate(&recorder);
        back.show();
        QVERIFY(QTest::qWaitForWindowExposed(&back));
        // The path 1 to 9 passes 5 and the path 9 to 3 passes 6, so the pattern is 15963, which
        // equals the stored one and gives the verdict 1.
        const QList<QPoint> path{centre(grid, 1).toPoint(), centre(grid, 9).toPoint(), centre(grid, 3).toPoint()};
        if (touch) {
            // The device is owned here so it is freed at the end of the test.
            std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
            QTest::touchEvent(&grid, screen.get()).press(0, path.at(0), &grid);
            QTest::touchEvent(&grid, screen.get()).move(0, path.at(1), &grid);
            QTest::touchEvent(&grid, screen.get()).move(0, path.at(2), &grid);
            QTest::touchEvent(&grid, screen.get()).release(0, path.at(2), &grid);
        } else {
            QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, path.at(0));
            QTest::mouseMove(&grid, path.at(1));
            QTest::mouseMove(&grid, path.at(2));
            QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, path.at(2));
        }
        QCOMPARE(recorder.calls, QStringList{"login:2:15963:1"});
    }

    void settingTakesTwoEqualDrawingsOfFourOrMore()
    {
        PCCircleView grid;
        grid.resize(grid.size());
        grid.setType(PCCircleView::Setting);
        Recorder recorder;
        grid.setDelegate(&recorder);

        // Three circles: refused, red for a second, then cleared.
        drawTags(grid, "123");
        // Three circles are too few for the Setting type. The first taken circle turns Error and
        // the last one LastError.
        QCOMPARE(recorder.calls.takeFirst(), QString("less:1:123"));
        QCOMPARE(grid.circleSet().first()->state(), int(PCCircle::Error));
        QCOMPARE(grid.circleSet().last()->state(), int(PCCircle::LastError));
        // A refused drawing is not kept as the first drawing.
        QVERIFY(PCCircleViewConst::getGestureWithKey(PCCircleViewConst::gestureOneSaveKey).isNull());
        // The red state lasts only until the delayed reset, which empties the taken set and turns
        // the circles back to Normal.
        QVERIFY(runDelayedSteps(&grid));
        QVERIFY(grid.circleSet().isEmpty());
        QCOMPARE(grid.circles().at(0)->state(), int(PCCircle::Normal));

        // Four: the first drawing, kept only as a digest.
        drawTags(grid, "1235");
        QCOMPARE(recorder.calls.takeFirst(), QString("first:1:1235"));
        // The first drawing is saved under gestureOneSaveKey as a digest that does not contain the
        // digits.
        const QString first = PCCircleViewConst::getGestureWithKey(PCCircleViewConst::gestureOneSaveKey);
        QVERIFY(first.size() > 3);
        QVERIFY(!first.contains("1235"));
        const QFile defaults(AppConfig::shared().dataDir() + "/defaults.ini");
        QVERIFY(defaults.exists());
        // The saved file can be read by its owner only, never by group or others.
        QCOMPARE(defaults.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        QVERIFY(grid.circleSet().isEmpty()); // cleared at once

        // A different second drawing keeps the first and stores nothing.
        drawTags(grid, "12369");
        // A second drawing that differs is reported with 0, leaves the first drawing in place,
        // stores no password and turns the circles red.
        QCOMPARE(recorder.calls.takeFirst(), QString("second:1:12369:0"));
        QCOMPARE(PCCircleViewConst::getGestureWithKey(PCCircleViewConst::gestureOneSaveKey), first);
        QVERIFY(KVTSetting::userSettingWithUid(kUid)->gesturePassword().isEmpty());
        QCOMPARE(grid.circleSet().first()->state(), int(PCCircle::Error));

        // A new touch before the delayed reset: the late reset leaves it alone.
        grid.touchesBegan(centre(grid, 1));
        grid.touchesMoved(centre(grid, 2));
        QVERIFY(runDelayedSteps(&grid));
        QCOMPARE(grid.gesture(), QString("12"));
        grid.touchesMoved(centre(grid, 3));
        grid.touchesMoved(centre(grid, 5));
        grid.touchesEnded();
        // 1-2-3-5 equals the first drawing, so the verdict is 1. The setting is switched on and
        // stores a digest of 1235.
        QCOMPARE(recorder.calls.takeFirst(), QString("second:1:1235:1"));
        const auto setting = KVTSetting::userSettingWithUid(kUid);
        QVERIFY(setting->isOpenGesture());
        QVERIFY(!setting->gesturePassword().isEmpty());
        QVERIFY(!setting->gesturePassword().contains("1235"));
        QVERIFY(GesturePatternDigest::matches("1235", setting->gesturePassword()));
        // Every callback has been taken from the list, so nothing else was reported.
        QVERIFY(recorder.calls.isEmpty());
    }

    void unlockComparesWithTheStoredPattern_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << "14789" << "14789" << true;
        QTest::newRow("reversed") << "14789" << "98741" << false;
        QTest::newRow("prefix") << "14789" << "1478" << false;
        // With nothing stored, no drawing can match.
        QTest::newRow("nothing stored") << "" << "1478" << false;
    }

    void unlockComparesWithTheStoredPattern()
    {
        QFETCH(QString, stored);
        QFETCH(QString, drawn);
        QFETCH(bool, equal);
        storeSetting(stored);
        // Login and Verify compare the same way and differ only in the type number they report.
        for (const int type : {int(PCCircleView::Login), int(PCCircleView::Verify)}) {
            PCCircleView grid;
            grid.resize(grid.size());
            grid.setType(type);
            Recorder recorder;
            grid.setDelegate(&recorder);
            drawTags(grid, drawn);
            QCOMPARE(recorder.calls, QStringList{QStringLiteral("login:%1:%2:%3").arg(type).arg(drawn).arg(equal)});
            // A wrong drawing turns red and waits; a right one clears at once.
            QCOMPARE(grid.circleSet().isEmpty(), equal);
            QVERIFY(runDelayedSteps(&grid));
            QVERIFY(grid.circleSet().isEmpty());
        }
    }

    void patternNeverStoredInClear()
    {
        storeSetting("14789");
        // Settings are saved in a file named after the uid, inside the documents directory.
        QFile file(QDir(AppConfig::shared().documentsDir()).filePath(kUid));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains("14789"));
        QVERIFY(file.permissions() & QFileDevice::ReadOwner);
        QVERIFY(!(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
        // Two digests of one pattern differ (salted) and both match it.
        const QString a = GesturePatternDigest::digest("14789");
        const QString b = GesturePatternDigest::digest("14789");
        QVERIFY(a != b);
        QVERIFY(GesturePatternDigest::matches("14789", a));
        QVERIFY(GesturePatternDigest::matches("14789", b));
        // The plain pattern is not accepted in place of a digest, and an empty pattern does not
        // match a real digest.
        QVERIFY(!GesturePatternDigest::matches("14789", "14789"));
        QVERIFY(!GesturePatternDigest::matches("", a));
    }

    void traceSwitch_data()
    {
        QTest::addColumn<bool>("trace");
        QTest::newRow("trace shown") << true;
        QTest::newRow("trace hidden") << false;
    }

    // Hidden trace: plain outlines and no line, the pattern still counts.
    void traceSwitch()
    {
        QFETCH(bool, trace);
        storeSetting("1235", trace);
        QWidget back;
        back.resize(375, 667);
        back.setStyleSheet("background: #16202c;");
        PCCircleView grid(&back);
        grid.resize(grid.size());
        grid.setType(PCCircleView::Login);
        Recorder recorder;
        grid.setDelegate(&recorder);
        // When the trace is off, the circles carry no image on that layer.
        QCOMPARE(grid.circles().at(0)->rightBackgroundImage()->pixmap().isNull(), !trace);

        grid.touchesBegan(centre(grid, 1));
        // Moving from 1 to 3 passes 2, which gives 123. That does not equal 1235, so the verdict
        // is 0.
        grid.touchesMoved(centre(grid, 3));
        const QImage image = grid.grab().toImage();
        // Half way between circles 1 and 2 on the line.
        QCOMPARE(lineNear(image, QPoint(105, int(centre(grid, 1).y()))), trace);
        grid.touchesEnded();
        QCOMPARE(recorder.calls, QStringList{"login:2:123:0"});
    }

    // The line never shows inside a circle, only between circles.
    void lineIsClippedOutOfCircles()
    {
        storeSetting("1235", true);
        PCCircleView grid;
        grid.setType(PCCircleView::Login);
        const QPointF from = centre(grid, 1);
        const QPointF finger(200, 105); // between circles 2, 3, 5 and 6
        grid.touchesBegan(from);
        grid.touchesMoved(finger);
        // The straight run from circle 1 to the finger misses every other circle, so only 1 is
        // taken.
        QCOMPARE(grid.gesture(), QString("1"));
        const QImage image = grid.grab().toImage();
        const auto onLine = [&](qreal x) {
            // Returns the point at x on the straight line from the centre of circle 1 to the
            // finger.
            return QPointF(x, from.y() + (x - from.x()) * (finger.y() - from.y()) / (finger.x() - from.x())).toPoint();
        };
        // from.x() + 20 is 73, inside circle 1, which spans 23 to 83.
        QVERIFY(!lineNear(image, onLine(from.x() + 20))); // inside circle 1
        QVERIFY(lineNear(image, onLine(105)));            // between circles
    }

    void screenshots()
    {
        const QString dir = GuiFixture::screenshotDir();
        // Screenshots need a directory to be written to.
        QVERIFY(!dir.isEmpty());
        storeSetting("14789", true);
        QWidget back;
        back.setAutoFillBackground(true);
        QPalette palette = back.palette();
        palette.setColor(QPalette::Window, QColor(0x16, 0x20, 0x2c));
        back.setPalette(palette);
        back.resize(375, 667);
        PCCircleView grid(&back);
        grid.setType(PCCircleView::Login);
        back.show();
        QVERIFY(QTest::qWaitForWindowExposed(&back));

        grid.touchesBegan(centre(grid, 1));
        grid.touchesMoved(centre(grid, 4));
        grid.touchesMoved(centre(grid, 5));
        // The last point lies in a gap, so the picture shows the line still trailing to the
        // finger.
        grid.touchesMoved(QPointF(centre(grid, 6).x() - 10, centre(grid, 9).y() - 40));
        QVERIFY(back.grab().save(dir + "/gesture_grid_drawing.png"));
        // The drawing shows: three circles taken, the blue line between them.
        QCOMPARE(grid.gesture(), QString("145"));
        const QPoint between45 = ((centre(grid, 4) + centre(grid, 5)) / 2).toPoint();
        QVERIFY(lineNear(grid.grab().toImage(), between45));
        grid.touchesEnded();
        // 1-4-5 does not equal 14789, so ending the touch turns the drawing into the error state.
        QCOMPARE(grid.circleSet().first()->state(), int(PCCircle::Error));
        QVERIFY(back.grab().save(dir + "/gesture_grid_error.png"));
        // A wrong drawing turns the line red.
        const QImage errorShot = grid.grab().toImage();
        bool red = false;
        // The same five rows as lineNear, now looking for strong red with little green.
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = errorShot.pixelColor(between45 + QPoint(0, dy));
            red = red || (c.alpha() > 60 && c.red() > 200 && c.green() < 140);
        }
        QVERIFY(red);
        // Lets the pending red reset run before the grid is destroyed.
        QVERIFY(runDelayedSteps(&grid));
    }
};

QTEST_MAIN(TestGestureGrid)
#include "tst_gesturegrid.moc"
