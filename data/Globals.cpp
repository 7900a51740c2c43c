/*
 * Defines the program's shared state with its start values and fills it in. InitGlobals builds the
 * default field list and the EÜR tables, replaces the shared objects and chooses the data and
 * documents folders from InstallMode. ResetGlobals puts the plain values back and has the other
 * units forget what they keep between calls. SaveDataFile either saves under the current name or
 * asks for one, claims that file against other windows and only then makes it current.
 * RegisterBuildTime must run before InitGlobals reads the stamp.
 */
#include "data/Globals.h"

#include "app/IniFile.h"
#include "app/PlatformDialogs.h"
#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BelegLists.h"
#include "bookings/KatList.h"
#include "bookings/LineFile.h"
#include "bookings/SortIndex.h"
#include "data/DataFileLock.h"
#include "data/qv_csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The start values here are the ones ResetGlobals sets back, so a change to one belongs in both
// places.
TcsvList *DataList = nullptr;
QString CurrentFileName;
QString DefaultFieldList;
QString EuerCategories;
QString EuerLines;
QString CurrencySymbol;
TSortIndex *SortIndex = nullptr;
TKatList *KatList = nullptr;
QStringList *EmpfaengerList = nullptr;
QDateTime LastDate;
qint32 MaxBookingID = 1;
long double BalanceToday = 0;
QString SortField = QStringLiteral("Re-Nr");
bool DownSort = true;
bool ShowEmpf = true;
QDate PrintFrom;
QDate PrintTo;
TPrintType PrintType = TPrintType::Buchungsliste;
QString PaperFormat;
QString EditedBillData;
qint32 HeaderClickCol = 0;
QString KatAuswahl;
QString BelegeDir;
QString PersonNames;
QString BuildStamp;
QString ProgDataDir;
QString DocumentsDir;

std::function<void(const QString &)> SetMainCaption;

namespace {

// Set by RegisterBuildTime during the program's static initialisation, so
// it must be constant-initialised itself.
constinit const char *g_buildTime = nullptr;

// Sixteen names, joined in this order by the character 1 into DefaultFieldList.
const char *const defaultFields[] = {
    "Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto", "MWSt", "MWStProz",
    "Bestand", "ID", "EUER", "AfA", "Splittbuchung", "Datalink", "Bildliste", "Empfaenger",
};

// joined reads these as UTF-8, which the umlauts and the paragraph sign need, and joins them by
// '#' into EuerCategories.
const char *const euerCategories[] = {
    "01 BAG-P Berufsgruppen § 3 Nr. 26/a ESTG",
    "02 Bebauungskosten-P Weinbau / BAG-P Forstwirte",
    "03 Waren, Roh,- u. Hilfstoffe",
    "04 Bezogene Fremdleistungen",
    "05 Ausgaben für eigenes Personal",
    "06 AfA unbewegl. Wirtschaftsgüter",
    "07 AfA immater. Wirtschaftsgüter",
    "08 AfA bewegl. Wirtschaftsgüter",
    "09 Sonderabschreibung § 7 g EStG",
    "10 Herabsetzungsbeträge § 7 g Abs 2 EStG",
    "11 Aufwend. f. geringw. WG",
    "12 Auflösung Sammelposten § 6 A 2a EStG",
    "13 Restbuchwert ausgeschiedener Anlagegüter",
    "14 Miete/Pacht Geschäftsräume u. betriebl. gen. Grundstücke",
    "15 Miete/Aufwendung doppelte Haushaltsführung",
    "16 Sonst. Aufw. betriebl. gen. Grundstücke",
    "17 Aufwendungen für Telekommunikation",
    "18 Fortbildung, Fachliteratur",
    "19 Rechts, Steuerberat., Buchf.",
    "20 Schuldzinsen Finanzierung Anlagevermögen",
    "21 Übrige Schuldzinsen",
    "22 Gezahlte Vorsteuerbeträge",
    "23 An Finanzamt gezahlte / verrechn. Umsatzsteuer",
    "24 Rücklagen, stille Reserven / Ausgleichsposten",
    "25 Übrige unbeschränkt abziehbare Betriebsausgaben",
    "26 Geschenke",
    "27 Bewirtungsaufwendungen",
    "28 Verpflegungsmehraufwendungen",
    "29 Aufwendungen häusliches Arbeitszimmer",
    "30 Sonstige beschränkt abziehbare Betriebsausgaben",
    "31 Gewerbesteuer",
    "32 Tatsächliche KfZ-Kosten und andere Fahrkosten",
    "33 Kraftfahrkosten für Wege zwischen Wohnung und Betriebsstätte",
    "34 Mindestens abziehbare Kraftfahrzeugskosten",
};

// Taken over unchanged into EuerLines. Entries are separated by '#', and some of them hold a
// number without a comma part.
const char euerLines[] =
    "21,190#22,191#23,100#24,110#25,120#26,136#27,131#28,130#31,134#32,138#33,132#34,137#"
    "35,135#36,150#37,152#38,151#39,280#40,281#41,194#42,232#43,234#44,185#45,186#46#47,183#"
    "48#49#50,171#51#52#53#54,140#55,142#56,176#57,199";

// N comes from the array's own length, so a line added to a table above is joined without a count
// to change.
template <size_t N>
QString joined(const char *const (&items)[N], QChar sep)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list.join(sep);
}

