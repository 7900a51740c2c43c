#pragma once

// The work of the main window's opening and of the booking dialog's OK, step
// by step as they run it, on the program-wide table (DataList, SortIndex),
// without a window. The benchmark times each step; the memory check runs
// them in a process of its own.

#include "bench/BenchTable.h"

#include <QList>
#include <QString>

// Start-up's work on the data file: the load, the display-order index by
// date and the balance pass. CurrentFileName becomes FileName.
QList<TBenchStep> OpeningSteps(const QString &FileName);

// Everything the booking dialog's OK runs for a new expense, in its order:
// the row built and appended, its key added to the index, the first save,
// the second save (when the first did not write the file), the balance
// pass (which takes the date order itself), the index by the list's sort
// field, the new
// booking selected. Each run stores one more
// booking (its voucher number counts on from Beleg).
QList<TBenchStep> StoringSteps(int FirstBeleg);

// Sets up the program-wide state the steps need (InitUtils, InitGlobals,
// DataList); HOME should point to a scratch folder first.
void InitBenchProgram();
