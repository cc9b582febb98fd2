/*
 * Holds the picker's selected year, month, day, hour and minute as plain integers, and maps each
 * of the five wheels to a row count, row titles and the selected row. Year rows count from the
 * start year, month and day rows from 1, and hour and minute rows from 0. A turn of the year or
 * month wheel recomputes the day range, so rowCount(Day) has to be read again after such a turn.
 * text() formats the selection with zero padding.
 */
#include "member/booking/NuvraDateModel.h"

#include <algorithm>

NuvraDateModel::NuvraDateModel(int startYear)
    : m_startYear(startYear)
{
    // Until setCurDate or a turn runs, the day range is the start year's January, 31, while the
    // selected year stays at its default of 2000.
    m_dayRange = isAllDay(m_startYear, 1);
}

int NuvraDateModel::isAllDay(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        // Gregorian leap rule: 2000 gives 29, 1900 gives 28 and 2024 gives 29.
        return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    default:
        return 0;
    }
}

int NuvraDateModel::rowCount(int wheel) const
{
    switch (wheel) {
    case Year: return kYearRange;
    case Month: return 12;
    case Day: return m_dayRange;
    case Hour: return 24;
    case Minute: return 60;
    default: return 0;
    }
}

QString NuvraDateModel::title(int wheel, int row) const
{
    switch (wheel) {
    // Row 0 is the start year, so with a start of 2024, row 5 reads 2029年.
    case Year: return QStringLiteral("%1年").arg(m_startYear + row);
    case Month: return QStringLiteral("%1月").arg(row + 1);
    case Day: return QStringLiteral("%1日").arg(row + 1);
    case Hour: return QStringLiteral("%1时").arg(row);
    case Minute: return QStringLiteral("%1分").arg(row);
    default: return {};
    }
}

int NuvraDateModel::selectedRow(int wheel) const
{
    switch (wheel) {
    case Year: return m_year - m_startYear;
    case Month: return m_month - 1;
    case Day: return m_day - 1;
    case Hour: return m_hour;
    case Minute: return m_minute;
    default: return -1;
    }
}

void NuvraDateModel::turn(int wheel, int row)
{
    // A row outside the wheel leaves the selection unchanged, including a day past the current
    // month's length.
    if (row < 0 || row >= rowCount(wheel))
        return;
    switch (wheel) {
    case Year:
        m_year = m_startYear + row;
        m_dayRange = isAllDay(m_year, m_month);
        // 29 February in a common year would be no date at all.
        m_day = std::min(m_day, m_dayRange);
        break;
    case Month:
        m_month = row + 1;
        m_dayRange = isAllDay(m_year, m_month);
        // Unlike a year turn, a month turn resets the day instead of clamping it, so 31 March
        // turned to April gives 1 April.
        m_day = 1;
        break;
    case Day:
        m_day = row + 1;
        break;
    case Hour:
        m_hour = row;
        break;
    case Minute:
        m_minute = row;
        break;
    default:
        break;
    }
}

void NuvraDateModel::setCurDate(const QDateTime &date)
{
    const QDate day = date.date();
    const QTime time = date.time();
    m_year = day.year();
    m_month = day.month();
    m_day = day.day();
    m_hour = time.hour();
    m_minute = time.minute();
    m_dayRange = isAllDay(m_year, m_month);
}

QString NuvraDateModel::text() const
{
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(m_year)
        .arg(m_month, 2, 10, QLatin1Char('0'))
        .arg(m_day, 2, 10, QLatin1Char('0'))
        .arg(m_hour, 2, 10, QLatin1Char('0'))
        .arg(m_minute, 2, 10, QLatin1Char('0'));
}
