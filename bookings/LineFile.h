#pragma once

// The category and payee files: plain Windows-1252 text, one entry per
// line, a line feed after every line.

#include <QString>
#include <QStringList>

// The lines of a file; CR, LF and CR LF each end a line. A file that cannot
// be read raises FileError, and is remembered as unread until a later read
// of it succeeds.
QStringList LoadLineFile(const QString &FileName);

// Forgets the unread files, as a fresh start does (ResetGlobals).
void ForgetUnreadLineFiles();

// Replaces the file by Lines, each followed by a line feed; characters
// without a Windows-1252 form are dropped. The old file stays as it was
// when the write fails (FileError). A list file that exists but could not
// be read holds entries the program never saw, which the list written over
// it would lose: such a file is refused with a FileError naming it.
void SaveLineFile(const QString &FileName, const QStringList &Lines);
