/*
 * Computes the booking dialog's labels, the fields of the row it stores and its entry aids from
 * the texts of the controls, with amounts as long double rounded to cents. The two label handlers
 * first check with VatComputable that every filled field reads as a number, then pass both filled
 * fields to ComputedLabels, which turns a ConvertError from the VAT arithmetic into the
 * NotComputable labels. BuildBillRow assembles the row field by field through AddBillField, which
 * cleans each value with RowSafe. The category, completion and number helpers read the rows'
 * Kategorie, Buchungstext, Beleg and ID fields, and the ID helpers only ever raise MaxBookingID.
 */
#include "bookings/BelegCalc.h"

#include "app/Utils.h"
#include "bookings/BelegLists.h"
#include "bookings/KatList.h"
#include "bookings/Splittbuchung.h"
#include "bookings/TextCollation.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// A row is one line of the data file and a field ends at the field
// separator, so a value may hold neither: a line break pasted into one of
// the dialog's edits becomes a blank instead of splitting the booking.
QString RowSafe(const QString &Value, QChar FieldSep)
{
    QString text = Value;
    // The pair is replaced before the single characters, so a Windows line break becomes one blank
    // rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &ch : text)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == FieldSep)
            ch = QLatin1Char(' ');
    return text;
}

// Seen gives the lookup, Items keeps the order in which texts were first met; a repeated text is
// dropped.
void AddUnique(QStringList &Items, QSet<QString> &Seen, const QString &Text)
{
    if (!Seen.contains(Text)) {
        Seen.insert(Text);
        Items << Text;
    }
}

} // namespace

QString GrossAsStored(const QString &Betrag)
{
    // [-]digits[,digits] with at most two decimals reads as its cents.
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(,[0-9]{0,2})?$"));
    long double value = 0;
    // Both the pattern and TryStrToFloat must accept Betrag for it to come back unchanged; any
    // other text is read by StrToFloat and formatted anew, so 12,345 gives 12,34.
    if (plain.match(Betrag).hasMatch() && TryStrToFloat(Betrag, value))
        return Betrag;
    return FormatFixed2(RoundCents(StrToFloat(Betrag)));
}

long double VatAmount(const QString &Betrag, const QString &Rate)
{
    // Worked example: G 10, R 19 gives divisor 119, t 0,0840…, v 1,5966…, n 8,4033…, and G - n
    // rounds to 1,60; G 119, R 19 gives t 1, v 19, n 100, VAT 19.
    const long double g = RoundCents(StrToFloat(Betrag));
    // The divisor takes the rate as a whole number, so 19,5 is refused here;
    // in extended precision, so that no rate can overflow it.
    const long double divisor = static_cast<long double>(StrToInt(Rate)) + 100.0L;
    if (divisor == 0.0L)
        throw ConvertError::divisionByZero();
    const long double t = g / divisor;
    // The divisor takes the rate through StrToInt, while here it is read through StrToFloat.
    const long double v = StrToFloat(Rate) * t;
    const long double n = g - v;
    return RoundCents(g - n);
}

QString NettoFromUSt(const QString &Betrag, const QString &USt)
{
    // USt is read as it is, not rounded again: G 10 with USt "1,6" gives 8,40.
    return FormatFixed2(RoundCents(StrToFloat(Betrag)) - StrToFloat(USt));
}

QString StoredNetto(const QString &Betrag, const QString &Rate, const QString &USt,
                    const QString &Netto)
{
    if (Betrag.isEmpty())
        return Netto;
    // With a rate the net always follows the VAT label; only a booking without a rate looks at the
    // value of USt.
    if (!Rate.isEmpty())
        return NettoFromUSt(Betrag, USt);
    long double vat = 0;
    if (!TryStrToFloat(USt, vat))
        return Netto;
    // A VAT label of 0 keeps the gross text as stored, so 12,5 stays 12,5; any other number is
    // subtracted, as in an edited booking whose stored label was kept.
    return vat == 0 ? GrossAsStored(Betrag) : NettoFromUSt(Betrag, USt);
}

