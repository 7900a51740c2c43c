#include "bookings/Splittbuchung.h"

#include "app/Utils.h"
#include "bookings/BelegCalc.h"
#include "data/Errors.h"
#include "data/qv_csv.h"

#include <climits>
#include <cmath>

namespace {

// A booking row is one line of the data file and its fields end at #1; a
// single booking's cells end at #5 and the parts at #6. A value pasted into
// one of the dialogs' edits may carry any of these, so each becomes a blank
// instead of splitting the booking or shifting its cells.
QString Blanked(const QString &Value, QStringView Separators)
{
    QString text = Value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &ch : text)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || Separators.contains(ch))
            ch = QLatin1Char(' ');
    return text;
}

// A cell stands inside the field Splittbuchung of a DataList row, whose
// fields end at #1.
QString CellSafe(const QString &Value)
{
    const QChar separators[] = {QChar(1), SplitCellSep, SplitPartSep};
    return Blanked(Value, QStringView(separators, 3));
}

// The head as it goes into a row of Table: one line, no field separator.
TSplittbuchungHead RowSafeHead(const TSplittbuchungHead &Head, QChar FieldSep)
{
    const QStringView separators(&FieldSep, 1);
    return {Head.Datum, Blanked(Head.Beleg, separators), Blanked(Head.Buchungstext, separators),
            Blanked(Head.Empfaenger, separators), Head.Summe};
}

// The grid as the dialog shows it: never fewer than one row.
qsizetype GridRowCount(const TEinzelbuchungen &Grid)
{
    return Grid.isEmpty() ? 1 : Grid.size();
}

const QString &FirstGrossCell(const TEinzelbuchungen &Grid)
{
    static const QString empty;
    return Grid.isEmpty() ? empty : Grid.first()[ebAus];
}

long double SumCells(const TEinzelbuchungen &Grid, int Cell)
{
    long double sum = 0;
    for (const TEinzelbuchung &row : Grid)
        sum += StrToFloatDef(row[Cell], 0);
    return sum;
}

// Rounded to cents for display. A difference that rounds to nothing from
// below (0,12 - (0,05 + 0,07) in binary floating point) would otherwise
// keep its sign and read "-0,00"; adding +0 turns -0 into 0.
long double Cents(long double Value)
{
    return RoundCents(Value) + 0.0L;
}

// A gross amount in ten-thousandths of a euro, rounded to the nearest with
// ties to even. Held in long double, whose 64-bit mantissa keeps the sum of
// such integers exact far beyond any amount a booking can have.
long double FixedPoint4(const QString &Text)
{
    return std::nearbyint(StrToFloat(Text) * 10000.0L);
}

} // namespace

// ---------------------------------------------------------------------------
// Stored form

QString EncodeBuchungstext(const QString &Text)
{
    QString cell = Text;
    cell.replace(QStringLiteral("\r\n"), QString(SplitLineBreak));
    cell.replace(QLatin1Char('\r'), SplitLineBreak);
    cell.replace(QLatin1Char('\n'), SplitLineBreak);
    return cell;
}

QString DecodeBuchungstext(const QString &Cell)
{
    QString text = Cell;
    text.replace(SplitLineBreak, QStringLiteral("\r\n"));
    return text;
}

QString EinzelbuchungToString(const TEinzelbuchung &Cells)
{
    QString part = Cells[0];
    for (int c = 1; c < ebCellCount; ++c) {
        part += SplitCellSep;
        part += Cells[c];
    }
    return part;
}

std::array<QStringView, ebCellCount> EinzelbuchungCells(QStringView Part)
{
    // One walk up to the eighth cell; further tokens are never read.
    std::array<QStringView, ebCellCount> cells;
    qsizetype from = 0;
    for (int c = 0; c < ebCellCount && from < Part.size(); ++c) {
        qsizetype sep = Part.indexOf(SplitCellSep, from);
        if (sep < 0)
            sep = Part.size();
        cells[c] = Part.mid(from, sep - from);
        from = sep + 1;
    }
    return cells;
}

