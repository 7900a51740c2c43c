#pragma once

// The current year and month, and the ones before them, as the evaluation's
// period presets use them, and the clock they read. The functions without an
// argument read the clock each time they are called; the others answer for
// a given day, so that a caller can fix "today" once for a whole computation.

#include <QDate>
#include <QDateTime>
#include <QtGlobal>

// The current local date and time: the system clock, unless a fixed moment
// has been set.
QDateTime Now();
// Fixes the moment Now() answers, so that the presets can be checked on
// chosen days (a January, a leap-year February); an invalid moment puts
// the system clock back.
void SetNow(const QDateTime &Fixed);

quint16 ThisYear();
quint16 ThisMonth();   // 1 to 12
quint16 LastYear();    // ThisYear() - 1
quint16 LastMonth();   // the month before: 12 in January

quint16 ThisYear(const QDate &Today);
quint16 ThisMonth(const QDate &Today);
quint16 LastYear(const QDate &Today);
quint16 LastMonth(const QDate &Today);
