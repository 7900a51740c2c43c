#pragma once

// Split bookings: one payment spread over several single bookings
// (Einzelbuchung). The split booking is one row of the bookings table with
// Kategorie "Splittbuchung"; its field Splittbuchung holds the parts.
//
// Stored form of the field: the parts joined by #6, each part its eight
// cells joined by #5 — always seven separators, so every cell keeps its
// position and an empty last cell leaves a separator at the end. No cell
// holds CR, LF, #5 or #6; line breaks of the booking text are stored as #2.
//
// The split dialog and the main window's split commands are thin wrappers
// around these functions: they read their controls, call, and show.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>

class TcsvList;

inline constexpr QChar SplitLineBreak = QChar(2); // a line break in a stored text
inline constexpr QChar SplitCellSep = QChar(5);   // between the cells of a part
inline constexpr QChar SplitPartSep = QChar(6);   // between the parts

inline const QString SplittbuchungKategorie = QStringLiteral("Splittbuchung");

// The cells of a single booking, in stored order; column c of the split
// dialog's grid shows cell c.
enum EinzelbuchungCell : int {
    ebBuchungstext = 0, // the text, line breaks as #2
    ebKategorie,        // main category, ':' and sub category; the colon always there
    ebAus,              // gross amount as typed
    ebNetto,            // net amount as the booking dialog shows it
    ebMWSt,             // VAT amount as the booking dialog shows it
    ebMWStProz,         // VAT rate
    ebEUER,             // name of the EÜR line; empty when none
    ebAfA,              // depreciation period in years; empty when none
    ebCellCount
};

using TEinzelbuchung = std::array<QString, ebCellCount>;

// The rows of the split dialog's grid, top to bottom. The grid always shows
// at least one row; an empty list and a list of one all-empty row both mean
// "no single booking yet".
using TEinzelbuchungen = QList<TEinzelbuchung>;

// ---------------------------------------------------------------------------
// Stored form

// Every line break (CR LF, and a lone CR or LF as well) becomes #2, so that
// a stored cell never breaks the line of its row in the data file.
QString EncodeBuchungstext(const QString &Text);
// Every #2 becomes CR LF again, for putting the text back into an edit field.
QString DecodeBuchungstext(const QString &Cell);

// The eight cells joined by #5.
QString EinzelbuchungToString(const TEinzelbuchung &Cells);
// Cell n is token n; a token past the end reads as empty.
TEinzelbuchung EinzelbuchungFromString(QStringView Part);
// The same cells as views into Part.
std::array<QStringView, ebCellCount> EinzelbuchungCells(QStringView Part);

// The value of the field Splittbuchung: the parts joined by #6.
QString JoinEinzelbuchungen(const TEinzelbuchungen &Parts);
// The parts of a stored value; the empty value holds none.
TEinzelbuchungen SplitEinzelbuchungen(const QString &Stored);

// ---------------------------------------------------------------------------
// The booking dialog in its split-line role

// What the split dialog writes into, and reads back from, the booking
// dialog's controls.
struct TSplitLineValues
{
    QString Buchung;  // edBuchung, line breaks as CR LF
    QString Kat;      // cbKat
    QString UKat;     // cbUKat
    QString Betrag;   // edBetrag
    QString Netto;    // lbNetto
    QString USt;      // lbUSt
    QString MWStProz; // cbMWStProz
    QString EUR;      // cbEUR text: the line's name without its number
    QString AFA;      // cbAFA
};

// The cells of a single booking from the booking dialog after OK. The
// text's line breaks become #2; a line break pasted into any other field,
// and #1, #5 or #6 in any cell, become a blank.
TEinzelbuchung EinzelbuchungFromDialog(const TSplitLineValues &Values);
// The values to put into the booking dialog for editing a single booking:
// main and sub category are the first two ':'-tokens of cell 2, the text has
// its line breaks back.
TSplitLineValues EinzelbuchungToDialog(const TEinzelbuchung &Cells);

// ---------------------------------------------------------------------------
// The split dialog's grid

// Puts a single booking taken from the booking dialog into the grid: into
// the one row of an empty grid (a single row without net amount), else as a
// new last row. Returns the row written.
int AddEinzelbuchung(TEinzelbuchungen &Grid, const TEinzelbuchung &Cells);
// Removes the grid row Row; the only row is emptied instead, since the grid
// never has fewer than one row. A row outside the grid changes nothing.
void DeleteEinzelbuchung(TEinzelbuchungen &Grid, int Row);

// The sum label lbSumme: the gross cells' sum "%.2f", a blank and the
// currency symbol, then " (Differenz: " + difference + ")" while Summe is
// not empty. The grid's sum counts only when the first row has a gross
// cell. A gross cell that is no number makes the whole sum (symbol and
// all) and the difference NotComputable, a Summe that is no number the
// difference; nothing raises.
// Summe, here and below, is the sum field's text as typed, dots that group
// its digits and all (TypedAmount).
QString SplitSumLabel(const QString &Summe, const TEinzelbuchungen &Grid,
                      const QString &CurrencySymbol);