TEinzelbuchung EinzelbuchungFromString(QStringView Part)
{
    const std::array<QStringView, ebCellCount> views = EinzelbuchungCells(Part);
    TEinzelbuchung cells;
    for (int c = 0; c < ebCellCount; ++c)
        cells[c] = views[c].toString();
    return cells;
}

QString JoinEinzelbuchungen(const TEinzelbuchungen &Parts)
{
    QString stored;
    for (qsizetype p = 0; p < Parts.size(); ++p) {
        if (p > 0)
            stored += SplitPartSep;
        stored += EinzelbuchungToString(Parts[p]);
    }
    return stored;
}

TEinzelbuchungen SplitEinzelbuchungen(const QString &Stored)
{
    TEinzelbuchungen parts;
    const QList<QStringView> stored = TokenViews(SplitPartSep, Stored);
    parts.reserve(stored.size());
    for (const QStringView part : stored)
        parts.append(EinzelbuchungFromString(part));
    return parts;
}

// ---------------------------------------------------------------------------
// The booking dialog in its split-line role

TEinzelbuchung EinzelbuchungFromDialog(const TSplitLineValues &Values)
{
    // Only the text keeps its line breaks (as #2); in every other cell a
    // pasted line break is a blank.
    TEinzelbuchung cells;
    cells[ebBuchungstext] = CellSafe(EncodeBuchungstext(Values.Buchung));
    cells[ebKategorie] = CellSafe(Values.Kat + QLatin1Char(':') + Values.UKat);
    cells[ebAus] = CellSafe(Values.Betrag);
    cells[ebNetto] = CellSafe(Values.Netto);
    cells[ebMWSt] = CellSafe(Values.USt);
    cells[ebMWStProz] = CellSafe(Values.MWStProz);
    cells[ebEUER] = CellSafe(Values.EUR);
    cells[ebAfA] = CellSafe(Values.AFA);
    return cells;
}

TSplitLineValues EinzelbuchungToDialog(const TEinzelbuchung &Cells)
{
    TSplitLineValues values;
    values.Buchung = DecodeBuchungstext(Cells[ebBuchungstext]);
    values.Kat = GetToken(QLatin1Char(':'), Cells[ebKategorie], 1);
    values.UKat = GetToken(QLatin1Char(':'), Cells[ebKategorie], 2);
    values.Betrag = Cells[ebAus];
    values.Netto = Cells[ebNetto];
    values.USt = Cells[ebMWSt];
    values.MWStProz = Cells[ebMWStProz];
    values.EUR = Cells[ebEUER];
    values.AFA = Cells[ebAfA];
    return values;
}

// ---------------------------------------------------------------------------
// The split dialog's grid

int AddEinzelbuchung(TEinzelbuchungen &Grid, const TEinzelbuchung &Cells)
{
    if (Grid.isEmpty()) {
        Grid.append(Cells);
        return 0;
    }
    if (Grid.size() == 1 && Grid.first()[ebNetto].isEmpty()) {
        Grid.first() = Cells;
        return 0;
    }
    Grid.append(Cells);
    return int(Grid.size() - 1);
}

void DeleteEinzelbuchung(TEinzelbuchungen &Grid, int Row)
{
    if (Row < 0 || Row >= Grid.size())
        return;
    if (Grid.size() == 1)
        Grid.first() = TEinzelbuchung();
    else
        Grid.removeAt(Row);
}

QString SplitSumLabel(const QString &Summe, const TEinzelbuchungen &Grid,
                      const QString &CurrencySymbol)
{
    // Shown while the sum field is typed: what is no number shows as such,
    // without an error.
    const bool counted = !FirstGrossCell(Grid).isEmpty();
    long double sum = 0;
    bool sumKnown = true;
    if (counted) {
        for (const TEinzelbuchung &row : Grid) {
            long double gross = 0;
            sumKnown = TryStrToFloat(row[ebAus], gross) && sumKnown;
            sum += gross;
        }
    }
    QString label = sumKnown ? FormatFixed2(Cents(sum)) + QLatin1Char(' ') + CurrencySymbol : NotComputable;
    if (!Summe.isEmpty()) {
        long double entered = 0;
        QString diff = QStringLiteral("0,00");
        if (!sumKnown || !TryTypedAmount(Summe, entered))
            diff = NotComputable;
        else if (counted)
            diff = FormatFixed2(Cents(entered - sum));
        label += QStringLiteral(" (Differenz: ") + diff + QLatin1Char(')');
    }
    return label;
}