void makeFolder(const QString &folder)
{
    // A folder that cannot be created shows itself when a file in it
    // cannot be written.
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
}

// The name with the extension of its last part replaced by Ext (added when
// it has none).
QString changeFileExt(const QString &name, const QString &ext)
{
    // Only a dot after the last slash is an extension. "a/b.txt" gives "a/b.qto", while "x.d/file"
    // has its dot in a folder name and gives "x.d/file.qto".
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? name.left(dot) : name) + ext;
}

} // namespace

void InitEuerTables()
{
    EuerCategories = joined(euerCategories, QLatin1Char('#'));
    EuerLines = QString::fromLatin1(euerLines);
}

void InitGlobals()
{
    DefaultFieldList = joined(defaultFields, QChar(1));
    InitEuerTables();
    CurrencySymbol = QStringLiteral("\u20AC");
    // A second start in one process (tests) replaces the objects of the first.
    delete SortIndex;
    SortIndex = new TSortIndex;
    LastDate = QDateTime::currentDateTime();
    delete KatList;
    KatList = new TKatList;
    delete EmpfaengerList;
    EmpfaengerList = new QStringList;
    // A stamp registered before main wins. Otherwise the compile time of this file is used,
    // formatted the same way.
    BuildStamp = g_buildTime ? QString::fromLatin1(g_buildTime) : FormatBuildStamp(__DATE__, __TIME__);

    // In the mobile install everything lives beside the program, and the settings file takes the
    // executable's base name with ".ini". No folder is created on this path.
    if (InstallMode == QLatin1String("Mobile")) {
        ProgDataDir = IncludeTrailingSlash(AppDir);
        DocumentsDir = ProgDataDir;
        AppConfigFile = ProgDataDir
                        + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                        + QStringLiteral(".ini");
    } else {
        ProgDataDir = AppConfigDir;
        // Otherwise AppConfigDir, which InitUtils sets, holds the program's files, and both
        // folders are created when missing.
        DocumentsDir = HomeDir + QStringLiteral("Dokumente") + QLatin1Char('/') + QStringLiteral("Quittoria");
        makeFolder(ProgDataDir);
        makeFolder(DocumentsDir);
    }
}

