#pragma once

// The category and payee files: plain Windows-1252 text, one entry per
// line, a line feed after every line.

#include <QString>
#include <QStringList>

// The lines of a file; CR, LF and CR LF each end a line. A file that cannot
// be read raises FileError.
QStringList LoadLineFile(const QString &FileName);

// Replaces the file by Lines, each followed by a line feed; characters
// without a Windows-1252 form are dropped. The old file stays as it was
// when the write fails (FileError).
void SaveLineFile(const QString &FileName, const QStringList &Lines);
