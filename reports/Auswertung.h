#pragma once

// The evaluation by period and category: the expenses of a period summed
// per category, the bookings that make up the sums, and the bars and texts
// of the chart. The page "Auswertung" keeps the working data (the items,
// the result keys, the custom period, the bar colours) and shows what
// RunAuswertung leaves; nothing here touches a window.
//
// Bookings are read through the expanded table (ExpandSplittbuchungen), so
// every part of a split booking counts under its own category with its own
// amounts.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class TcsvList;

// ---------------------------------------------------------------------------
// The choices of the page

// The items of cbTime, in order; TimeItems().at(1) ("Aktuelles Jahr") is
// the one selected at start.
QStringList TimeItems();
inline const QString GanzerZeitraum = QStringLiteral("Ganzer Zeitraum");
inline const QString ZeitraumItem = QStringLiteral("Zeitraum...");

// The two fixed items of cbKat; a main category's name stands for itself.
inline const QString AlleHauptkategorien = QStringLiteral("Alle Hauptkategorien");
inline const QString AuswahlItem = QStringLiteral("Auswahl...");

// ---------------------------------------------------------------------------
// Period

// Both ends included. Every bound is a date at 00:00 except the end of
// "Ganzer Zeitraum", Now plus 24 hours.
struct TAuswertungPeriod
{
    QDateTime Start;
    QDateTime End;

    bool Contains(const QDate &Date) const;
};

// The period of an item of cbTime, "current" meaning the local date of Now.
// "Zeitraum..." is VonZeit to BisZeit (dd.mm.yyyy texts); a text of them
// that is no date raises ConvertError. A text that is none of the items
// gives a period that holds no date.
TAuswertungPeriod AuswertungPeriod(const QString &TimeText, const QString &VonZeit,
                                   const QString &BisZeit, const QDateTime &Now);

// ---------------------------------------------------------------------------
// Evaluation items (the check list lbKatWahl)

// One item: its name, #1 and its amount in the shortest general form ("0"
// after the reset); a bare name, as the page change fills it, reads as
// amount 0. Checked: whether the item takes part.
struct TKatWahlItem
{
    QString Text;
    bool Checked = true;
};

// The text up to the first #1 (all of it when there is none).
QString KatWahlName(const QString &Text);
// The text after the first #1 read as a number; 0 when there is none or it
// is no number.
long double KatWahlAmount(const QString &Text);
// Name + #1 + Amount.
QString KatWahlText(const QString &Name, const QString &Amount);

// The entries of a category list without ':' (the main categories), in
// list order.
QStringList MainCategories(const QStringList &Kats);
// The part after the first ':' of every entry whose part before it is Main
// exactly, in list order.
QStringList SubCategories(const QStringList &Kats, const QString &Main);

// The items of a category mode, each Name + #1 + "0" and checked:
// - "Alle Hauptkategorien": the main categories of Kats;
// - "Auswahl...": Chosen (the entries checked in the category choice);
// - any other text, a main category M: the names of M's sub categories.
QList<TKatWahlItem> KatWahlItems(const QString &KatText, const QStringList &Kats,
                                 const QStringList &Chosen);

// Whether a booking's Kategorie counts for the item Name in the category
// mode KatText (texts compared exactly, case-sensitive):
// - "Alle Hauptkategorien": the Kategorie up to its first ':' is Name;
// - "Auswahl...": the Kategorie is Name;
// - a main category M: the Kategorie is M + ":" + Name. A booking made to M
//   alone (no sub category) counts for none of M's items: every item stands
//   for one sub category, and counting such a booking for each of them
//   would add it to every sum and to the total once per item. It is counted
//   under M in "Alle Hauptkategorien" and in a choice that holds M.
bool KatMatches(const QString &KatText, const QString &Name, const QString &Kategorie);

// ---------------------------------------------------------------------------
// Result keys (the sorted list lbResult)

// "dd.mm.yyyy" as "yyyymmdd": characters 7 to 10, 4 and 5, 1 and 2.
QString DatumToKey(const QString &Datum);

// ---------------------------------------------------------------------------
// Bar colours (the colour list ColorBox1)

// The toolkit's 16 standard and 4 extended colours: black, maroon, green,
// olive, navy, purple, teal, gray, silver, red, lime, yellow, blue, fuchsia,
// aqua, white, money green, sky blue, cream, medium gray. Bars take the
// indexes 16 down to 1 in turn.
QList<QColor> StandardColors();

// Value rounded to the nearest whole number, a half to the even one; false
// for a value without one (infinite, not a number, beyond 64 bits).
bool RoundToWhole(long double Value, qint64 &Result);

// ---------------------------------------------------------------------------
// The evaluation

struct TAuswertungInput
{
    QString TimeText;     // cbTime
    QString KatText;      // cbKat: the category mode
    bool Netto = true;    // cbNetto: Netto, else Aus
    QString VonZeit;      // the custom period, dd.mm.yyyy
    QString BisZeit;
    QList<QColor> Palette; // ColorBox1
    QDateTime Now;
};

struct TChartBar
{
    QString Label;
    qint64 Value = 0;
    QColor Color;
};

// One row of the result grid: the cells "Beleg", "Datum", "Buchungstext",
// "Kategorie", "Summe" and the booking's row in the bookings table.
struct TResultRow
{
    static constexpr int ColCount = 5;
    int Datalink = 0;
    std::array<QString, ColCount> Cells;
    bool AmountSet = false; // false: the amount was no number, its cell stays unset
};

struct TAuswertungOutput
{
    // Whether the sums were gathered. When the period could not be read
    // (a custom period that is no date) nothing was summed: the items read
    // 0, the result list is empty, and the total label and the chart keep
    // what the previous evaluation showed.
    bool Complete = false;
    long double Total = 0;
    QString SummeLabel;   // "Summe: 12,50 €"
    QString ChartCaption; // "Netto-Ausgaben für: ... ( von - bis ) Summe: 12,50"
    QList<TChartBar> Bars;
    QList<TResultRow> Rows; // one per result key, in the keys' order
};

// Runs one evaluation of Source (the bookings table, expanded here) and
// updates the page's working data in place: KatWahl gets its amounts
// (names and check marks stay), Result the keys of the contributing rows
// (DatumToKey of the date, #1, the row of the expanded table), in
// ascending text order, equal keys as often as they were added: by date,
// the rows of one date by their row number compared as text.
//
// Per checked item and row in the period whose Kategorie matches, the
// amount of the amount kind counts: a row with an empty amount is neither
// summed nor listed, one whose amount is no number counts 0 and is listed.
// A row whose date is no date lies in no period and is skipped; the rows
// with dates are evaluated all the same, so the sums never stop half-way
// through the table. A row that matches two items counts twice. Sums are
// held unrounded in extended precision.
TAuswertungOutput RunAuswertung(const TAuswertungInput &Input, const TcsvList &Source,
                                QList<TKatWahlItem> &KatWahl, QStringList &Result);

// ---------------------------------------------------------------------------
// Texts the page draws

// A category amount: the item's amount "%.2f" and two blanks.
QString KatWahlAmountText(const QString &ItemText);
// A result amount: the cell's text read with its thousands separators
// ('.') disregarded, 0 when empty or no number, "%.2f", a blank, the euro
// sign and a blank.
QString ResultAmountText(const QString &Cell);

// The chart file's name: the extension of FileName replaced by ".bmp", or
// ".bmp" added when it has none.
QString BmpFileName(const QString &FileName);