void CheckVatInput(const QString &Betrag, const QString &Rate)
{
    // The value is discarded: the call only makes a Betrag that is no number fail before the rate
    // is looked at.
    StrToFloat(Betrag);
    if (Rate.isEmpty())
        return;
    // The VAT label must read back in the forms of both handlers: a rate
    // such as -101 puts a large amount's VAT beyond the numbers the program
    // holds.
    const long double vat = VatAmount(Betrag, Rate);
    // The two calls read the VAT back in the forms the two label handlers write it, FormatFixed2
    // after an amount change and FloatToStrGeneral after a rate change, so a VAT neither form can
    // read back fails here.
    NettoFromUSt(Betrag, FormatFixed2(vat));
    NettoFromUSt(Betrag, FloatToStrGeneral(vat));
}

namespace {

// Whether the labels can be computed: every field that is filled holds a
// number. An empty field is no error; the labels then show 0,00.
bool VatComputable(const QString &Betrag, const QString &Rate)
{
    long double g = 0;
    if (!Betrag.isEmpty() && !TryStrToFloat(Betrag, g))
        return false;
    int r = 0;
    // -100 is refused here because it makes VatAmount's divisor zero; the labels then show
    // NotComputable without any exception being thrown.
    if (!Rate.isEmpty() && (!TryStrToInt(Rate, r) || r == -100))
        return false;
    return true;
}

// The labels of G and R, both filled, the VAT written by Format; both
// NotComputable when the VAT lies beyond the numbers the program holds.
TVatLabels ComputedLabels(const QString &Betrag, const QString &Rate, QString (*Format)(long double))
{
    try {
        TVatLabels labels;
        // The net is computed from the formatted VAT label, not from the exact VAT, so the two
        // labels as shown add up to the rounded gross.
        labels.USt = Format(VatAmount(Betrag, Rate));
        labels.Netto = NettoFromUSt(Betrag, labels.USt);
        return labels;
    } catch (const ConvertError &) {
        return {NotComputable, NotComputable};
    }
}

} // namespace

TVatLabels VatAfterRateChange(const QString &Betrag, const QString &Rate, const QString &Netto)
{
    if (!VatComputable(Betrag, Rate))
        return {NotComputable, NotComputable};
    if (Betrag.isEmpty())
        return {QStringLiteral("0,00"), Netto};
    if (Rate.isEmpty())
        return {QStringLiteral("0,00"), GrossAsStored(Betrag)};
    return ComputedLabels(Betrag, Rate, FloatToStrGeneral);
}

TVatLabels VatAfterAmountChange(const QString &Betrag, const QString &Rate)
{
    if (!VatComputable(Betrag, Rate))
        return {NotComputable, NotComputable};
    if (Betrag.isEmpty() || Rate.isEmpty())
        return {QStringLiteral("0,00"), Betrag.isEmpty() ? QStringLiteral("0,00") : GrossAsStored(Betrag)};
    return ComputedLabels(Betrag, Rate, FormatFixed2);
}

QString AusValue(const QString &Betrag)
{
    return FormatFixed2(RoundCents(StrToFloat(Betrag)));
}

QString BestandValue(long double BalanceToday, const QString &Betrag)
{
    // Unlike Aus, the amount is subtracted unrounded: a balance of 100 and G 12,345 give 87,655.
    return FloatToStrGeneral(BalanceToday - StrToFloat(Betrag));
}

QString BillKategorie(const QString &Kat, const QString &UKat)
{
    // For example, Kat "Kfz" with UKat "Benzin" gives "Kfz:Benzin"; with UKat empty it is just
    // "Kfz".
    return UKat.isEmpty() ? Kat : Kat + QLatin1Char(':') + UKat;
}

void AddBillField(const TcsvList &Table, QString &Row, const QString &FieldName,
                  const QString &Value)
{
    AddFieldToLine(Table, Row, FieldName, RowSafe(Value, Table.FieldSep));
}

