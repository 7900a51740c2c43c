#pragma once

// The category and payee files: plain Windows-1252 text, one entry per
// line, a line feed after every line.
//
// Several windows of the program may keep the same list: each remembers
// the lines it last read from or wrote to a file, and a save over a file
// that another window has changed since merges instead of putting back an
// older list (SaveLineFile).

#include <QString>
#include <QStringList>

#include <functional>

// The lines of a file; CR, LF and CR LF each end a line. A file that cannot
// be read raises FileError, and is remembered as unread until a later read
// of it succeeds.
QStringList LoadLineFile(const QString &FileName);

// FileName was looked for and is not there: whatever another window puts
// there later counts as its change, which a save here keeps.
void NoteMissingLineFile(const QString &FileName);

// Forgets the files read, and the unread ones, as a fresh start does
// (ResetGlobals).
void ForgetLineFiles();

// Replaces the file by Lines, each followed by a line feed; characters
// without a Windows-1252 form are dropped. The old file stays as it was
// when the write fails (FileError). A list file that exists but could not
// be read holds entries the program never saw, which the list written over
// it would lose: such a file is refused with a FileError naming it.
//
// When the file has changed since this program last read or wrote it,
// what Lines changed against the lines of then is applied to the lines now
// in the file (MergeLines), and Complete, when given, has the last word on
// the merged lines (the categories that bookings use come back); a file
// that has gone since gets Lines as they are. Reading,
// merging and writing run under the file's TUpdateLock, so two programs
// saving at once take turns. Answers the lines written.
QStringList SaveLineFile(const QString &FileName, const QStringList &Lines,
                         const std::function<QStringList(QStringList)> &Complete = {});

// Theirs without the lines that Ours removed from Base and with the lines
// that Ours added to it behind them, each line counted as often as it
// stands (a list may hold a name twice): a three-way merge of two lists
// that both grew from Base. A line that Theirs holds already is not added
// again.
QStringList MergeLines(const QStringList &Base, const QStringList &Ours, const QStringList &Theirs);