// What is left of Summe after the single bookings in the grid, "%.2f";
// empty while Summe is empty, NotComputable while it is no number. Gross
// cells that are no number count as 0.
QString SplitRest(const QString &Summe, const TEinzelbuchungen &Grid);
// The booking dialog's caption for adding a single booking with that rest.
QString SplitAddCaption(const QString &Rest);
inline const QString SplitEditCaption = QStringLiteral("Ausgabe bearbeiten... (Splittbuchung)");

// ---------------------------------------------------------------------------
// The split booking as a whole

// The head fields of the split dialog.
struct TSplittbuchungHead
{
    QString Datum;        // the date edit's text
    QString Beleg;        // edBeleg
    QString Buchungstext; // edInhalt
    QString Empfaenger;   // cbSplittEmpfaenger
    QString Summe;        // edSumme, as typed
};

// The checks before the split dialog closes with OK, in their order.
enum class TSplitCheck {
    Passed,
    InvalidDate,  // "Bitte geben Sie ein gültiges Datum ein."
    NoText,       // "Bitte geben Sie eine zusammenfassende Beschreibung an."
    NoPayee,      // "Bitte geben Sie einen Empfänger an."
    TooFewLines,  // "Bitte geben Sie mehrere Einzelbuchungen an."
    ZeroSum,      // no message
    SumNotANumber, // Summe is no number: the conversion error's message
    SumMismatch,  // "Warnung: Die angegebene Summe und ..."
    NotANumber,   // a gross cell that is no number; no message
};

struct TSplitCheckResult
{
    TSplitCheck Check = TSplitCheck::Passed; // the first check that failed
    QString Message;                         // to show; empty for a silent refusal
    QString Summe;                           // edSumme after the checks
    bool Passed() const { return Check == TSplitCheck::Passed; }
};

// bnOKClick's checks. The sums are compared in fixed point with four
// decimals, so that 0,1 + 0,2 equals 0,3. An empty Summe is not checked but
// filled with the lines' sum in the shortest form (100, 12,5); the result
// carries it.
TSplitCheckResult CheckSplittbuchung(const TSplittbuchungHead &Head,
                                     const TEinzelbuchungen &Grid);

// The Aus, Netto and MWSt of the split booking's row: Summe rounded to
// cents, and the sums of the net and the VAT cells; each "%.2f", a text
// that is no number counting as 0.
QString SplittbuchungAus(const QString &Summe);
QString SplittbuchungNetto(const TEinzelbuchungen &Grid);
QString SplittbuchungMWSt(const TEinzelbuchungen &Grid);

// Appends one field to a row being built: nothing for an empty value,
// otherwise the field's tag in Table, the value separator and the value,
// behind a field separator unless the row is still empty.
void AddFieldToLine(const TcsvList &Table, QString &Row, const QString &FieldName,
                    const QString &Value);

// The row of a new split booking, fields in this order: Beleg, Datum,
// Buchungstext, Empfaenger, EUER, MWStProz, Kategorie, Aus, ID, Netto, MWSt,
// Splittbuchung; empty values are left out. MaxBookingID is raised by one
// and becomes the ID. A date that is no date raises ConvertError, and a
// MaxBookingID that cannot rise AppError, before anything changes. A line
// break or #1 pasted into a head field becomes a blank, as a row is one
// line of the data file.
QString NewSplittbuchungRow(const TcsvList &Table, const TSplittbuchungHead &Head,
                            const TEinzelbuchungen &Grid, qint32 &MaxBookingID);

// Writes the dialog's result over row Row of Table (an edited split booking,
// or a normal booking being converted). The row keeps its ID and every field
// not written here (AfA, Bildliste, Bestand ...); an income value Ein is
// emptied. Returns the row's new text. A date that is no date raises
// ConvertError, a row outside the table ListIndexError, both before
// anything changes. Head fields are written as NewSplittbuchungRow writes
// them.
QString WriteSplittbuchung(TcsvList &Table, int Row, const TSplittbuchungHead &Head,
                           const TEinzelbuchungen &Grid);

// A booking opened in the split dialog: the head from the row (the date
// normalised to dd.mm.yyyy) and the grid from its parts, one empty row for a
// normal booking. A stored date that is no date raises ConvertError, so the
// dialog is never shown for it.
struct TSplittbuchung
{
    TSplittbuchungHead Head;
    TEinzelbuchungen Grid; // at least one row
};
TSplittbuchung ReadSplittbuchung(const TcsvList &Table, int Row);

// Captions of the split dialog for the two commands.
inline const QString NewSplittbuchungCaption = QStringLiteral("Neue Splittbuchung...");
inline const QString EditSplittbuchungCaption = QStringLiteral("Splittbuchung bearbeiten...");
