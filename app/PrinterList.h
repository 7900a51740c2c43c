#pragma once

#include <QString>
#include <QStringList>

// The program's printer object: the printers the platform knows (read from
// QPrinterInfo once, on first use) and the index of the current printer,
// the one printing uses. The current printer starts as the platform's
// default printer.

QStringList PrinterNames();
// -1 when there is no printer.
int PrinterIndex();
// An index outside the list changes nothing.
void SetPrinterIndex(int Index);
// The current printer's name; empty when there is none.
QString CurrentPrinterName();

// Replaces the platform's list (no printer exists on a test machine) and
// makes CurrentIndex the current printer.
void ReplacePrinterList(const QStringList &Names, int CurrentIndex);

// Makes the printer stored under Drucken/ActivePrinter the current one when
// the list holds it, compared without regard to case; otherwise the current
// printer stays.
void SetStoredPrinter();
