#include "reports/DateFuncs.h"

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
    return month == 1 ? quint16(12) : quint16(month - 1);
}

quint16 ThisYear()
{
    return ThisYear(QDate::currentDate());
}

quint16 ThisMonth()
{
    return ThisMonth(QDate::currentDate());
}

quint16 LastYear()
{
    return LastYear(QDate::currentDate());
}

quint16 LastMonth()
{
    return LastMonth(QDate::currentDate());
}
