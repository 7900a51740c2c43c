#pragma once

// The running balance and the period totals: one pass along the dates of
// the bookings that writes Bestand into every booking and sums the period,
// and the texts of the booking page's labels and status panels made from
// its result.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TcsvList;
class TSortIndex;

// The period choices, in the order of their index: "Alle Quartale", the
// four quarters, then the twelve months.
inline constexpr int PeriodCount = 17;
const QStringList &PeriodItems();

struct TPeriod
{
    QDate From;
    QDate To; // inclusive

    bool operator==(const TPeriod &) const = default;
};

// The year of the computation as "yyyy": the year of the date 01.01. of
// SelectedYear, the year of Today when SelectedYear is empty. A year text
// that gives no date raises ConvertError.
QString PeriodYearText(const QString &SelectedYear, const QDate &Today);
// The period of Year for a period index; an index outside the choices
// means the whole year.
TPeriod PeriodOf(int Year, int PeriodIndex);

struct TBalanceResult
{
    QString YearText;
    int PeriodIndex = 0;
    bool HasRows = false;  // the table has at least one row
    long double Shown = 0; // the balance after the last booking up to now
    long double Net = 0;   // the period's sums, unrounded
    long double Vat = 0;
    long double NoVat = 0; // Netto of the bookings whose MWSt is exactly "0"
    QDateTime Earliest;    // span of the booking dates
    QDateTime Latest;
};

// Walks Index in its order: every row's Bestand becomes the balance after
// it (0 less every Aus so far, "%.2f"), the bookings with an Aus dated in
// the period add to the sums. A Datum that is no date or an Aus that is no
// number raises ConvertError and ends the pass there: the rows before keep
// their new Bestand, the later ones their old. Nothing is saved.
TBalanceResult CalcBalance(TcsvList &List, const TSortIndex &Index, const QString &SelectedYear,
                           int PeriodIndex, const QDateTime &Now);
// The pass over DataList in date order (the order of an index by "Datum":
// date, then voucher number), whatever order SortIndex has; on success
// BalanceToday takes the balance shown. What it gives and writes is what
// CalcBalance gives along that order, failures included; it only reads
// less: after bookings were appended it takes up its last pass at the
// first of them (the rows before are as that pass left them), and the date
// order it keeps when the list shows another is brought up to date rather
// than built again.
TBalanceResult CalcMoney(const QString &SelectedYear, int PeriodIndex,
                         const QDateTime &Now = QDateTime::currentDateTime());
// Whether CalcMoney keeps anything for its next pass (the date order, the
// states of its last pass); nothing in a fresh process.
bool BalancePassesKept();
// Forgets it, as a fresh start has nothing (ResetGlobals).
void ForgetBalancePasses();

// The booking page's texts after a pass. The four status panels are empty
// for a table without rows.
struct TBalanceTexts
{
    QString lbBestand;
    QString osb3;
    QString osb4;
    QString osb5;
    QString osb6;
    QString lbBuchung;
    QString lbBuchung1;
};
TBalanceTexts BalanceTexts(const TBalanceResult &Result);

// The plain recomputation along Index: Ein added where a row has one,
// otherwise Aus subtracted (texts that are no number count 0), the balance
// written into Bestand. No sums, no labels, nothing saved.
void RecalcBestand(TcsvList &List, const TSortIndex &Index);
