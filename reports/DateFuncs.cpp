/*
 * Keeps one process-wide moment that, once valid, replaces the system clock, and derives the
 * current and previous year and month from a given day.
 */
#include "reports/DateFuncs.h"

namespace {

QDateTime &FixedNow()
{
    // Starts invalid, so Now() reads the system clock until SetNow stores a valid moment.
    static QDateTime fixed;
    return fixed;
}

} // namespace

QDateTime Now()
{
    const QDateTime &fixed = FixedNow();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void SetNow(const QDateTime &Fixed)
{
    FixedNow() = Fixed;
}

quint16 ThisYear(const QDate &Today)
{
    return quint16(Today.year());
}

quint16 ThisMonth(const QDate &Today)
{
    return quint16(Today.month());
}

quint16 LastYear(const QDate &Today)
{
    return quint16(ThisYear(Today) - 1);
}

quint16 LastMonth(const QDate &Today)
{
    const quint16 month = ThisMonth(Today);
    // January wraps to 12 without touching the year.
    return month == 1 ? quint16(12) : quint16(month - 1);
}

quint16 ThisYear()
{
    return ThisYear(Now().date());
}

quint16 ThisMonth()
{
    return ThisMonth(Now().date());
}

quint16 LastYear()
{
    return LastYear(Now().date());
}

quint16 LastMonth()
{
    return LastMonth(Now().date());
}