QString BuildBillRow(const TcsvList &Table, const TBillValues &Values, long double BalanceToday,
                     bool NewBooking, qint32 &MaxBookingID)
{
    // Everything that can fail comes before MaxBookingID moves.
    const QString aus = AusValue(Values.Betrag);
    const QString bestand = BestandValue(BalanceToday, Values.Betrag);
    // The check comes before any field is added, since incrementing INT_MAX would overflow qint32.
    if (NewBooking && MaxBookingID == INT_MAX)
        throw AppError(QStringLiteral("Für eine neue Buchung ist keine Buchungsnummer (ID) mehr frei."));

    QString row;
    const auto add = [&](const char *FieldName, const QString &Value) {
        AddBillField(Table, row, QLatin1String(FieldName), Value);
    };
    add("Beleg", Values.Beleg);
    add("Datum", Values.Datum);
    add("Buchungstext", Values.Buchungstext);
    add("Empfaenger", Values.Empfaenger);
    add("EUER", Values.EUER);
    add("AfA", Values.AfA);
    add("Netto", Values.Netto);
    add("MwStProz", Values.MWStProz);
    add("MwSt", Values.MWSt);
    add("Kategorie", BillKategorie(Values.Kat, Values.UKat));
    add("Aus", aus);
    add("Bestand", bestand);
    add("Bildliste", Values.Bildliste);
    // The ID is the last field, so the counter moves only after every other field has been added
    // to the row.
    if (NewBooking) {
        ++MaxBookingID;
        add("ID", QString::number(MaxBookingID));
    } else {
        add("ID", Values.ID);
    }
    return row;
}

QList<TEuerItem> EuerItems(const QString &EuerCategories)
{
    QList<TEuerItem> items;
    // Tokens are counted from 1; an entry "04 Text" gives Nr 4, and mid(3) skips the two digits
    // and the character after them.
    const int count = CountTokens(QLatin1Char('#'), EuerCategories);
    for (int i = 1; i <= count; ++i) {
        const QString entry = GetToken(QLatin1Char('#'), EuerCategories, i);
        items.append({entry.mid(3), StrToIntDef(entry.left(2), 1)});
    }
    return items;
}

QString EuerHelpTopic(int Nr)
{
    return QStringLiteral("EURTexte.htm#") + ZeroPad2(Nr);
}

QString MainKategorie(const QString &Reference)
{
    // Only the first colon counts: "A:B:C" gives "A", and a text without a colon comes back whole.
    const qsizetype colon = Reference.indexOf(QLatin1Char(':'));
    return colon < 0 ? Reference : Reference.left(colon);
}

namespace {

// Every row's Kategorie, in row order.
QStringList kategorieValues(const TcsvList &Data)
{
    QStringList values;
    values.reserve(Data.Data.size());
    for (int r = 0; r < Data.Data.size(); ++r)
        values.append(Data.GetValue(QStringLiteral("Kategorie"), r));
    return values;
}

} // namespace

QStringList MainKategorien(const TKatList &Kats, const QStringList &Kategorien)
{
    QStringList items;
    QSet<QString> seen;
    for (int i = 0; i < Kats.Count(); ++i)
        if (!Kats.Strings(i).isEmpty())
            AddUnique(items, seen, MainKategorie(Kats.Strings(i)));
    for (const QString &value : Kategorien) {
        const QString main = MainKategorie(value);
        // A value that is empty or begins with ':' has an empty main part and is skipped.
        if (!main.isEmpty())
            AddUnique(items, seen, main);
    }
    SortComboItems(items);
    return items;
}

QStringList MainKategorien(const TKatList &Kats, const TcsvList &Data)
{
    return MainKategorien(Kats, kategorieValues(Data));
}

QStringList SubKategorien(const QStringList &Kategorien, const TKatList &Kats, const QString &Main)
{
    QStringList items;
    QSet<QString> seen;
    const auto consider = [&](const QString &Value) {
        // GetToken takes only the second part: for Main "A", the value "A:B:C" contributes "B".
        if (Value.contains(QLatin1Char(':')) && GetToken(QLatin1Char(':'), Value, 1) == Main)
            AddUnique(items, seen, GetToken(QLatin1Char(':'), Value, 2));
    };
    for (const QString &value : Kategorien)
        consider(value);
    for (int i = 0; i < Kats.Count(); ++i)
        consider(Kats.Strings(i));
    SortComboItems(items);
    return items;
}

