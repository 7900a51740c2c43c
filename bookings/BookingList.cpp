#include "bookings/BookingList.h"

#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "app/Utils.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

QString DateToSortKey(const QString &Date)
{
    return Date.mid(6, 4) + Date.mid(3, 2) + Date.mid(0, 2);
}

QString AmountSortKey(const QString &Value)
{
    if (Value.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + PadLeft(Value.mid(1), QLatin1Char('0'), 12);
    return PadLeft(Value, QLatin1Char('0'), 12);
}

QString RowSortKey(const TcsvList &List, const QString &FieldName, int Row)
{
    static const QString Datum = QStringLiteral("Datum");
    static const QString Beleg = QStringLiteral("Beleg");
    static const QStringList AmountFields = {QStringLiteral("Ein"), QStringLiteral("Aus"),
                                             QStringLiteral("Netto"), QStringLiteral("Bestand")};

    if (FieldName == Datum) {
        return DateToSortKey(List.GetValue(Datum, Row))
               + PadLeft(List.GetValue(Beleg, Row), QLatin1Char('0'), 8);
    }
    if (FieldName == Beleg)
        return PadLeft(List.GetValue(Beleg, Row), QLatin1Char('0'), 8);
    if (AmountFields.contains(FieldName))
        return AmountSortKey(List.GetValue(FieldName, Row));
    return List.GetValue(FieldName, Row);
}

namespace {

enum class TKeyKind { Datum, Beleg, Amount, Plain };

TKeyKind keyKind(const QString &FieldName)
{
    if (FieldName == QLatin1String("Datum"))
        return TKeyKind::Datum;
    if (FieldName == QLatin1String("Beleg"))
        return TKeyKind::Beleg;
    if (FieldName == QLatin1String("Ein") || FieldName == QLatin1String("Aus")
        || FieldName == QLatin1String("Netto") || FieldName == QLatin1String("Bestand"))
        return TKeyKind::Amount;
    return TKeyKind::Plain;
}

bool isAscii(QStringView Text)
{
    return std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t *copyTo(char16_t *Out, QStringView Text)
{
    std::copy(Text.utf16(), Text.utf16() + Text.size(), Out);
    return Out + Text.size();
}

// PadLeft(Text, '0', Width) written at Out: as many '0' as Text has UTF-8
// bytes fewer than Width (ASCII: one byte a character), then Text. Out has
// room for Width + Text's length.
char16_t *padZeros(char16_t *Out, QStringView Text, int Width)
{
    if (!isAscii(Text))
        return copyTo(Out, PadLeft(Text.toString(), QLatin1Char('0'), Width));
    for (qsizetype i = Text.size(); i < Width; ++i)
        *Out++ = u'0';
    return copyTo(Out, Text);
}

} // namespace

TRowKeys RowSortKeys(const TcsvList &List, const QString &FieldName)
{
    // The keys RowSortKey gives, with the fields' tags looked up once and
    // each row read once.
    const TKeyKind kind = keyKind(FieldName);
    TFieldReader reader = kind == TKeyKind::Datum
                              ? TFieldReader(List, {QStringLiteral("Datum"), QStringLiteral("Beleg")})
                              : TFieldReader(List, {FieldName});
    const qsizetype rows = List.Data.size();
    TRowKeys keys;
    keys.Reserve(rows, rows * (kind == TKeyKind::Datum ? 16 : 12));
    for (qsizetype row = 0; row < rows; ++row) {
        if (row + 8 < rows)
            TFieldReader::Prefetch(List.Data.at(row + 8));
        reader.Read(List.Data.at(row));
        const QStringView value = reader.Value(0);
        switch (kind) {
        case TKeyKind::Datum: {
            // DateToSortKey, then the voucher number padded to 8.
            const QStringView beleg = reader.Value(1);
            char16_t *out = keys.Open(8 + 8 + beleg.size());
            out = copyTo(out, value.mid(6, 4));
            out = copyTo(out, value.mid(3, 2));
            out = copyTo(out, value.mid(0, 2));
            keys.Close(padZeros(out, beleg, 8));
            break;
        }
        case TKeyKind::Beleg:
            keys.Close(padZeros(keys.Open(8 + value.size()), value, 8));
            break;
        case TKeyKind::Amount: {
            char16_t *out = keys.Open(1 + 12 + value.size());
            if (value.startsWith(QLatin1Char('-'))) {
                *out++ = u'-';
                out = padZeros(out, value.mid(1), 12);
            } else {
                out = padZeros(out, value, 12);
            }
            keys.Close(out);
            break;
        }
        case TKeyKind::Plain:
            keys.Append(value);
            break;
        }
    }
    return keys;
}

QStringList SortKeyTags(const TcsvList &List, const QString &FieldName)
{
    if (keyKind(FieldName) == TKeyKind::Datum)
        return {List.GetFieldNr(QStringLiteral("Datum")), List.GetFieldNr(QStringLiteral("Beleg"))};
    return {List.GetFieldNr(FieldName)};
}

namespace {

TIndexSource sourceOf(const TcsvList &List, const QString &FieldName)
{
    return {FieldName, List.RowsRead(SortKeyTags(List, FieldName))};
}

// How many rows appended to List since Index was known to hold what
// FillSortIndex builds for FieldName it lacks; nothing when that is not
// known (another table or field, a definition or a row changed since).
std::optional<qsizetype> rowsBehind(const TSortIndex &Index, const TcsvList &List, const QString &FieldName)
{
    const std::optional<TIndexSource> &source = Index.Source();
    if (!source || source->Field != FieldName)
        return std::nullopt;
    const TRowsSince since = List.RowsSince(source->Read, SortKeyTags(List, FieldName));
    if (!since.Same)
        return std::nullopt;
    return since.Appended;
}

} // namespace

bool IsKnownCurrent(const TSortIndex &Index, const TcsvList &List, const QString &FieldName)
{
    return rowsBehind(Index, List, FieldName) == 0;
}

int AddRowSortKey(TSortIndex &Index, const TcsvList &List, const QString &FieldName, int Row)
{
    // The row appended last, to an index that held every row before it:
    // it goes before the equal keys, as in a rebuild, and the index is
    // known to be current still.
    const bool next = rowsBehind(Index, List, FieldName) == 1 && Row == List.Data.size() - 1;
    const int position = Index.Add(RowSortKey(List, FieldName, Row), Row);
    if (next)
        Index.SetSource(sourceOf(List, FieldName));
    return position;
}

void FillSortIndex(TSortIndex &Index, const TcsvList &List, const QString &FieldName)
{
    // Known to be current, from the table's revision: nothing to do; a few
    // rows appended since are added as a rebuild would place them, before
    // the equal keys (each addition moves the entries behind it).
    if (const std::optional<qsizetype> behind = rowsBehind(Index, List, FieldName); behind && *behind <= 64) {
        for (qsizetype row = List.Data.size() - *behind; row < List.Data.size(); ++row)
            Index.Add(RowSortKey(List, FieldName, int(row)), int(row));
        Index.SetSource(sourceOf(List, FieldName));
        return;
    }
    TRowKeys keys = RowSortKeys(List, FieldName);
    // An index that holds already what the keys would make of it stays as
    // it is.
    if (!Index.Holds(keys))
        Index.Assign(std::move(keys));
    Index.SetSource(sourceOf(List, FieldName));
}

bool IsCurrentSortIndex(const TSortIndex &Index, const TcsvList &List, const QString &FieldName)
{
    return IsKnownCurrent(Index, List, FieldName) || Index.HoldsRows(RowSortKeys(List, FieldName));
}

int GetListPos(int Row, int Count, bool Down)
{
    return Down ? Row : Count - 1 - Row;
}

int GetListPos(int Row)
{
    return GetListPos(Row, SortIndex->Count(), DownSort);
}

int GetBillDataPos(int Row)
{
    if (SortIndex->IsEmpty())
        return 0;
    return SortIndex->Objects(GetListPos(Row));
}

namespace {

// The widths of the columns the shared ones do not take, and the number of
// shared columns.
std::pair<int, int> FixedColumns(const QList<int> &Widths, bool ShowEmpf)
{
    int others = 0;
    for (int col = 0; col < Widths.size(); ++col) {
        if (col < 3 || col > 5)
            others += Widths[col];
    }
    return {others, ShowEmpf ? 3 : 2};
}

} // namespace

QList<int> LayoutColumns(const QList<int> &Widths, int GridWidth, bool ShowEmpf, const QList<int> &MinWidths)
{
    QList<int> result = Widths;
    while (result.size() < 6)
        result.append(0);

    const auto [others, shared] = FixedColumns(result, ShowEmpf);
    // Integer division truncates toward zero, as the layout always has.
    const int width = (GridWidth - others - ScrollBarWidth + 2) / shared - 6;
    // The shared columns give up width together, each down to its least
    // width; what one cannot give up the others do, so the list scrolls
    // only once all of them are at their least. Widest least first: once
    // one takes an equal share, every one after it does too.
    QList<int> columns;
    for (int col = 3; col < 3 + shared; ++col)
        columns << col;
    std::stable_sort(columns.begin(), columns.end(),
                     [&](int A, int B) { return MinWidths.value(A, 0) > MinWidths.value(B, 0); });
    int remaining = width * shared;
    qsizetype i = 0;
    int share = width;
    for (; i < columns.size(); ++i) {
        share = remaining / int(columns.size() - i);
        const int least = MinWidths.value(columns.at(i), 0);
        if (least <= share)
            break;
        result[columns.at(i)] = least;
        remaining -= least;
    }
    for (; i < columns.size(); ++i)
        result[columns.at(i)] = share;
    if (!ShowEmpf)
        result[5] = 0;
    return result;
}

int TextColumnMinWidth(int TitleWidth)
{
    // The title, a gap of two pixels and the mark, which stands SortMarkWidth
    // pixels left of the right edge.
    return TitleIndent + TitleWidth + 2 + SortMarkWidth;
}

int GridWidthForShared(const QList<int> &Widths, bool ShowEmpf, int Shared)
{
    const auto [others, shared] = FixedColumns(Widths, ShowEmpf);
    return (Shared + 6) * shared + others + ScrollBarWidth - 2;
}

QString BillStatusText(int Row, int Count)
{
    return QStringLiteral(" Buchung ") + QString::number(Row + 1) + QStringLiteral(" von ")
           + QString::number(Count);
}

bool IsAmountColumn(const QString &FieldName)
{
    static const QStringList AmountColumns = {QStringLiteral("Aus"), QStringLiteral("Bestand"),
                                              QStringLiteral("MWSt"), QStringLiteral("MWStProz"),
                                              QStringLiteral("Netto")};
    return AmountColumns.contains(FieldName);
}

QString CellDisplayText(const QString &FieldName, const QString &Value)
{
    if (FieldName == QLatin1String("Kategorie") && Value.contains(QLatin1Char(':')))
        return QString(Value).replace(QLatin1Char(':'), QStringLiteral(" : "));
    return Value;
}

int AmountRightInset(const QString &FieldName)
{
    return FieldName == QLatin1String("Bestand") ? 2 * ScrollBarWidth : 2;
}

bool IsNegativeBalance(const QString &Value)
{
    return StrToFloatDef(Value, 0) < 0;
}

TBillCell BillCell(const TcsvList &List, const TSortIndex &Index, bool Down, int RowCount, int Row,
                   const QString &FieldName)
{
    TBillCell cell;
    if (Index.IsEmpty())
        return cell;
    cell.Kind = TBillCell::Blank;
    if (Row < 0 || Row > List.Data.size() - 1)
        return cell;
    const int position = GetListPos(Row, RowCount, Down);
    if (position < 0 || position >= Index.Count())
        return cell;
    const int dataRow = Index.Objects(position);
    const QString value = List.GetValue(FieldName, dataRow);

    cell.Kind = TBillCell::Value;
    cell.Amount = IsAmountColumn(FieldName);
    if (cell.Amount) {
        cell.Text = value;
        cell.Negative = FieldName == QLatin1String("Bestand") && IsNegativeBalance(value);
    } else {
        cell.Text = CellDisplayText(FieldName, value);
        cell.Attachment = FieldName == QLatin1String("Beleg")
                          && !List.GetValue(QStringLiteral("Bildliste"), dataRow).isEmpty();
    }
    return cell;
}

QString PadZero10(const QString &S)
{
    return PadLeft(S, QLatin1Char('0'), 10);
}

int DaysOfMonth(int Year, int Month)
{
    if (Month == 2)
        return QDate(Year, 3, 1).addDays(-1).day();
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month >= 1 && Month <= 12 ? days[Month - 1] : 0;
}
