/*
 * Keeps only the row and column counts and a column-to-field function. data() asks BillCell for
 * each requested cell and maps the result to roles. The counts change only between the begin and
 * end notifications that attached views need.
 */
#include "bookings/TBillModel.h"

#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QColor>

TBillModel::TBillModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int TBillModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : m_rows;
}

int TBillModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant TBillModel::data(const QModelIndex &index, int role) const
{
    // Until DataList and SortIndex exist, every role is empty.
    if (!index.isValid() || !DataList || !SortIndex)
        return QVariant();
    const TBillCell cell = BillCell(*DataList, *SortIndex, DownSort, m_rows, index.row(),
                                    ColumnField(index.column()));
    switch (role) {
    case CellKindRole:
        return int(cell.Kind);
    case Qt::DisplayRole:
        // Only a Value cell carries text and a colour; other kinds return an empty variant and are
        // told apart through CellKindRole.
        return cell.Kind == TBillCell::Value ? QVariant(cell.Text) : QVariant();
    case Qt::ForegroundRole:
        if (cell.Kind != TBillCell::Value)
            return QVariant();
        return cell.Negative ? QColor(255, 0, 0) : QColor(0, 0, 0);
    case Qt::TextAlignmentRole:
        return int(cell.Amount ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    case AttachmentRole:
        return cell.Attachment;
    default:
        return QVariant();
    }
}

void TBillModel::SetRowCount(int n)
{
    // A negative count is treated as 0.
    n = qMax(n, 0);
    if (n > m_rows) {
        // Rows m_rows to n-1 are announced and the count changes between the two calls: going from
        // 3 to 5 inserts rows 3 and 4.
        beginInsertRows(QModelIndex(), m_rows, n - 1);
        m_rows = n;
        endInsertRows();
    } else if (n < m_rows) {
        beginRemoveRows(QModelIndex(), n, m_rows - 1);
        m_rows = n;
        endRemoveRows();
    }
}

void TBillModel::SetColCount(int n)
{
    n = qMax(n, 0);
    if (n > m_cols) {
        beginInsertColumns(QModelIndex(), m_cols, n - 1);
        m_cols = n;
        endInsertColumns();
    } else if (n < m_cols) {
        beginRemoveColumns(QModelIndex(), n, m_cols - 1);
        m_cols = n;
        endRemoveColumns();
    }
}

void TBillModel::SetColumnField(std::function<QString(int)> ColumnField)
{
    m_columnField = std::move(ColumnField);
}

QString TBillModel::ColumnField(int Col) const
{
    return m_columnField ? m_columnField(Col) : QString();
}
