#pragma once

// The category list and its file. A category reference is a main category
// (Büro) or a main and a sub category joined by a colon (Büro:Porto); the
// text before the first colon is the main part. "Splittbuchung" marks a
// split booking and is never a category.
//
// The functions taking the list, the table and the folders explicitly are
// the logic; the overloads without them work on KatList, DataList,
// DocumentsDir and AppDir.

#include <QList>
#include <QString>
#include <QStringList>

class TcsvList;
class TKatList;

// D + "StdKat.dat", the file shown under the category tree.
QString KatFileName(const QString &DocumentsDir);

// Fills List from the category file. A first run (no StdKat.dat in the
// documents folder) copies one there, trying in turn StdKat.dat in the
// working folder, StdKat.dat in AppDir, Katvorgabe.dat in the working
// folder, Katvorgabe.dat in AppDir. Without any, KatVorgabe.dat of the
// documents folder is read (never written); without that, List keeps its
// content. Cleans the list and returns the category file's name, whether it
// exists or not. Copy and read failures raise FileError.
QString LoadKatFile(TKatList &List, const QString &DocumentsDir, const QString &AppDir);
QString LoadKatFile();

// Drops the entries that are blank (ignoring characters below 33 at either
// end) or exactly "Splittbuchung".
void CleanKatList(TKatList &List);
void CleanKatList();

// Every category the bookings use joins List. Nothing is saved.
// Kategorien: the rows' values in row order, or the first of each.
void AddUsedKats(TKatList &List, const QStringList &Kategorien);
void AddUsedKats(TKatList &List, const TcsvList &Data);
void AddUsedKats();

// Writes List to the category file, after the categories the bookings of
// Data use have joined it (so categories in use always come back). Does
// nothing without a table. A file that another window has saved since this
// one read or wrote it is merged with (SaveLineFile): its additions and
// removals stay, this window's are applied to them, and List becomes the
// merged list. A failed write raises FileError, and so does a category file
// that exists but could not be read, which is never written over (the list
// in memory has the categories all the same).
void SaveKatFile(TKatList &List, const TcsvList *Data, const QString &DocumentsDir);
void SaveKatFile();

// Whether a booking's Kategorie uses Name: a Main:Sub name the whole value,
// a main name the value's main part (trimmed). Case-sensitive; the parts of
// split bookings do not count.
bool KatInKonten(const TcsvList &Data, const QString &Name);

// The tree of the category page: one node per main entry in list order, and
// under it the sub part (second colon part) of each entry of that main
// category. An entry whose main part has no main entry (exactly, case
// included) is not shown.
struct TKatNode
{
    QString Main;
    QStringList Subs;
};
QList<TKatNode> KatTreeNodes(const TKatList &List);
// The nodes' paths (Main, Main\Sub) in the tree's top-down order.
QStringList KatTreePaths(const QList<TKatNode> &Nodes);
// A node path as a category reference: '\' becomes ':'.
QString KatPathToName(const QString &Path);

// The page commands' changes of the list. Each answers the path of the
// node to select afterwards, or the empty text when the command does
// nothing (then the tree is neither rebuilt nor saved).
// A new main category, when the list does not hold it in any case.
QString AddMainKat(TKatList &List, const QString &Name);
// Main:Sub joins the list unless held in some case; a non-empty Sub always
// rebuilds and saves.
QString AddSubKat(TKatList &List, const QString &Main, const QString &Sub);
// Main:OldSub (when held) gives way to Main:NewSub. For a node shown from
// A:B:C the list holds no A:B, so only the new entry appears.
QString RenameSubKat(TKatList &List, const QString &Main, const QString &OldSub,
                     const QString &NewSub);
// OldMain goes, each entry beginning with OldMain + ':' (case as stored)
// gets NewMain in front instead, and NewMain joins the list.
QString RenameMainKat(TKatList &List, const QString &OldMain, const QString &NewMain);

// Deletes the category Name (Main or Main:Sub; a main category with all its
// sub entries) unless a booking uses it.
enum class TKatDeleteResult { Deleted, InUse };
TKatDeleteResult DeleteKat(TKatList &List, const TcsvList *Data, const QString &Name);
// The refusal shown when Name is in use.
QString KatInUseMessage(const QString &Name);