QString SplitRest(const QString &Summe, const TEinzelbuchungen &Grid)
{
    if (Summe.isEmpty())
        return QString();
    long double entered = 0;
    if (!TryTypedAmount(Summe, entered))
        return NotComputable;
    return FormatFixed2(Cents(entered - SumCells(Grid, ebAus)));
}

QString SplitAddCaption(const QString &Rest)
{
    QString caption = QStringLiteral("Neue Ausgabe buchen... (Splittbuchung)");
    if (!Rest.isEmpty())
        caption += QStringLiteral(", Rest = ") + Rest;
    return caption;
}

// ---------------------------------------------------------------------------
// The split booking as a whole

TSplitCheckResult CheckSplittbuchung(const TSplittbuchungHead &Head,
                                     const TEinzelbuchungen &Grid)
{
    TSplitCheckResult result;
    result.Summe = Head.Summe;
    auto fail = [&result](TSplitCheck check, const QString &message) {
        result.Check = check;
        result.Message = message;
        return result;
    };

    if (!IsValidDate(Head.Datum))
        return fail(TSplitCheck::InvalidDate,
                    QStringLiteral("Bitte geben Sie ein gültiges Datum ein."));
    if (Head.Buchungstext.isEmpty())
        return fail(TSplitCheck::NoText,
                    QStringLiteral("Bitte geben Sie eine zusammenfassende Beschreibung an."));
    if (Head.Empfaenger.isEmpty())
        return fail(TSplitCheck::NoPayee, QStringLiteral("Bitte geben Sie einen Empfänger an."));
    if (GridRowCount(Grid) <= 1)
        return fail(TSplitCheck::TooFewLines,
                    QStringLiteral("Bitte geben Sie mehrere Einzelbuchungen an."));

    long double lines = 0;
    try {
        for (const TEinzelbuchung &row : Grid)
            lines += FixedPoint4(row[ebAus]);
    } catch (const ConvertError &) {
        return fail(TSplitCheck::NotANumber, QString());
    }
    if (lines == 0)
        return fail(TSplitCheck::ZeroSum, QString());

    if (Head.Summe.isEmpty()) {
        result.Summe = FloatToStrGeneral(lines / 10000.0L);
    } else {
        // Summe was typed by the user: a text that is no number, or one too
        // large, is named as typed rather than reported as a sum that does
        // not match.
        long double typed = 0;
        try {
            typed = TypedAmount(Head.Summe);
        } catch (const ConvertError &error) {
            return fail(TSplitCheck::SumNotANumber, error.message());
        }
        const long double entered = std::nearbyint(typed * 10000.0L);
        if (entered != lines)
            return fail(TSplitCheck::SumMismatch,
                        QStringLiteral("Warnung: Die angegebene Summe und die Summe der "
                                       "Einzelbuchungen stimmen nicht überein!"));
    }
    return result;
}

QString SplittbuchungAus(const QString &Summe)
{
    long double sum = 0;
    if (!TryTypedAmount(Summe, sum))
        sum = 0;
    return FormatFixed2(RoundCents(sum));
}

QString SplittbuchungNetto(const TEinzelbuchungen &Grid)
{
    return FormatFixed2(SumCells(Grid, ebNetto));
}

QString SplittbuchungMWSt(const TEinzelbuchungen &Grid)
{
    return FormatFixed2(SumCells(Grid, ebMWSt));
}

void AddFieldToLine(const TcsvList &Table, QString &Row, const QString &FieldName,
                    const QString &Value)
{
    if (Value.isEmpty())
        return;
    if (!Row.isEmpty())
        Row += Table.FieldSep;
    Row += Table.GetFieldNr(FieldName);
    Row += Table.ValueSep;
    Row += Value;
}

