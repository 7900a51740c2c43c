/*
 * Presents a title row and the evaluation's rows as one flat table. Row 0 is the titles; every
 * later row r shows entry r − 1 of the held TAuswertungRows, which SetResult replaces as a whole.
 */
#include "reports/TAuswertungModel.h"

TAuswertungModel::TAuswertungModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int TAuswertungModel::rowCount(const QModelIndex &parent) const
{
    // The extra row is the title row, so an empty result still has one row. A valid parent asks
    // for children, which a flat table does not have.
    return parent.isValid() ? 0 : m_rows.Count() + 1;
}

int TAuswertungModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TAuswertungRows::ColCount;
}

QVariant TAuswertungModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int col = index.column();
    if (role == Qt::DisplayRole) {
        if (row == 0)
            return col < m_titles.size() ? m_titles.at(col) : QString();
        // Shifted past the title row: view row 3 reads result row 2.
        return m_rows.Cell(row - 1, col);
    }
    if (role == Qt::UserRole && row > 0 && col == 0)
        return m_rows.Datalink(row - 1);
    return {};
}

void TAuswertungModel::SetResult(const QStringList &Titles, TAuswertungRows Rows)
{
    // The reset brackets both assignments, so attached views never see new titles with old rows.
    beginResetModel();
    m_titles = Titles;
    m_rows = std::move(Rows);
    endResetModel();
}
