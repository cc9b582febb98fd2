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
    QCOMPARE(QImage(path).size() / QImage(path).devicePixelRatio(), MainScreen::size());
}

void PhoneShots::check(QWidget *window)
{
    const QStringList bars = GuiFixture::visibleScrollBars(window);
    QVERIFY2(bars.isEmpty(), qPrintable(bars.join(", ")));
    QVERIFY(ScreenChecks::contentShare(window->grab().toImage()) > ScreenChecks::kContentShare);
}