QString NewSplittbuchungRow(const TcsvList &Table, const TSplittbuchungHead &Dialog,
                            const TEinzelbuchungen &Grid, qint32 &MaxBookingID)
{
    // Everything that can fail comes before MaxBookingID moves.
    const QString datum = DateToStr(StrToDate(Dialog.Datum));
    if (MaxBookingID == INT_MAX)
        throw AppError(QStringLiteral("Für eine neue Buchung ist keine Buchungsnummer (ID) mehr frei."));
    const TSplittbuchungHead Head = RowSafeHead(Dialog, Table.FieldSep);

    QString row;
    AddFieldToLine(Table, row, QStringLiteral("Beleg"), Head.Beleg);
    AddFieldToLine(Table, row, QStringLiteral("Datum"), datum);
    AddFieldToLine(Table, row, QStringLiteral("Buchungstext"), Head.Buchungstext);
    AddFieldToLine(Table, row, QStringLiteral("Empfaenger"), Head.Empfaenger);
    AddFieldToLine(Table, row, QStringLiteral("EUER"), QStringLiteral("Splitt"));
    AddFieldToLine(Table, row, QStringLiteral("MWStProz"), QStringLiteral("Splitt"));
    AddFieldToLine(Table, row, QStringLiteral("Kategorie"), SplittbuchungKategorie);
    AddFieldToLine(Table, row, QStringLiteral("Aus"), SplittbuchungAus(Head.Summe));
    ++MaxBookingID;
    AddFieldToLine(Table, row, QStringLiteral("ID"), QString::number(MaxBookingID));
    AddFieldToLine(Table, row, QStringLiteral("Netto"), SplittbuchungNetto(Grid));
    AddFieldToLine(Table, row, QStringLiteral("MWSt"), SplittbuchungMWSt(Grid));
    AddFieldToLine(Table, row, QStringLiteral("Splittbuchung"), JoinEinzelbuchungen(Grid));
    return row;
}

QString WriteSplittbuchung(TcsvList &Table, int Row, const TSplittbuchungHead &Dialog,
                           const TEinzelbuchungen &Grid)
{
    if (Row < 0 || Row >= Table.Data.size())
        throw ListIndexError::outOfBounds(Row);
    const QString datum = DateToStr(StrToDate(Dialog.Datum));
    const TSplittbuchungHead Head = RowSafeHead(Dialog, Table.FieldSep);

    Table.SetValue(QStringLiteral("Beleg"), Head.Beleg, Row);
    Table.SetValue(QStringLiteral("Datum"), datum, Row);
    Table.SetValue(QStringLiteral("Buchungstext"), Head.Buchungstext, Row);
    Table.SetValue(QStringLiteral("Empfaenger"), Head.Empfaenger, Row);
    Table.SetValue(QStringLiteral("Kategorie"), SplittbuchungKategorie, Row);
    Table.SetValue(QStringLiteral("EUER"), QStringLiteral("Splitt"), Row);
    Table.SetValue(QStringLiteral("MWStProz"), QStringLiteral("Splitt"), Row);
    Table.SetValue(QStringLiteral("Aus"), SplittbuchungAus(Head.Summe), Row);
    Table.SetValue(QStringLiteral("Ein"), QString(), Row);
    Table.SetValue(QStringLiteral("Netto"), SplittbuchungNetto(Grid), Row);
    Table.SetValue(QStringLiteral("MWSt"), SplittbuchungMWSt(Grid), Row);
    return Table.SetValue(QStringLiteral("Splittbuchung"), JoinEinzelbuchungen(Grid), Row);
}

TSplittbuchung ReadSplittbuchung(const TcsvList &Table, int Row)
{
    TSplittbuchung booking;
    booking.Head.Datum = DateToStr(StrToDate(Table.GetValue(QStringLiteral("Datum"), Row)));
    booking.Head.Buchungstext = Table.GetValue(QStringLiteral("Buchungstext"), Row);
    booking.Head.Summe = Table.GetValue(QStringLiteral("Aus"), Row);
    booking.Head.Beleg = Table.GetValue(QStringLiteral("Beleg"), Row);
    booking.Head.Empfaenger = Table.GetValue(QStringLiteral("Empfaenger"), Row);
    booking.Grid = SplitEinzelbuchungen(Table.GetValue(QStringLiteral("Splittbuchung"), Row));
    if (booking.Grid.isEmpty())
        booking.Grid.append(TEinzelbuchung());
    return booking;
}
