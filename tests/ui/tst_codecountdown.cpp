/*
 * Tests VerificationCodeCountdown driving an ImageButton, with ManualTicker standing in for real
 * timers so each tick is stepped by hand. start disables the button and returns a token, and
 * succeeded starts a single 1000 ms ticker and shows the countdown title. The failure reset and
 * stop re-enable the button, and isCurrent tells whether a token is still the latest. The ticker
 * is tied to the screen object passed in.
 */
#include "ManualTicker.h"
#include "platform/ImageButton.h"
#include "ui/VerificationCodeCountdown.h"

#include <QPointer>
#include <QTest>

class TestCodeCountdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once for the whole test case; init then empties the ticker list before each test.
    void initTestCase() { ManualTicker::install(); }
    void init() { ManualTicker::all().clear(); }

    // Worked trace: start sets 90 seconds, and succeeded shows 89 at once. 88 ticks then take the
    // title to 1, giving 89 titles seen, and the next tick re-enables the button, stops the ticker
    // and resets the seconds to 90.
    void countsFrom89To1ThenIsUsableAgain()
    {
        QObject screen;
        ImageButton button;
        VerificationCodeCountdown countdown(&button, &screen);
        QVERIFY(button.isEnabled());
        QVERIFY(!button.image().isNull());
        QVERIFY(!button.isTitleShown());

        countdown.start();
        QVERIFY(!button.isEnabled());
        QVERIFY(!button.disabledBackgroundImage().isNull());
        QCOMPARE(countdown.seconds(), 90);
        // Starting alone runs no ticker; ticking begins only with succeeded.
        QCOMPARE(ManualTicker::runningCount(), 0);

        countdown.succeeded();
        QCOMPARE(ManualTicker::runningCount(), 1);
        QCOMPARE(ManualTicker::all().last()->interval(), 1000);
        // The first step at once: the image goes and the title shows.
        QCOMPARE(button.text(), QString("重新获取(89)"));
        QVERIFY(button.image().isNull());
        QVERIFY(button.isTitleShown());
        QVERIFY(!button.isEnabled());

        QStringList seen{button.text()};
        for (int i = 0; i < 88; ++i) {
            ManualTicker::tickAll();
            seen << button.text();
        }
        QCOMPARE(seen.first(), QString("重新获取(89)"));
        QCOMPARE(seen.last(), QString("重新获取(1)"));
        QCOMPARE(seen.size(), 89);
        QVERIFY(!button.isEnabled());

        ManualTicker::tickAll();
        QVERIFY(button.isEnabled());
        QCOMPARE(ManualTicker::runningCount(), 0);
        QVERIFY(!countdown.isRunning());
        QCOMPARE(countdown.seconds(), 90);
        // The image is back over the unchanged title.
        QVERIFY(!button.image().isNull());
        QCOMPARE(button.text(), QString("重新获取(1)"));
        QVERIFY(!button.isTitleShown());
    }

    // The failure reset re-enables the button with no ticker. Each start returns a new token that
    // makes the previous one stale, and stop makes the current one stale too.
    void failureResetsAtOnceAndStaleAnswersAreKnown()
    {
        QObject screen;
        ImageButton button;
        VerificationCodeCountdown countdown(&button, &screen);
        const quint64 first = countdown.start();
        QVERIFY(countdown.isCurrent(first));
        countdown.SetVerifiCodeButtonWhenReGet();
        QVERIFY(button.isEnabled());
        QCOMPARE(ManualTicker::runningCount(), 0);

        const quint64 second = countdown.start();
        QVERIFY(!countdown.isCurrent(first));
        countdown.stop();
        QVERIFY(!countdown.isCurrent(second));
        QVERIFY(button.isEnabled());
    }

    // A second succeeded adds no ticker, so one tick moves the title from 89 to 88. Deleting the
    // screen and delivering deferred deletes destroys the running ticker.
    void neverTwoTickersAndTheTickerDiesWithItsScreen()
    {
        auto *screen = new QObject;
        ImageButton button;
        auto *countdown = new VerificationCodeCountdown(&button, screen);
        countdown->start();
        countdown->succeeded();
        countdown->succeeded();
        QCOMPARE(ManualTicker::runningCount(), 1);
        ManualTicker::tickAll();
        // One step per second, not two.
        QCOMPARE(button.text(), QString("重新获取(88)"));

        countdown->stop();
        QCOMPARE(ManualTicker::runningCount(), 0);
        countdown->start();
        countdown->succeeded();
        QPointer<ManualTicker> ticker = ManualTicker::all().last();
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ticker);
    }
};

QTEST_MAIN(TestCodeCountdown)
#include "tst_codecountdown.moc"
