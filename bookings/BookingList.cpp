#include "bookings/BookingList.h"

#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "app/Utils.h"

#include <QDate>
#include <QStringList>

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

int AddRowSortKey(TSortIndex &Index, const TcsvList &List, const QString &FieldName, int Row)
{
    return Index.Add(RowSortKey(List, FieldName, Row), Row);
}

void FillSortIndex(TSortIndex &Index, const TcsvList &List, const QString &FieldName)
{
    QStringList keys;
    keys.reserve(List.Data.size());
    for (int row = 0; row < List.Data.size(); ++row)
        keys.append(RowSortKey(List, FieldName, row));
    Index.Assign(keys);
}

bool IsCurrentSortIndex(const TSortIndex &Index, const TcsvList &List, const QString &FieldName)
{
    if (Index.Count() != List.Data.size())
        return false;
    std::vector<bool> seen(size_t(List.Data.size()), false);
    for (int i = 0; i < Index.Count(); ++i) {
        const int row = Index.Objects(i);
        if (row < 0 || row >= List.Data.size() || seen[size_t(row)]
            || Index.Strings(i) != RowSortKey(List, FieldName, row))
            return false;
        seen[size_t(row)] = true;
    }
    return true;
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

QList<int> LayoutColumns(const QList<int> &Widths, int GridWidth, bool ShowEmpf)
{
    QList<int> result = Widths;
    while (result.size() < 6)
        result.append(0);

    int shared = 3;
    if (!ShowEmpf) {
        shared = 2;
        result[5] = 0;
    }
    int others = 0;
    for (int col = 0; col < result.size(); ++col) {
        if (col < 3 || col > 5)
            others += result[col];
    }
    // Integer division truncates toward zero, as the layout always has.
    const int width = (GridWidth - others - ScrollBarWidth + 2) / shared - 6;
    result[3] = width;
    result[4] = width;
    if (ShowEmpf)
        result[5] = width;
    return result;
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
