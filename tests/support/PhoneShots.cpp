/*
 * Screenshot checks built on QTest macros, so a failing check fails and returns from the running
 * test function. shoot saves a grab and checks its size, check looks for desktop scroll bars and
 * enough drawn content, and shows checks that one part is visible, inside the window, uncovered
 * and drawn.
 */
#include "PhoneShots.h"

#include "GuiFixture.h"
#include "ScreenChecks.h"
#include "platform/MainScreen.h"

#include <QImage>
#include <QTest>
#include <QWidget>

void PhoneShots::shoot(QWidget *window, const QString &name)
{
    GuiFixture::settle();
    const QString path = GuiFixture::screenshotPath(name + ".png");
    QVERIFY(window->grab().save(path));
    // The saved image is in device pixels; dividing by its device pixel ratio gives the logical
    // size, which must equal the phone's screen size.
    QCOMPARE(QImage(path).size() / QImage(path).devicePixelRatio(), MainScreen::size());
}

void PhoneShots::check(QWidget *window)
{
    const QStringList bars = GuiFixture::visibleScrollBars(window);
    QVERIFY2(bars.isEmpty(), qPrintable(bars.join(", ")));
    QVERIFY(ScreenChecks::contentShare(window->grab().toImage()) > ScreenChecks::kContentShare);
}

void PhoneShots::shows(QWidget *window, QWidget *part, QRect area)
{
    QVERIFY(part);
    QVERIFY2(part->isVisible(), part->metaObject()->className());
    // A null area stands for the part's whole rect, in the part's own coordinates.
    if (area.isNull())
        area = part->rect();
    // Only the top-left corner is mapped into window coordinates; the size stays the same.
    const QRect inWindow(part->mapTo(window, area.topLeft()), area.size());
    QVERIFY2(window->rect().contains(inWindow),
             qPrintable(QString("%1 at %2,%3 %4x%5 lies outside the window")
                            .arg(QString::fromLatin1(part->metaObject()->className()))
                            .arg(inWindow.x()).arg(inWindow.y()).arg(inWindow.width()).arg(inWindow.height())));
    // childAt gives the topmost widget at the centre; it must be the part or one of its
    // descendants, so a sibling laid over it fails.
    QWidget *top = window->childAt(inWindow.center());
    QVERIFY2(top == part || part->isAncestorOf(top),
             qPrintable(QString("%1 is covered by %2")
                            .arg(QString::fromLatin1(part->metaObject()->className()),
                                 top ? QString::fromLatin1(top->metaObject()->className()) : QString("nothing"))));
    const QImage shot = window->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    // The logical rect is scaled to device pixels before cropping: at ratio 2, 10,20 30x40 becomes
    // 20,40 60x80.
    const QRect pixels((QPointF(inWindow.topLeft()) * ratio).toPoint(), (QSizeF(inWindow.size()) * ratio).toSize());
    QVERIFY2(ScreenChecks::contentShare(shot.copy(pixels)) > ScreenChecks::kContentShare,
             qPrintable(QString("nothing drawn in %1").arg(QString::fromLatin1(part->metaObject()->className()))));
}
