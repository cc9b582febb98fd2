/*
 * Tests the booking date picker. NuvraDateModel holds the selected date and the row count and
 * titles of five wheels (year, month, day, hour, minute); the tests turn its wheels by index and
 * read back the text. NuvraPickerView shows that model on a WheelPicker and reports a confirmed
 * date to a delegate, which Recorder stands in for. KVTAddOrderController's one-day-ahead rule is
 * checked against a fixed now, so the result does not depend on the clock.
 */
#include "GuiFixture.h"
#include "member/booking/KVTAddOrderController.h"
#include "member/booking/NuvraDateModel.h"
#include "member/booking/NuvraPickViewDelegate.h"
#include "member/booking/NuvraPickerView.h"
#include "platform/WheelPicker.h"

#include <QPushButton>
#include <QTest>

namespace {
// Passed as both arguments of setDelegate, once as a QObject and once as the delegate;
// aDelegateThatIsGoneGetsNothing deletes it while the picker still holds it.
struct Recorder : QObject, NuvraPickViewDelegate
{
    // One entry per confirmation, in order, so its size counts confirms and cancels must leave it
    // unchanged.
    QStringList reported;
    void didFinishPickView(const QString &date) override { reported << date; }
};
} // namespace

class TestPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void daysOfAMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        // 1900 is divisible by 100 but not by 400, so it is a common year; 2000 is divisible by
        // 400, so it is a leap year.
        QTest::newRow("February 1900") << 1900 << 2 << 28;
        QTest::newRow("February 2000") << 2000 << 2 << 29;
        QTest::newRow("February 2024") << 2024 << 2 << 29;
        QTest::newRow("February 2025") << 2025 << 2 << 28;
        QTest::newRow("January") << 2025 << 1 << 31;
        QTest::newRow("April") << 2025 << 4 << 30;
        QTest::newRow("December") << 2025 << 12 << 31;
        // Months outside 1 to 12 give zero days rather than an error.
        QTest::newRow("month 0") << 2025 << 0 << 0;
        QTest::newRow("month 13") << 2025 << 13 << 0;
    }

    void daysOfAMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(NuvraDateModel::isAllDay(year, month), days);
        // The picker's static copy must agree with the model's for every row.
        QCOMPARE(NuvraPickerView::isAllDay(year, month), days);
    }

    void wheelsRowsAndTitles()
    {
        // The argument is the first year on the year wheel: 30 rows, so row 29 is 2026 + 29 =
        // 2055. Before any setCurDate the text reads 2000-01-01 00:00.
        NuvraDateModel model(2026);
        QCOMPARE(model.text(), QString("2000-01-01 00:00"));
        QCOMPARE(model.rowCount(NuvraDateModel::Year), 30);
        QCOMPARE(model.rowCount(NuvraDateModel::Month), 12);
        QCOMPARE(model.rowCount(NuvraDateModel::Day), 31);
        QCOMPARE(model.rowCount(NuvraDateModel::Hour), 24);
        QCOMPARE(model.rowCount(NuvraDateModel::Minute), 60);
        QCOMPARE(model.title(NuvraDateModel::Year, 29), QString("2055年"));
        // Month and day titles are row + 1 with a suffix; hour and minute titles are the row
        // itself.
        QCOMPARE(model.title(NuvraDateModel::Month, 0), QString("1月"));
        QCOMPARE(model.title(NuvraDateModel::Day, 30), QString("31日"));
        QCOMPARE(model.title(NuvraDateModel::Hour, 0), QString("0时"));
        QCOMPARE(model.title(NuvraDateModel::Minute, 59), QString("59分"));
    }

    void turns_data()
    {
        QTest::addColumn<QDateTime>("start");
        // Wheel indices follow the model's enum: 0 year, 1 month, 2 day, 3 hour, 4 minute.
        QTest::addColumn<QList<int>>("turns"); // wheel, row, wheel, row, ...
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("dayRows");
        const QDateTime march31(QDate(2026, 3, 31), QTime(9, 5));
        // Turning the month sends the day to 1 rather than clamping it: 31 March becomes 1
        // February, and the day wheel shrinks to 28 rows.
        QTest::newRow("31 March, then February: day 1") << march31 << QList<int>{1, 1} << "2026-02-01 09:05" << 28;
        QTest::newRow("leap February") << QDateTime(QDate(2028, 3, 31), QTime(9, 5)) << QList<int>{1, 1}
                                       << "2028-02-01 09:05" << 29;
        // Turning only the year clamps instead: year row 1 is 2027, which has no 29 February, so
        // the day becomes 28.
        QTest::newRow("29 February, then a common year: 28")
            << QDateTime(QDate(2028, 2, 29), QTime(23, 59)) << QList<int>{0, 1} << "2027-02-28 23:59" << 28;
        QTest::newRow("31 January, another year keeps 31")
            << QDateTime(QDate(2026, 1, 31), QTime(0, 0)) << QList<int>{0, 3} << "2029-01-31 00:00" << 31;
        // Month row 8 gives 09, day row 6 gives 07, hour 7 gives 07 and minute 3 gives 03.
        // September has 30 days, so the day wheel has 30 rows.
        QTest::newRow("padded text") << QDateTime(QDate(2026, 1, 1), QTime(0, 0))
                                     << QList<int>{1, 8, 2, 6, 3, 7, 4, 3} << "2026-09-07 07:03" << 30;
        // Day row 31 (rows 0–30), hour row 24 (rows 0–23) and minute row -1 are all ignored, so 31
        // March 09:05 stays.
        QTest::newRow("a row past the end changes nothing")
            << march31 << QList<int>{2, 31, 3, 24, 4, -1} << "2026-03-31 09:05" << 31;
    }

    void turns()
    {
        QFETCH(QDateTime, start);
        QFETCH(QList<int>, turns);
        QFETCH(QString, text);
        QFETCH(int, dayRows);
        NuvraDateModel model(2026);
        model.setCurDate(start);
        // Steps in pairs; an odd trailing value would be skipped.
        for (int i = 0; i + 1 < turns.size(); i += 2)
            model.turn(turns[i], turns[i + 1]);
        QCOMPARE(model.text(), text);
        QCOMPARE(model.dayRange(), dayRows);
        // After every case the selected day row must be the day minus one.
        QCOMPARE(model.selectedRow(NuvraDateModel::Day), model.selectedDay() - 1);
    }

    void timeRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Now is 10 June 2026, 10:00:30.
        QTest::newRow("tomorrow 10:00 is short of a day") << "2026-06-11 10:00" << false;
        // 10:00 tomorrow is 23 h 59 min 30 s away, so it fails; 10:01 is 24 h 0 min 30 s away, so
        // it passes. The seconds of now count.
        QTest::newRow("tomorrow 10:01") << "2026-06-11 10:01" << true;
        QTest::newRow("next month") << "2026-07-01 00:00" << true;
        QTest::newRow("next year") << "2027-01-01 00:00" << true;
        QTest::newRow("in an hour") << "2026-06-10 11:00" << false;
        QTest::newRow("past") << "2026-06-09 12:00" << false;
        // A date that does not exist and empty text are both rejected.
        QTest::newRow("no date") << "2026-02-30 10:00" << false;
        QTest::newRow("empty") << "" << false;
    }

    void timeRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const QDateTime now(QDate(2026, 6, 10), QTime(10, 0, 30));
        QCOMPARE(KVTAddOrderController::isAtLeastOneDayAhead(text, now), accepted);
    }

    void pickerWheelsFollowTheModelAndConfirmReportsAtOnce()
    {
        QWidget host;
        host.resize(375, 667);
        NuvraPickerView picker(&host);
        Recorder recorder;
        picker.setDelegate(&recorder, &recorder);
        picker.setCurDate(QDateTime(QDate(picker.model().startYear(), 3, 31), QTime(8, 30)));
        WheelPicker *wheels = picker.pickerView();
        QCOMPARE(wheels->selectedRow(NuvraDateModel::Year), 0);
        // 31 March selects day row 30, out of 31 rows.
        QCOMPARE(wheels->selectedRow(NuvraDateModel::Day), 30);
        QCOMPARE(wheels->rowCount(NuvraDateModel::Day), 31);

        picker.show();
        picker.showInView(&host);
        // The month wheel to February by the keyboard: the day wheel follows.
        wheels->setFocus();
        // Right moves the key focus from the year wheel to the month wheel; Up lowers its row from
        // 2 (March) to 1 (February).
        QTest::keyClick(wheels, Qt::Key_Right);
        QTest::keyClick(wheels, Qt::Key_Up);
        QCOMPARE(wheels->selectedRow(NuvraDateModel::Month), 1);
        QCOMPARE(wheels->selectedRow(NuvraDateModel::Day), 0);
        QCOMPARE(wheels->rowCount(NuvraDateModel::Day),
                 NuvraDateModel::isAllDay(picker.model().startYear(), 2));
        QCOMPARE(wheels->titleAt(NuvraDateModel::Day, 0), QString("1日"));

        // Confirm reports before the slide is over; the picker then goes.
        QTest::mouseClick(picker.chooseButton(), Qt::LeftButton);
        // Checked straight after the click, with no wait, so the report must not wait for the
        // slide-out.
        QCOMPARE(recorder.reported,
                 QStringList{QStringLiteral("%1-02-01 08:30").arg(picker.model().startYear())});
        // After the slide the picker detaches itself from its parent; the next rounds therefore
        // re-parent it and show it again.
        QVERIFY(GuiFixture::waitFor([&] { return !picker.parentWidget(); }));

        // Return on the wheels confirms too.
        picker.setParent(&host);
        picker.show();
        picker.showInView(&host);
        wheels->setFocus();
        QTest::keyClick(wheels, Qt::Key_Return);
        QCOMPARE(recorder.reported.size(), 2);
        QVERIFY(GuiFixture::waitFor([&] { return !picker.parentWidget(); }));

        // Cancel reports nothing.
        picker.setParent(&host);
        picker.show();
        picker.showInView(&host);
        QTest::mouseClick(picker.cancelButton(), Qt::LeftButton);
        QVERIFY(GuiFixture::waitFor([&] { return !picker.parentWidget(); }));
        // Cancel also detaches the picker but adds nothing to the two earlier reports.
        QCOMPARE(recorder.reported.size(), 2);
    }

    void aDelegateThatIsGoneGetsNothing()
    {
        NuvraPickerView picker;
        auto *recorder = new Recorder;
        picker.setDelegate(recorder, recorder);
        delete recorder;
        // The delegate was deleted before this call; it must not crash and nothing may be
        // reported.
        picker.hiddenPickerViewRight(); // no crash, nothing reported
        picker.removeFromSuperview();
        QVERIFY(!picker.isVisible());
    }
};

QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
