/*
 * Keeps the category list in step with its file and with the bookings. LoadKatFile seeds
 * StdKat.dat in the documents folder on first run, reads it, and drops blank and Splittbuchung
 * lines. AddUsedKats and SaveKatFile bring in every category the bookings use. The editing
 * routines work on entries written "Main" or "Main:Sub", while the tree they feed shows "Main\Sub"
 * paths, which KatPathToName turns back into entries. Deleting is refused for a category still
 * found in the bookings' Kategorie column.
 */
#include "bookings/Categories.h"

#include "bookings/BelegLists.h"
#include "bookings/KatList.h"
#include "bookings/LineFile.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "app/Utils.h"

#include <QFileInfo>

static const QString Kategorie = QStringLiteral("Kategorie");
static const QString Splittbuchung = QStringLiteral("Splittbuchung");

// A file, not a folder of that name.
static bool fileExists(const QString &Name)
{
    const QFileInfo info(Name);
    return info.exists() && !info.isDir();
}

// Leading and trailing characters below 33 removed (blanks and control
// characters; QString::trimmed would also take Unicode spaces).
static QString trimLow(const QString &Text)
{
    qsizetype begin = 0;
    qsizetype end = Text.size();
    while (begin < end && Text[begin].unicode() < 33)
        ++begin;
    while (end > begin && Text[end - 1].unicode() < 33)
        --end;
    return Text.mid(begin, end - begin);
}

// Gives the text before the first ':', or all of it: "Auto:Sprit" gives "Auto", and "Auto" stays
// "Auto".
static QString mainPart(const QString &Reference)
{
    const qsizetype colon = Reference.indexOf(QLatin1Char(':'));
    return colon < 0 ? Reference : Reference.left(colon);
}

// A booking's Kategorie that may join the category list.
static bool isListable(const QString &Value)
{
    return !Value.isEmpty() && Value != Splittbuchung;
}

QString KatFileName(const QString &DocumentsDir)
{
    return IncludeTrailingSlash(DocumentsDir) + QStringLiteral("StdKat.dat");
}

QString LoadKatFile(TKatList &List, const QString &DocumentsDir, const QString &AppDir)
{
    const QString docs = IncludeTrailingSlash(DocumentsDir);
    const QString app = IncludeTrailingSlash(AppDir);
    // The path of StdKat.dat is returned whether or not any list could be read.
    const QString target = KatFileName(DocumentsDir);

    // First run: seed the category file, first from a category file, then
    // from a default list; the working folder before the program folder.
    for (const QString &seed : {QStringLiteral("StdKat.dat"), QStringLiteral("Katvorgabe.dat")}) {
        // Once the target exists, no later seed is tried, so StdKat.dat wins over Katvorgabe.dat.
        // A seed name without a folder is looked up relative to the working folder.
        if (fileExists(target))
            break;
        if (fileExists(seed))
            CopyFile(seed, target);
        else if (fileExists(app + seed))
            CopyFile(app + seed, target);
    }

    if (fileExists(target)) {
        List.SetStrings(LoadLineFile(target));
    } else {
        // No file could be seeded, so the list keeps what it held unless KatVorgabe.dat lies in
        // the documents folder.
        NoteMissingLineFile(target);
        if (fileExists(docs + QStringLiteral("KatVorgabe.dat")))
            List.SetStrings(LoadLineFile(docs + QStringLiteral("KatVorgabe.dat")));
    }

    CleanKatList(List);
    return target;
}

QString LoadKatFile()
{
    return LoadKatFile(*KatList, DocumentsDir, AppDir);
}

void CleanKatList(TKatList &List)
{
    // Runs backwards so that a deletion moves only entries already checked. Entries are tested
    // trimmed but kept as written.
    for (int i = List.Count() - 1; i >= 0; --i) {
        const QString text = trimLow(List.Strings(i));
        if (text.isEmpty() || text == Splittbuchung)
            List.Delete(i);
    }
}

void CleanKatList()
{
    CleanKatList(*KatList);
}

void AddUsedKats(TKatList &List, const QStringList &Kategorien)
{
    for (const QString &value : Kategorien)
        if (isListable(value))
            List.Add(value);
}

void AddUsedKats(TKatList &List, const TcsvList &Data)
{
    for (int row = 0; row < Data.Data.size(); ++row) {
        const QString value = Data.GetValue(Kategorie, row);
        if (isListable(value))
            List.Add(value);
    }
}

void AddUsedKats()
{
    // Each value once, at its first row: a value met again is in the list
    // by then, so the rest of the rows would add nothing.
    AddUsedKats(*KatList, BelegLists().Kategorien());
}

void SaveKatFile(TKatList &List, const TcsvList *Data, const QString &DocumentsDir)
{
    // Without bookings nothing is merged or saved, and List is left as it is.
    if (!Data)
        return;

    // The file keeps the list's order with the used categories behind it;
    // the list itself sorts them in. Merged with what another window saved
    // meanwhile, the categories in use come back all the same.
    const auto withUsed = [Data](QStringList Entries) {
        TKatList seen;
        seen.SetStrings(Entries);
        for (int row = 0; row < Data->Data.size(); ++row) {
            const QString value = Data->GetValue(Kategorie, row);
            // A row's category is appended only when seen's Add answers 0 or more. seen starts as
            // Entries and takes each value added, so later rows are tested against those too.
            if (isListable(value) && seen.Add(value) >= 0)
                Entries.append(value);
        }
        return Entries;
    };
    const QStringList entries = withUsed(List.ToStringList());
    // List takes the merged entries before saving, then what SaveLineFile gives back, which can
    // hold another window's entries merged through withUsed.
    List.SetStrings(entries);
    List.SetStrings(SaveLineFile(KatFileName(DocumentsDir), entries, withUsed));
}

