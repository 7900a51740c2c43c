#pragma once

// The state the whole program shares. InitGlobals sets it up once at start,
// after InitUtils and before the main window exists; everything lives until
// the process ends. Only the GUI thread touches it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TcsvList;
class TKatList;
class TSortIndex;

enum class TPrintType { Buchungsliste, EURReport, PrintPic };
// File formats for a scanned picture; nothing uses them.
enum class TSaveScannTo { sc_bmp, sc_jpeg, sc_pcnpic };

extern TcsvList *DataList;           // the open bookings file; created by start-up
extern QString CurrentFileName;      // empty when no file is open
extern QString DefaultFieldList;     // the 16 field names of a new file, joined by #1
extern QString EuerCategories;       // the 34 EÜR expense lines, joined by '#'
extern QString EuerLines;            // the 35 form lines and codes, joined by '#'
extern QString CurrencySymbol;       // '€' unless the settings say otherwise
extern TSortIndex *SortIndex;        // the display-order index of the booking list
extern TKatList *KatList;            // the categories
extern QStringList *EmpfaengerList;  // the payees, in insertion order
extern QDateTime LastDate;           // the date preset of the next booking
extern qint32 MaxBookingID;          // the highest booking ID; starts at 1
extern long double BalanceToday;     // balance after the last booking up to today
extern QString SortField;            // the sort column's field name
extern bool DownSort;                // true: the index from its first entry at the top
extern bool ShowEmpf;                // the payee column is shown
extern QDate PrintFrom;              // print period of the booking list
extern QDate PrintTo;
extern TPrintType PrintType;
extern QString PaperFormat;
extern QString EditedBillData;       // the rebuilt row of the booking being edited
extern qint32 HeaderClickCol;        // header column of the last press
extern QString KatAuswahl;           // categories last chosen, joined by #1
extern QString BelegeDir;            // folder for receipt files
extern QString PersonNames;
extern QString BuildStamp;           // "dd.mm.yyyy, hh:mm:ss" of the build
extern QString ProgDataDir;          // = AppConfigDir; holds no file
extern QString DocumentsDir;         // HomeDir + "Dokumente/Quittoria", no trailing '/'

// Set by the main window: sets its caption (SaveDataFile's own dialog names
// the new file there).
extern std::function<void(const QString &)> SetMainCaption;

void InitGlobals();
// EuerCategories and EuerLines alone, as InitGlobals sets them, for tools
// that draw the form's lines without starting the program.
void InitEuerTables();

// Every value above back to the one it has when the program starts, before
// InitGlobals; the shared objects are left to InitGlobals and the main
// window, which make them anew. What the work on the rows keeps from one
// call to the next is forgotten too: the balance pass's date order and
// states, the booking dialog's lists, the list files that could not be
// read. So a test starts from the state of a fresh process, whatever ran
// before it in the same one. The promise stops at the utility unit's
// folders (InitUtils sets them), at what the windows hold (the attachment
// window's pictures, the printer list and printer), and at the seams that
// tests set and put back themselves (SetNow, ReplacePrinterList, the
// platform dialogs, UseAnonymousTemporaryFiles).
void ResetGlobals();

// Saves DataList (through its save dialog while the table has no name yet).
// A failed write raises FileError; a cancelled dialog answers false, and so
// does a file chosen there that another window holds (after a message).
bool SaveDataFile(const QString &FileName);

// Makes Stamp ("dd.mm.yyyy, hh:mm:ss") the build time that InitGlobals
// gives BuildStamp. The program's build writes a source that calls it
// before main (app/CMakeLists.txt); a binary without one (the tests, the
// benchmarks) shows when Globals.cpp was compiled. Stamp must live for
// the whole run.
bool RegisterBuildTime(const char *Stamp);

// "Mar  6 2011" and "21:59:20" (the compiler's __DATE__ and __TIME__) as
// "06.03.2011, 21:59:20".
QString FormatBuildStamp(const char *date, const char *time);

// Does nothing with its three texts; nothing calls it.
void NoOperation(const QString &A, const QString &B, const QString &C);
