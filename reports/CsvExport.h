#pragma once

// The CSV export of the bookings: every field of every booking as stored,
// one line per booking in the booking list's display order, for use in a
// spreadsheet.
//
// Format: line 1 names every field definition of the table in definition
// order, then one line per booking gives its value of each field in the
// same order; every name and every value is followed by the separator, so
// each line ends with one. Values are written as they stand, without
// quoting or escaping: a value holding the separator shifts the columns of
// its line, and the composite fields keep their control characters. The
// file is Windows-1252 with a line feed after every line.

#include <QChar>
#include <QString>
#include <QStringList>

class TcsvList;
class TSortIndex;

// The lines of the export: the header, then display positions 0 to
// Index.Count() - 1, position i being the row Index holds at
// GetListPos(i, Index.Count(), Down).
QStringList CsvExportLines(const TcsvList &List, const TSortIndex &Index, bool Down, QChar Sep);

// The typed name with the extension of its last part replaced by ".csv",
// or ".csv" appended when the last part has none. Both '/' and '\' end a
// folder part.
QString CsvFileName(const QString &Name);

// Writes the export to FileName (already with its extension) and returns
// the number of bookings written. The file is replaced in one step once
// complete: when the write fails (FileError), a file of that name stays as
// it was.
int ExportCsv(const QString &FileName, const TcsvList &List, const TSortIndex &Index, bool Down,
              QChar Sep);
