#pragma once

// The payee list and its file Empfaenger.dat in the documents folder. The
// list keeps insertion order and may hold a name twice; lookups compare
// without regard to case in the user's locale (TextCollation). The payee
// page shows a sorted working copy: rename and delete edit that copy, and
// the list then takes its items, sorted from then on.
//
// The overloads without list and folder work on EmpfaengerList and
// DocumentsDir.

#include <QString>
#include <QStringList>

// D + "Empfaenger.dat".
QString PayeeFileName(const QString &DocumentsDir);

// Loads the list at start. A first run copies Empfaenger.dat from the
// working folder (no other folder is tried). Answers the file's name when
// it was loaded, the empty text when there is none (the list then stays as
// it is). Copy and read failures raise FileError.
QString LoadPayeeFile(QStringList &List, const QString &DocumentsDir);
QString LoadPayeeFile();

// Replaces the payee file by the whole list, in its order, in Windows-1252,
// and answers the list written: a file that another window has saved since
// this one read or wrote it is merged with (SaveLineFile), so that its
// additions and removals stay beside this window's. The overload without
// arguments makes EmpfaengerList the list written. A failed write raises
// FileError, and so does a payee file that exists but could not be read at
// start, which is never written over.
QStringList SavePayeeFile(const QStringList &List, const QString &DocumentsDir);
void SavePayeeFile();

// The position of Name in List, compared without regard to case; -1.
int IndexOfPayee(const QStringList &List, const QString &Name);
// Appends Name unless it is empty or listed already; true when it did
// (the caller then saves the file).
bool AddPayee(QStringList &List, const QString &Name);

// The payee page's working copy: List sorted, equal names side by side in
// list order.
QStringList SortedPayees(const QStringList &List);
// Replaces the item at Index of the sorted working copy by NewName at its
// sorted place; answers its new position, -1 when NewName is empty or
// Index is no item (then nothing changed).
int RenamePayee(QStringList &Items, int Index, const QString &NewName);
// Removes the item at Index; false when Index is no item.
bool DeletePayee(QStringList &Items, int Index);
