#pragma once

// The booking list's computations: the sort keys of the display-order
// index, the mapping from a grid row to an index position, the column
// layout and the rules the cell drawing follows. The grids themselves only
// read controls, call these and show the result.

#include <QList>
#include <QString>
#include <QStringList>

class TcsvList;
class TRowKeys;
class TSortIndex;

// Width the layout reserves for a vertical scroll bar.
inline constexpr int ScrollBarWidth = 13;

// dd.mm.yyyy as yyyymmdd: characters 7 to 10, 4 to 5 and 1 to 2; characters
// that are missing contribute nothing.
QString DateToSortKey(const QString &Date);

// The key of an amount text as stored: padded with '0' to at least 12
// bytes, the minus sign, if any, kept in front (-12,50 gives -000000012,50).
// The digits of negative amounts are not inverted.
QString AmountSortKey(const QString &Value);

// The sort key of data row Row for the field FieldName (compared exactly):
// "Datum" by date and voucher number, "Beleg" by the padded voucher number,
// "Ein", "Aus", "Netto" and "Bestand" by their amount keys, any other field
// by its value as it stands.
QString RowSortKey(const TcsvList &List, const QString &FieldName, int Row);

// Adds the key of row Row to Index; returns the position it went to.
int AddRowSortKey(TSortIndex &Index, const TcsvList &List, const QString &FieldName, int Row);

// The tags of the fields the keys for FieldName read: Datum and Beleg for
// "Datum", the field itself for any other.
QStringList SortKeyTags(const TcsvList &List, const QString &FieldName);
// Whether Index is known to hold what FillSortIndex builds from List for
// FieldName, from the table's revision alone, without reading a row: it was
// built so (or by AddRowSortKey with the row appended next) and nothing it
// reads has changed since.
bool IsKnownCurrent(const TSortIndex &Index, const TcsvList &List, const QString &FieldName);

// The keys of every row of List for FieldName, as RowSortKey gives them.
TRowKeys RowSortKeys(const TcsvList &List, const QString &FieldName);
// Rebuilds Index from every row of List, the same order as adding the rows
// one by one in table order. An index that is that already stays as it is,
// and one known to be current is not even compared.
void FillSortIndex(TSortIndex &Index, const TcsvList &List, const QString &FieldName);
// Whether Index holds every row of List once, each under its key for
// FieldName as the row stands now: what FillSortIndex would build. A row
// changed since (a split booking keeps its old key) makes it stale.
bool IsCurrentSortIndex(const TSortIndex &Index, const TcsvList &List, const QString &FieldName);

// The index position shown in display row Row of a list with Count rows:
// Row itself when Down, else Count - 1 - Row.
int GetListPos(int Row, int Count, bool Down);
// The same over the program's SortIndex and DownSort.
int GetListPos(int Row);
// The DataList row shown in display row Row; 0 while SortIndex is empty.
int GetBillDataPos(int Row);

// The column layout of the header grid: Widths are its current column
// widths (11 columns, Buchungstext at 3, Kategorie at 4, Empfaenger at 5),
// GridWidth its width. The result is the widths both grids take. Columns 3
// and 4, and 5 when the payee column is shown, share what the others leave
// equally; where that is less than a column's width in MinWidths (indexed
// by column; see TextColumnMinWidth), that column keeps its least width
// and the others share the rest, down to their own least widths. A grid
// too narrow for all of them at their least scrolls sideways. A hidden
// payee column gets width 0.
QList<int> LayoutColumns(const QList<int> &Widths, int GridWidth, bool ShowEmpf, const QList<int> &MinWidths);

// The least width of a shared text column: its title with the sort mark
// beside it (TitleWidth is the title's advance in the header's font), so
// that the title stays readable.
int TextColumnMinWidth(int TitleWidth);
// The header title's left indent, and the room of the sort mark at the
// title's right edge.
inline constexpr int TitleIndent = 3;
inline constexpr int SortMarkWidth = 15;

// The header grid's width at which LayoutColumns gives each shared column
// Shared pixels.
int GridWidthForShared(const QList<int> &Widths, bool ShowEmpf, int Shared);

// The status text of a selected display row: " Buchung 3 von 120".
QString BillStatusText(int Row, int Count);

// The drawing rules of a booking cell.
// Aus, Bestand, MWSt, MWStProz and Netto are drawn right-aligned.
bool IsAmountColumn(const QString &FieldName);
// What a text column shows: a category with " : " for every ':'.
QString CellDisplayText(const QString &FieldName, const QString &Value);
// How far an amount column's text stays clear of the cell's right edge:
// for Bestand, the last column, the width of two scroll bars.
int AmountRightInset(const QString &FieldName);
// A Bestand below 0 is drawn red; -0,00 and a text that is no number are not.
bool IsNegativeBalance(const QString &Value);

// What one cell of the booking grid shows, by the rules above.
struct TBillCell
{
    enum TKind {
        Nothing, // the index is empty: the cell is not drawn at all
        Blank,   // a row beyond the table: the background only
        Value,   // a booking's field
    };
    TKind Kind = Nothing;
    QString Text;            // before shortening; a category with " : "
    bool Amount = false;     // drawn right-aligned
    bool Negative = false;   // a Bestand below 0: drawn red
    bool Attachment = false; // the Beleg cell of a booking with attachments
};
// The cell of display row Row for the field FieldName in a grid of RowCount
// rows over Index, shown from its first entry when Down is set. A position
// outside Index (a row count the callers have not caught up with yet) draws
// blank rather than failing in the middle of a repaint.
TBillCell BillCell(const TcsvList &List, const TSortIndex &Index, bool Down, int RowCount, int Row,
                   const QString &FieldName);

// Two routines of the booking list that nothing calls: a text left-padded
// with '0' to 10 characters, and the number of days of a month (February by
// the calendar).
QString PadZero10(const QString &S);
int DaysOfMonth(int Year, int Month);