void ResetGlobals()
{
    // The three objects that InitGlobals creates stay allocated here. Its next call deletes them
    // before making new ones.
    CurrentFileName.clear();
    DefaultFieldList.clear();
    EuerCategories.clear();
    EuerLines.clear();
    CurrencySymbol.clear();
    LastDate = QDateTime();
    MaxBookingID = 1;
    BalanceToday = 0;
    SortField = QStringLiteral("Re-Nr");
    DownSort = true;
    ShowEmpf = true;
    PrintFrom = QDate();
    PrintTo = QDate();
    PrintType = TPrintType::Buchungsliste;
    PaperFormat.clear();
    EditedBillData.clear();
    HeaderClickCol = 0;
    KatAuswahl.clear();
    BelegeDir.clear();
    PersonNames.clear();
    BuildStamp.clear();
    ProgDataDir.clear();
    DocumentsDir.clear();
    SetMainCaption = nullptr;
    // The other units then forget their own kept state: the current data file first, then the line
    // files, the settings seen, the balance passes and the booking dialog's lists.
    ReleaseDataFile();
    ForgetLineFiles();
    ForgetSettingsSeen();
    ForgetBalancePasses();
    ForgetBelegLists();
}

bool SaveDataFile(const QString &FileName)
{
    // A name of "unbenannt" counts as none, as an empty one does. Only a real name saves directly,
    // and it saves under the FileName passed rather than CurrentFileName.
    if (!CurrentFileName.isEmpty() && CurrentFileName != QLatin1String("unbenannt"))
        return DataList->SaveToFile(FileName);

    // The table has no name yet: ask for one. An existing file (one the
    // program refused to load among them) is replaced only when the user
    // says so.
    const QString chosen = SaveFileNameAsking(
        QStringLiteral("Speichern unter"), DocumentsDir, QString(), QStringLiteral("Quittoria (*.qto)|*.qto"),
        [](const QString &Name) { return changeFileExt(Name, QStringLiteral(".qto")); });
    if (chosen.isEmpty())
        return false;
    // A file that another window holds is not written into.
    TDataFileClaim claim = ClaimDataFile(chosen, QStringLiteral("Es wird nicht in sie gespeichert; die "
                                                                "Änderungen bleiben in diesem Fenster."));
    if (claim.Refused)
        return false;
    // The claim is kept before the name becomes current, so the window holds the file from the
    // moment its caption names it.
    KeepDataFileClaim(claim);
    CurrentFileName = chosen;
    if (SetMainCaption)
        SetMainCaption(QStringLiteral("EÜR - Quittoria 2011 - ") + CurrentFileName);
    // The user has chosen the file, and said so before one there is replaced.
    DataList->ForgetFile();
    // The save uses the chosen name, now in CurrentFileName; the FileName argument plays no part
    // on this path.
    return DataList->SaveToFile(CurrentFileName);
}

bool RegisterBuildTime(const char *Stamp)
{
    // The answer is always true, so the call can stand as a static variable's initialiser. The
    // pointer is kept, not the text, which is why Stamp must outlive the run.
    g_buildTime = Stamp;
    return true;
}

QString FormatBuildStamp(const char *date, const char *time)
{
    // date: "Mmm dd yyyy" with the day padded by a blank; time: "hh:mm:ss".
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    // Splitting drops empty parts, so the blank that pads a one-digit day vanishes. "Mar  6 …"
    // gives "Mar", "6" and the year.
    const QStringList parts = QString::fromLatin1(date).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int month = 0;
    int day = 0;
    int year = 0;
    if (parts.size() == 3) {
        const qsizetype at = QByteArray(months).indexOf(parts.at(0).toLatin1());
        // Only a match at a multiple of three is a month name. "Mar" is found at 6 and gives month
        // 3, while a text spanning two names, such as "nFe" at 2, is refused and leaves month 0.
        if (at >= 0 && at % 3 == 0)
            month = int(at / 3) + 1;
        day = parts.at(1).toInt();
        year = parts.at(2).toInt();
    }
    // A date that does not split into three parts leaves day, month and year at 0, which print as
    // "00.00.0000".
    return ZeroPad2(day) + QLatin1Char('.') + ZeroPad2(month) + QLatin1Char('.')
           + PadLeft(QString::number(year), QLatin1Char('0'), 4) + QStringLiteral(", ")
           + QString::fromLatin1(time);
}

void NoOperation(const QString &, const QString &, const QString &)
{
}