QStringList SubKategorien(const TcsvList &Data, const TKatList &Kats, const QString &Main)
{
    return SubKategorien(kategorieValues(Data), Kats, Main);
}

void RaiseToBookingIDs(const TcsvList &Data, qint32 &MaxBookingID,
                       const std::function<void(int Row)> &NotANumber)
{
    // The tag looked up once, each row read once.
    TFieldReader ids(Data, {QStringLiteral("ID")});
    for (int row = 0; row < Data.Data.size(); ++row) {
        ids.Read(Data.Data.at(row));
        // Value(0) is the ID, the only field the reader was given; an ID that is not a number
        // leaves the maximum as it was.
        if (!RaiseToBookingID(ids.Value(0), MaxBookingID))
            NotANumber(row);
    }
}

bool RaiseToBookingID(QStringView ID, qint32 &MaxBookingID)
{
    int id = 0;
    if (!TryStrToInt(ID, id))
        return false;
    // A lower ID never lowers the maximum.
    MaxBookingID = std::max(MaxBookingID, id);
    return true;
}

void RaiseMaxBookingID(const TcsvList &Data, qint32 &MaxBookingID)
{
    for (int r = 0; r < Data.Data.size(); ++r)
        MaxBookingID = std::max(MaxBookingID, StrToIntDef(Data.GetValue(QStringLiteral("ID"), r), 0));
}

void RaiseMaxBookingID(const TBelegLists &Lists, qint32 &MaxBookingID)
{
    // An empty MaxID, before any row has been read, leaves MaxBookingID unchanged.
    if (const std::optional<qint32> highest = Lists.MaxID())
        MaxBookingID = std::max(MaxBookingID, *highest);
}

void SortComboItems(QStringList &Items)
{
    Items = TextCollation().Sorted(Items);
}

std::optional<QString> CompleteBuchungstext(const TcsvList &Data, const QString &Typed)
{
    // Two characters or fewer never complete, so a short prefix does not match too many texts.
    if (Typed.size() <= 2)
        return std::nullopt;
    const QLocale locale;
    const QString typed = locale.toUpper(Typed);
    // The first match in row order wins, and it is returned in its stored case, not upper-cased.
    for (int r = 0; r < Data.Data.size(); ++r) {
        const QString text = Data.GetValue(QStringLiteral("Buchungstext"), r);
        if (locale.toUpper(text).startsWith(typed))
            return text;
    }
    return std::nullopt;
}

QChar FirstLetterKey(const QString &Text, QChar Key)
{
    if (!Text.isEmpty())
        return Key;
    // ASCII a to z are shifted down by the distance between 'a' and 'A'.
    if (Key >= QLatin1Char('a') && Key <= QLatin1Char('z'))
        return QChar(Key.unicode() - 'a' + 'A');
    // A category or payee begins with Ä as it does with A.
    switch (Key.unicode()) {
    case 0xE4: // ä
    case 0xF6: // ö
    case 0xFC: // ü
        // In Unicode ä, ö and ü (0xE4, 0xF6, 0xFC) sit 0x20 above Ä, Ö and Ü.
        return QChar(Key.unicode() - 0x20);
    default:
        return Key;
    }
}

qint64 NextBelegNr(const TcsvList &Data)
{
    // qint64 lets highest + 1 exceed INT_MAX, since nr is an int.
    qint64 highest = 0;
    for (int r = 0; r < Data.Data.size(); ++r) {
        int nr = 0;
        // highest starts at 0, so zero and negative voucher numbers never count.
        if (TryStrToInt(Data.GetValue(QStringLiteral("Beleg"), r), nr) && nr > highest)
            highest = nr;
    }
    return highest + 1;
}

qint64 NextBelegNr()
{
    // Calling BelegLists() brings the lists up to date with DataList before the number is read.
    return DataList ? BelegLists().NextBelegNr() : 1;
}
