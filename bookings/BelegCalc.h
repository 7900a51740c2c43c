#pragma once

// The booking dialog's computations: the VAT arithmetic behind its labels,
// the values of the row it stores, its entry aids and the next voucher
// number. The dialog reads its controls, calls these and shows the result.
//
// Amounts are texts with a decimal comma, computed in extended precision.
// While an amount or a rate is typed, a text that is no number (or a rate
// that is no whole number) only shows in the labels; storing it raises
// ConvertError.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TBelegLists;
class TcsvList;
class TKatList;

// ---------------------------------------------------------------------------
// VAT arithmetic. G is the gross amount, R the rate in percent.

// VAT and net are computed from G as the booking stores it, rounded to
// cents (ties to even; 12,345 is stored as 12,34), so that net and VAT add
// up to the stored Aus to the cent.

// The gross amount as the booking stores it, as a text: G itself when it
// is written [-]digits[,digits] with at most two decimals (12,5 is 12,50
// to the cent), else G rounded to cents "%.2f" (0,125 gives 0,12).
QString GrossAsStored(const QString &Betrag);

// The VAT in G at rate R, rounded to cents (ties to even), G rounded to
// cents first: t := G / (R as integer + 100); v := R * t; n := G - v;
// VAT := G - n. A rate of -100 raises ConvertError (division by zero).
long double VatAmount(const QString &Betrag, const QString &Rate);

// G rounded to cents less the VAT label read back, "%.2f": the net label
// wherever it follows a VAT label.
QString NettoFromUSt(const QString &Betrag, const QString &USt);

// The net label as the booking stores it: with a rate, NettoFromUSt; without
// one, the gross as stored while the VAT label reads 0 (the dialog's own
// "0,00"), else G less that VAT (an edited booking's stored label). Netto
// stays while G is empty or the VAT label is no number without a rate.
QString StoredNetto(const QString &Betrag, const QString &Rate, const QString &USt,
                    const QString &Netto);

// Raises ConvertError, naming the text, unless G is a number and R is
// empty or a rate with which the labels below can be computed: what
// storing G and R requires.
void CheckVatInput(const QString &Betrag, const QString &Rate);

struct TVatLabels
{
    QString USt;   // lbUSt
    QString Netto; // lbNetto
};

// What both labels show while G or R is filled but no number (a rate no
// whole number), or the VAT lies beyond the numbers the program holds, so
// that there is nothing to compute.
inline const QString NotComputable = QStringLiteral("nicht berechenbar");

// The labels after the rate changed (cbMWStProzChange): the VAT in the
// shortest general form (19, 0,65, 0 for the rate 0), the net from it.
// With R empty the VAT label is "0,00" and the net label the gross as
// stored, so that no net of a rate taken away stays; with G empty the
// VAT label is "0,00" and the net label keeps Netto.
TVatLabels VatAfterRateChange(const QString &Betrag, const QString &Rate, const QString &Netto);

// The labels after the amount changed (edBetragChange): the VAT "%.2f"
// (19,00, 0,00), the net from it. Without a rate, or without an amount, the
// VAT label is "0,00" and the net label the gross as stored ("0,00" when
// there is none).
TVatLabels VatAfterAmountChange(const QString &Betrag, const QString &Rate);

// ---------------------------------------------------------------------------
// The stored row

// The field Aus: G rounded to cents, "%.2f" (0,125 gives 0,12).
QString AusValue(const QString &Betrag);
// The provisional Bestand: BalanceToday - G in the shortest general form;
// the next balance computation replaces it.
QString BestandValue(long double BalanceToday, const QString &Betrag);
// The category reference: the main category, and ':' and the sub category
// when there is one.
QString BillKategorie(const QString &Kat, const QString &UKat);

// What the dialog's controls hold when a booking is stored.
struct TBillValues
{
    QString Beleg;        // edBeleg
    QString Datum;        // dtp, dd.mm.yyyy
    QString Buchungstext; // edBuchung
    QString Empfaenger;   // cbEmpfaenger
    QString EUER;         // cbEUR: the line's name without its number
    QString AfA;          // cbAFA
    QString Netto;        // lbNetto
    QString MWStProz;     // cbMWStProz
    QString MWSt;         // lbUSt
    QString Kat;          // cbKat
    QString UKat;         // cbUKat
    QString Betrag;       // edBetrag
    QString Bildliste;    // the attachment paths joined by #3
    QString ID;           // lbID: an edited booking's ID
};

