#pragma once

// The CSV export of the bookings: every field of every booking as stored,
// one line per booking in the booking list's display order, for use in a
// spreadsheet.
//
// Format: line 1 names every field definition of the table in definition
// order, then one line per booking gives its value of each field in the
// same order; every name and every value is followed by the separator, so
// each line ends with one. A value is written as it stands, unless it
// holds a control character, a double quote or the separator: then it is
// written as it reads (ReadableCsvText), and in double quotes with every
// inner quote doubled where it still holds a quote, the separator or a line
// break. So every row has the header's columns for any CSV reader, and no
// control character but the separator and the line feeds reaches the file.
// A value that a spreadsheet would take for a formula gets an apostrophe in
// front (ReadsAsFormula), inside the quotes where there are any, so that it
// opens as the text it is.
// The file is Windows-1252 with a line feed after every line. It holds
// only what the data file holds (field names and values) and these marks,
// so every character of it has its byte: each text that enters the table
// is refused where it holds a character the code page cannot hold.

#include <QChar>
#include <QString>
#include <QStringList>

class TcsvList;
class TSortIndex;

// A stored value as the export writes it out: the parts of a split
// booking (#6) and the paths of an attachment list (#3) joined by " | ",
// the cells of a split part (#5) by " / ", a split text's line break (#2),
// CR LF and a lone CR as a line feed, and any other control character, TAB
// included, as a blank.
QString ReadableCsvText(QStringView Value);
// Whether a spreadsheet would read Value as a formula: it begins with '=',
// '+', '-', '@', a TAB or a line break (CR, LF, or a split text's #2, all
// written as one), unless it is a plain number: a sign, digits and at most
// a decimal comma with digits ("-12,50"), as an amount is stored. A date
// begins with a digit and never is one.
bool ReadsAsFormula(QStringView Value);
// Appends Value as one field of a line with the separator Sep, quoted
// where it needs to be (see above); the separator after it is the
// caller's.
void AppendCsvValue(QString &Out, QStringView Value, QChar Sep);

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