void SaveKatFile()
{
    SaveKatFile(*KatList, DataList, DocumentsDir);
}

bool KatInKonten(const TcsvList &Data, const QString &Name)
{
    // A subcategory must equal a row's Kategorie exactly. A main name matches any row whose part
    // before ':' equals it once trimmed, so "Auto" matches " Auto" and "Auto:Sprit".
    const bool isSub = Name.contains(QLatin1Char(':'));
    for (int row = 0; row < Data.Data.size(); ++row) {
        const QString value = Data.GetValue(Kategorie, row);
        if (isSub ? value == Name : trimLow(mainPart(value)) == Name)
            return true;
    }
    return false;
}

QList<TKatNode> KatTreeNodes(const TKatList &List)
{
    QList<TKatNode> nodes;
    for (int i = 0; i < List.Count(); ++i) {
        const QString &entry = List.Strings(i);
        if (!entry.contains(QLatin1Char(':')))
            nodes.append(TKatNode{entry, {}});
    }
    // A second pass, so a sub listed before its main still finds it. A sub whose main has no entry
    // of its own is left out of the tree, and a sub joins only the first node with that main.
    for (int i = 0; i < List.Count(); ++i) {
        const QString &entry = List.Strings(i);
        if (!entry.contains(QLatin1Char(':')))
            continue;
        const QString main = mainPart(entry);
        for (TKatNode &node : nodes) {
            if (node.Main == main) {
                node.Subs.append(GetToken(QLatin1Char(':'), entry, 2));
                break;
            }
        }
    }
    return nodes;
}

QStringList KatTreePaths(const QList<TKatNode> &Nodes)
{
    QStringList paths;
    // Each main comes before its subs, as "Auto" then "Auto\Sprit"; KatPathToName maps such a path
    // back to "Auto:Sprit".
    for (const TKatNode &node : Nodes) {
        paths.append(node.Main);
        for (const QString &sub : node.Subs)
            paths.append(node.Main + QLatin1Char('\\') + sub);
    }
    return paths;
}

QString KatPathToName(const QString &Path)
{
    return QString(Path).replace(QLatin1Char('\\'), QLatin1Char(':'));
}

QString AddMainKat(TKatList &List, const QString &Name)
{
    // When the name is empty or already present, nothing changes, and the empty answer tells the
    // caller no node was made.
    if (Name.isEmpty() || List.Contains(Name))
        return QString();
    List.Add(Name);
    return Name;
}

QString AddSubKat(TKatList &List, const QString &Main, const QString &Sub)
{
    if (Sub.isEmpty())
        return QString();
    // There is no check here for a duplicate or for the main's own entry; the answer is the tree
    // path "Main\Sub".
    List.Add(Main + QLatin1Char(':') + Sub);
    return Main + QLatin1Char('\\') + Sub;
}

QString RenameSubKat(TKatList &List, const QString &Main, const QString &OldSub,
                     const QString &NewSub)
{
    if (NewSub.isEmpty())
        return QString();
    const int old = List.IndexOf(Main + QLatin1Char(':') + OldSub);
    if (old >= 0)
        List.Delete(old);
    // The new name is added even when OldSub was not in the list.
    List.Add(Main + QLatin1Char(':') + NewSub);
    return Main + QLatin1Char('\\') + NewSub;
}

QString RenameMainKat(TKatList &List, const QString &OldMain, const QString &NewMain)
{
    if (NewMain.isEmpty())
        return QString();
    const int old = List.IndexOf(OldMain);
    if (old >= 0)
        List.Delete(old);

    // The prefix includes the colon, so renaming "Auto" to "Kfz" leaves "Autobahn:X" alone while
    // "Auto:Sprit" becomes "Kfz:Sprit".
    const QString prefix = OldMain + QLatin1Char(':');
    QStringList kept;
    QStringList renamed;
    for (const QString &entry : List.ToStringList()) {
        if (entry.startsWith(prefix, Qt::CaseSensitive))
            renamed.append(NewMain + entry.mid(OldMain.size()));
        else
            kept.append(entry);
    }
    // Entries already there win over renamed ones that equal them.
    List.SetStrings(kept + renamed + QStringList{NewMain});
    return NewMain;
}

TKatDeleteResult DeleteKat(TKatList &List, const TcsvList *Data, const QString &Name)
{
    // A null Data skips the check, so any category can then be deleted. An InUse answer leaves
    // List untouched.
    if (Data && KatInKonten(*Data, Name))
        return TKatDeleteResult::InUse;

    if (Name.contains(QLatin1Char(':'))) {
        const int at = List.IndexOf(Name);
        if (at >= 0)
            List.Delete(at);
        return TKatDeleteResult::Deleted;
    }
    const QString prefix = Name + QLatin1Char(':');
    const int own = List.IndexOf(Name);
    if (own >= 0)
        List.Delete(own);
    // Runs backwards so that each deletion shifts only entries already passed, and every "Name:"
    // sub goes with its main.
    for (int i = List.Count() - 1; i >= 0; --i) {
        if (List.Strings(i).startsWith(prefix, Qt::CaseSensitive))
            List.Delete(i);
    }
    return TKatDeleteResult::Deleted;
}

QString KatInUseMessage(const QString &Name)
{
    // The "\r\r" pairs set the category name off on lines of its own in the message.
    return QStringLiteral("Die Kategorie \r\r") + Name
           + QStringLiteral("\r\rkann nicht gelöscht werden, da sie noch in Buchungen ")
           + QStringLiteral("vorhanden ist. Versehen Sie zunächst diese Buchungen mit anderen "
                            "Kategorien.");
}
