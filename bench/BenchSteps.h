#pragma once

// The work of the main window's opening and of the booking dialog's OK, step
// by step as they run it, on the program-wide table (DataList, SortIndex),
// without a window. The benchmark times each step; the memory check runs
// them in a process of its own.

#include "bench/BenchTable.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The core of opening a file, as start-up and "&Öffnen" run it: the load,
// the ID scan with the booking dialog's lists in one walk, the
// display-order index by date, the balance pass, and the categories the
// file uses, which "&Öffnen" adds to the category list. CurrentFileName
// becomes FileName.
QList<TBenchStep> OpeningSteps(const QString &FileName);

// Everything the booking dialog's OK runs for a new expense dated Date, in
// its order, with the list sorted by SortBy: the row built and appended,
// its key added to the index, the save, the balance pass (which takes the
// date order itself), the index by the list's sort field, the new booking
// selected. Each run stores one more booking (its voucher number counts on
// from FirstBeleg). The figures are named Prefix + the step.
QList<TBenchStep> StoringSteps(const QString &SortBy, const QDate &Date, int FirstBeleg, const QByteArray &Prefix);
// The same for an expense of today.
QList<TBenchStep> StoringSteps(const QString &SortBy, int FirstBeleg, const QByteArray &Prefix);

// The date of the booking in the middle of DataList's date order (today
// for an empty table).
QDate MiddleDate();

// Sets up the program-wide state the steps need (InitUtils, InitGlobals,
// DataList); HOME should point to a scratch folder first.
void InitBenchProgram();
