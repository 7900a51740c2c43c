#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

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

// The toolkit's printer object: one for the run, so that its paper,
// orientation and the choices of the print dialog stay from one printout to
// the next. Each call makes the current printer above its target, when
// the platform knows it (a replaced list names no platform printer and
// leaves it as it is), also after the print dialog chose a file. Created
// on first use, freed with the application.
QPrinter &Printer();
// Frees the printer object: the next Printer() makes a new one, with the
// toolkit's defaults, as in a fresh process (a second start in one, tests).
void ResetPrinter();
// After the print dialog: the printer chosen there, when it is on the list,
// becomes the current printer.
void SelectPrinterByName(const QString &Name);

// Why the print system refused the job that Printer handed over last (a
// job goes to the print system when its painter ends); empty when the
// system took it, and for output into a file.
QString RefusedJobReason(const QPrinter &Printer);