// Appends one field to a booking row being built: nothing
// for an empty value, otherwise the field's tag in Table (the name compared
// without regard to case), the value separator and the value, behind a field
// separator unless the row is still empty. A row is one line of the data
// file, so a line break or field separator in the value (pasted into an
// edit) becomes a blank.
void AddBillField(const TcsvList &Table, QString &Row, const QString &FieldName,
                  const QString &Value);

// The booking row, fields in this order, each left out when its value is
// empty: Beleg, Datum, Buchungstext, Empfaenger, EUER, AfA, Netto, MWStProz,
// MWSt, Kategorie, Aus, Bestand, Bildliste, ID. Field names resolve to
// Table's tags without regard to case. A new booking takes MaxBookingID + 1
// as its ID and raises MaxBookingID; an edited one keeps Values.ID. An
// amount that is no number raises ConvertError before MaxBookingID changes.
QString BuildBillRow(const TcsvList &Table, const TBillValues &Values, long double BalanceToday,
                     bool NewBooking, qint32 &MaxBookingID);

// ---------------------------------------------------------------------------
// Creation of the dialog

// One line of the EÜR form as the line combo offers it.
struct TEuerItem
{
    QString Text; // the entry from its fourth character on
    int Nr = 1;   // its first two characters as a number; 1 when unreadable
};
// The '#'-separated entries of EuerCategories.
QList<TEuerItem> EuerItems(const QString &EuerCategories);
// The help page of an EÜR line: "EURTexte.htm#04".
QString EuerHelpTopic(int Nr);

// The main part of a category reference: the text before the first ':'.
QString MainKategorie(const QString &Reference);

// The main categories the dialog offers: the main part of every non-empty
// KatList entry, then that of every row's Kategorie (so "Splittbuchung" of
// split bookings too), each once (exact comparison), sorted as the combo
// sorts (TextCollation). Kategorien: the rows' values in row order, or
// only the first of each (TBelegLists), which gives the same.
QStringList MainKategorien(const TKatList &Kats, const QStringList &Kategorien);
QStringList MainKategorien(const TKatList &Kats, const TcsvList &Data);

// The sub categories of Main (compared exactly): the second ':'-part of
// every Main:Sub among the rows' Kategorie, then among the KatList entries,
// each once, sorted. Values without ':' contribute nothing.
QStringList SubKategorien(const QStringList &Kategorien, const TKatList &Kats, const QString &Main);
QStringList SubKategorien(const TcsvList &Data, const TKatList &Kats, const QString &Main);

// Raises MaxBookingID to ID when it is a whole number; false when it is
// none (an empty one too).
bool RaiseToBookingID(QStringView ID, qint32 &MaxBookingID);
// Raises MaxBookingID to every ID of Data that is a whole number; calls
// NotANumber(Row) for each row whose ID is none (an empty one too), in row
// order. What opening a file checks.
void RaiseToBookingIDs(const TcsvList &Data, qint32 &MaxBookingID,
                       const std::function<void(int Row)> &NotANumber);

// Raises MaxBookingID to the highest ID of Data (an unreadable ID counts 0).
void RaiseMaxBookingID(const TcsvList &Data, qint32 &MaxBookingID);
void RaiseMaxBookingID(const TBelegLists &Lists, qint32 &MaxBookingID);

// Sorts Items as the dialog's sorted combos do (TextCollation), equal
// texts in their order.
void SortComboItems(QStringList &Items);

// ---------------------------------------------------------------------------
// Entry aids

// The booking text that completes Typed: the first Buchungstext of Data, in
// row order, that begins with Typed, both upper-cased by the locale's rules.
// Nothing for a typed text of at most 2 characters, or without a match.
std::optional<QString> CompleteBuchungstext(const TcsvList &Data, const QString &Typed);

// A character typed into an empty payee or category combo: a to z, ä, ö
// and ü become upper case, every other character stays.
QChar FirstLetterKey(const QString &Text, QChar Key);

// ---------------------------------------------------------------------------
// Voucher numbers

// The next free voucher number: 1 + the highest Beleg that reads as a whole
// number above 0; values that are no whole number are skipped. 1 for a
// table without one.
qint64 NextBelegNr(const TcsvList &Data);
// The same over DataList (1 before it exists), from its TBelegLists.
qint64 NextBelegNr();
