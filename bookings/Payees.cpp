/*
 * Loads and saves the payee list through the line-file functions, and edits the list in place with
 * the case-blind matching of TextCollation. When the documents folder lacks the file, an
 * Empfaenger.dat in the current directory is copied there first. The list is not kept sorted; only
 * RenamePayee places its entry by collation.
 */
#include "bookings/Payees.h"

#include "bookings/LineFile.h"
#include "bookings/TextCollation.h"
#include "data/Globals.h"
#include "app/Utils.h"

#include <QFileInfo>

#include <algorithm>

static bool fileExists(const QString &Name)
{
    const QFileInfo info(Name);
    return info.exists() && !info.isDir();
}

QString PayeeFileName(const QString &DocumentsDir)
{
    return IncludeTrailingSlash(DocumentsDir) + QStringLiteral("Empfaenger.dat");
}

QString LoadPayeeFile(QStringList &List, const QString &DocumentsDir)
{
    const QString target = PayeeFileName(DocumentsDir);
    const QString seed = QStringLiteral("Empfaenger.dat");
    // Copies only when the target is missing and the seed exists. A target still missing is noted,
    // so a later save keeps what another window puts there, and the empty answer means there is no
    // file.
    if (!fileExists(target) && fileExists(seed))
        CopyFile(seed, target);
    if (!fileExists(target)) {
        NoteMissingLineFile(target);
        return QString();
    }
    List = LoadLineFile(target);
    return target;
}

QString LoadPayeeFile()
{
    return LoadPayeeFile(*EmpfaengerList, DocumentsDir);
}

QStringList SavePayeeFile(const QStringList &List, const QString &DocumentsDir)
{
    return SaveLineFile(PayeeFileName(DocumentsDir), List);
}

void SavePayeeFile()
{
    *EmpfaengerList = SavePayeeFile(*EmpfaengerList, DocumentsDir);
}

int IndexOfPayee(const QStringList &List, const QString &Name)
{
    const TextCollation collation;
    const QCollatorSortKey key = collation.SortKey(Name);
    for (int i = 0; i < List.size(); ++i) {
        // Computes a sort key for each entry on every call, so a lookup costs one key per entry.
        if (collation.SortKey(List[i]).compare(key) == 0)
            return i;
    }
    return -1;
}

bool AddPayee(QStringList &List, const QString &Name)
{
    if (Name.isEmpty() || IndexOfPayee(List, Name) >= 0)
        return false;
    List.append(Name);
    return true;
}

QStringList SortedPayees(const QStringList &List)
{
    return TextCollation().Sorted(List);
}

int RenamePayee(QStringList &Items, int Index, const QString &NewName)
{
    if (NewName.isEmpty() || Index < 0 || Index >= Items.size())
        return -1;
    Items.removeAt(Index);
    // Behind the names that compare equal, as a sorted list adds it.
    const TextCollation collation;
    const QCollatorSortKey key = collation.SortKey(NewName);
    int at = 0;
    // With A, B, D left and NewName C, the loop stops at D and inserts at 2; names equal to C are
    // passed, so C lands behind them.
    while (at < Items.size() && collation.SortKey(Items[at]).compare(key) <= 0)
        ++at;
    Items.insert(at, NewName);
    return at;
}

bool DeletePayee(QStringList &Items, int Index)
{
    if (Index < 0 || Index >= Items.size())
        return false;
    Items.removeAt(Index);
    return true;
}
