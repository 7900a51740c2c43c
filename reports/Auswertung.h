#pragma once

// The evaluation by period and category: the expenses of a period summed
// per category, the bookings that make up the sums, and the bars and texts
// of the chart. The page "Auswertung" keeps the working data (the items,
// the result keys, the custom period, the bar colours) and shows what
// RunAuswertung leaves; nothing here touches a window.
//
// Bookings are read as the expanded table (ExpandSplittbuchungen) holds
// them, so every part of a split booking counts under its own category with
// its own amounts.

#include "bookings/ExpandedRows.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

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
// "Ganzer Zeitraum", tomorrow's date at Now's time of day.
struct TAuswertungPeriod
{
    QDateTime Start;
    QDateTime End;

    // Whether a booking's date (at 00:00) lies in the period. Start is
    // always at 00:00, so this compares days.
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

// Whether a booking's Kategorie matches the item Name in the category mode
// KatText. Texts are compared as the category list compares its entries
// (TextCollation: without regard to case), so that a booking to
// "übersetzungen" counts where the list shows it, under "Übersetzungen":
// - "Alle Hauptkategorien": the Kategorie up to its first ':' is Name;
// - "Auswahl...": the Kategorie is Name;
// - a main category M: the Kategorie is M + ":" + Name. A booking made to M
//   alone (no sub category) counts for none of M's items: every item stands
//   for one sub category, and counting such a booking for each of them
//   would add it to every sum and to the total once per item. It is counted
//   under M in "Alle Hauptkategorien" and in a choice that holds M.
// A booking counts for the first checked item it matches, in list order,
// and for no other (RunAuswertung).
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
    QDateTime Now;        // "current", for the period presets
};

struct TChartBar
{
    QString Label;
    qint64 Value = 0;
    QColor Color;
};

// The rows behind the result keys, one per key in the keys' order, and the
// cells of the result grid for them: "Beleg", "Datum", "Buchungstext",
// "Kategorie", "Summe". The cells are made when asked for, from the
// bookings as they were evaluated, so a list of any length costs only the
// cells shown.
class TAuswertungRows
{
public:
    static constexpr int ColCount = 5;

    TAuswertungRows();
    TAuswertungRows(std::shared_ptr<const TExpandedRows> Rows, std::vector<int> Keys, bool Netto);

    int Count() const { return int(m_keys.size()); }
    // The row of the expanded table behind key K.
    int ExpandedRow(int K) const { return m_keys[size_t(K)]; }
    // Result key K: DatumToKey of the row's date, #1, ExpandedRow(K).
    QString Key(int K) const;
    // The booking's row in the bookings table (the row's Datalink).
    int Datalink(int K) const;
    // Beleg; Datum as stored; Buchungstext and Kategorie with every #2 as a
    // blank, "(Ohne Buchungstext)" for an empty text; the amount of the
    // amount kind ("0,00" when empty) "%.2n", empty (the cell is not set)
    // when it is no number.
    QString Cell(int K, int Col) const;

private:
    std::shared_ptr<const TExpandedRows> m_rows;
    std::vector<int> m_keys;
    TExpandedRows::TField m_beleg;
    TExpandedRows::TField m_datum;
    TExpandedRows::TField m_text;
    TExpandedRows::TField m_kategorie;
    TExpandedRows::TField m_amount;
};

struct TAuswertungOutput
{
    // Whether the unit from the reset to the chart ran to its end. When it
    // failed (a period or a booking date that is no date) the items keep
    // the sums gathered so far, Rows lists the rows gathered so far, and
    // the total label and the chart keep what the previous evaluation
    // showed.
    bool Complete = false;
    long double Total = 0;
    QString SummeLabel;   // "Summe: 12,50 €"
    QString ChartCaption; // "Netto-Ausgaben für: ... ( von - bis ) Summe: 12,50"
    QList<TChartBar> Bars;
    TAuswertungRows Rows; // the result keys (lbResult) and the result grid's rows
};

// Runs one evaluation of Source, the bookings table, read as the expanded
// table (TExpandedRows): KatWahl gets its amounts in place (names and check
// marks stay), and the output's Rows hold the result keys of the
// contributing rows (DatumToKey of the date, #1, the row of the expanded
// table) in ascending text order, equal keys as often as they were added:
// by date, the rows of one date by their row number compared as text.
//
// For every checked item in list order and every row in table order: a row
// in the period whose Kategorie matches and whose amount of the amount kind
// is not empty adds that amount to the item and to the total (a text that
// is no number counts 0, the row is listed all the same). A row counts for
// the first checked item it matches and no later one, so that the total
// never holds a booking twice, whatever spellings the items have (a hand-
// edited category file, a choice that names a category twice). The total
// is held unrounded; an item's amount is its text, the general number
// format of the item's amount before plus the value, read back for the
// next row. A booking date that
// is no date ends the gathering at that row, in the first checked item's
// pass (see TAuswertungOutput::Complete).
//
// The rows are read once for all items, not once per item, and the result
// is the same.
TAuswertungOutput RunAuswertung(const TAuswertungInput &Input, const TcsvList &Source,
                                QList<TKatWahlItem> &KatWahl);

// ---------------------------------------------------------------------------
// Texts the page draws

// The total label: "Summe: ", the total "%.2f", a blank and the euro sign.
// Before the first evaluation it shows the total of none, 0,00.
QString SummeLabelText(long double Total);
// A category amount: the item's amount "%.2f" and two blanks.
QString KatWahlAmountText(const QString &ItemText);
// A result amount: the cell's text read with its thousands separators
// ('.') disregarded, 0 when empty or no number, "%.2f", a blank, the euro
// sign and a blank.
QString ResultAmountText(const QString &Cell);

// The chart file's name: the extension of FileName replaced by ".bmp", or
// ".bmp" added when it has none.
QString BmpFileName(const QString &FileName);
