#pragma once

#include <QDateTime>
#include <QString>

// The date logic of the booking picker, without any view: five wheels
// (year, month, day, hour, minute), their rows and titles, what a turn of
// one wheel does to the others, and the chosen minute as text.
class NuvraDateModel
{
public:
    enum Wheel { Year = 0, Month = 1, Day = 2, Hour = 3, Minute = 4 };
    static constexpr int kWheels = 5;
    static constexpr int kYearRange = 30;

    // Selection 1 January 2000 00:00, the day wheel sized for January.
    explicit NuvraDateModel(int startYear);

    // Days of a month of the Gregorian calendar; 0 for a month that is none.
    static int isAllDay(int year, int month);

    int rowCount(int wheel) const;
    QString title(int wheel, int row) const;
    // The row the selection stands on (the year's may lie outside the wheel
    // when a date outside the range was set).
    int selectedRow(int wheel) const;

    // A turn of one wheel to row. A new month starts again at day 1; a new
    // year keeps the day unless the month is shorter then, when the day
    // becomes the month's last.
    void turn(int wheel, int row);
    // Selects the minute of the date (seconds dropped).
    void setCurDate(const QDateTime &date);

    // "yyyy-MM-dd HH:mm"
    QString text() const;

    int startYear() const { return m_startYear; }
    int yearRange() const { return kYearRange; }
    int dayRange() const { return m_dayRange; }
    int selectedYear() const { return m_year; }
    int selectedMonth() const { return m_month; }
    int selectedDay() const { return m_day; }
    int selectedHour() const { return m_hour; }
    int selectedMinute() const { return m_minute; }

private:
    int m_startYear;
    int m_dayRange = 31;
    int m_year = 2000;
    int m_month = 1;
    int m_day = 1;
    int m_hour = 0;
    int m_minute = 0;
};
