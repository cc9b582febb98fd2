#include "GuiFixture.h"
#include "platform/WheelPicker.h"

#include <QSignalSpy>
#include <QTest>

class TestWheelPicker : public QObject
{
    Q_OBJECT

    static void fill(WheelPicker &picker, int *rowsOfSecond)
    {
        picker.resize(300, 180);
        picker.setSource(
            2, [rowsOfSecond](int wheel) { return wheel == 0 ? 10 : *rowsOfSecond; },
            [](int wheel, int row) { return QStringLiteral("%1-%2").arg(wheel).arg(row); });
        picker.setColumn(0, {0, 150, Qt::AlignCenter});
        picker.setColumn(1, {150, 150, Qt::AlignRight});
    }

private Q_SLOTS:
    void turnsByDragWheelAndKeys()
    {
        int second = 5;
        WheelPicker picker;
        fill(picker, &second);
        picker.show();
        QSignalSpy turned(&picker, &WheelPicker::rowSelected);

        // Dragging up by two rows and a bit snaps to row 2.
        GuiFixture::drag(&picker, QPoint(75, 90), QPoint(75, 90 - 2 * WheelPicker::kRowHeight - 8));
        QCOMPARE(picker.selectedRow(0), 2);
        QCOMPARE(turned.size(), 1);
        QCOMPARE(turned.last(), QVariantList({0, 2}));

        // The mouse wheel turns the wheel under the pointer, one row a notch.
        GuiFixture::wheel(&picker, -1, QPoint(200, 90));
        QCOMPARE(picker.selectedRow(1), 1);
        QCOMPARE(turned.last(), QVariantList({1, 1}));

        // Keys: the focused wheel (the last one turned) goes down, then left.
        picker.setFocus();
        QTest::keyClick(&picker, Qt::Key_Down);
        QCOMPARE(picker.selectedRow(1), 2);
        QTest::keyClick(&picker, Qt::Key_Left);
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(picker.selectedRow(0), 1);

        // Past the ends nothing turns and nothing is reported.
        turned.clear();
        picker.selectRow(0, 0, false);
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(picker.selectedRow(0), 0);
        QCOMPARE(turned.size(), 0);
    }

    void slowDragFollowsQuickFlickSpins_data()
    {
        QTest::addColumn<bool>("quick");
        QTest::addColumn<int>("rows"); // how far the finger goes, in rows (up positive)
        QTest::addColumn<bool>("press"); // a press held on the spinning wheel, let go where pressed
        QTest::newRow("slow drag up") << false << 3 << false;
        QTest::newRow("slow drag down") << false << -2 << false;
        QTest::newRow("flick up") << true << 2 << false;
        QTest::newRow("flick down") << true << -2 << false;
        QTest::newRow("a press stops a spin") << true << 2 << true;
    }

    // A slow drag turns the wheel as far as the finger went; a flick spins
    // it on past that and comes to rest exactly on a row, reported once. A
    // press on the spinning wheel stops it where it is: held, it stays put,
    // and letting go is no tap on a row.
    void slowDragFollowsQuickFlickSpins()
    {
        QFETCH(bool, quick);
        QFETCH(int, rows);
        QFETCH(bool, press);
        WheelPicker picker;
        picker.resize(300, 180);
        picker.setSource(
            1, [](int) { return 200; }, [](int, int row) { return QString::number(row); });
        picker.selectRow(0, 100, false);
        picker.show();
        QSignalSpy turned(&picker, &WheelPicker::rowSelected);
        const QPoint from(150, 90 + rows * WheelPicker::kRowHeight / 2);
        const QPoint to = from - QPoint(0, rows * WheelPicker::kRowHeight);
        if (quick) {
            // The moves come as fast as a finger flicks, and it lets go at once.
            GuiFixture::waitForInput();
            QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, from);
            for (int i = 1; i <= 4; ++i)
                QTest::mouseMove(&picker, from + (to - from) * i / 4);
            QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, to);
        } else {
            GuiFixture::drag(&picker, from, to);
        }
        if (press) {
            // At once, before the spin has moved on from where the finger
            // left it, and off the middle row, where a tap would turn to
            // that row; held as a finger holds, which lets a spin that goes
            // on move rows further.
            QVERIFY(!picker.isSettled(0));
            QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, to);
            GuiFixture::waitForInEventLoop([] { return false; }, GuiFixture::kDragHoldMs);
            QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, to);
        }
        QVERIFY(GuiFixture::waitFor([&picker] { return picker.isSettled(0); }));
        const int moved = picker.selectedRow(0) - 100;
        if (quick && !press)
            QVERIFY2(std::abs(moved) > std::abs(rows) + 1 && (moved > 0) == (rows > 0), qPrintable(QString::number(moved)));
        else
            QCOMPARE(moved, rows);
        // The flick reports where it would go; the press, where it stopped.
        QCOMPARE(turned.size(), press ? 2 : 1);
        QCOMPARE(turned.last(), QVariantList({0, picker.selectedRow(0)}));
    }

    void oneWheelReloadsAloneAndCodeTurnsReportNothing()
    {
        int second = 5;
        WheelPicker picker;
        fill(picker, &second);
        QSignalSpy turned(&picker, &WheelPicker::rowSelected);
        picker.selectRow(1, 4, true);
        picker.selectRow(0, 7, false);
        QCOMPARE(picker.selectedRow(1), 4);
        QCOMPARE(picker.selectedRow(0), 7);
        QCOMPARE(turned.size(), 0);

        second = 3;
        picker.reloadWheel(1);
        QCOMPARE(picker.rowCount(1), 3);
        QCOMPARE(picker.selectedRow(1), 2); // kept within the rows
        QCOMPARE(picker.rowCount(0), 10);
        QCOMPARE(picker.selectedRow(0), 7);
        QCOMPARE(picker.titleAt(1, 2), QString("1-2"));
        QCOMPARE(picker.titleAt(1, 3), QString());
    }
};

QTEST_MAIN(TestWheelPicker)
#include "tst_wheelpicker.moc"
