#pragma once

#include "reports/Auswertung.h"

#include <QAbstractTableModel>
#include <QStringList>

// The model of the evaluation's result grid: row 0 holds the titles, row
// k + 1 the booking behind result key k. A data row's cells are made from
// the evaluation's rows when they are drawn (TAuswertungRows), so a result
// list of any length costs only the cells in view.
//
// Roles: DisplayRole the cell's text (empty for a cell that is not set);
// Qt::UserRole of a data row's first cell the booking's row in DataList.
class TAuswertungModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TAuswertungModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Replaces the titles and the rows at once.
    void SetResult(const QStringList &Titles, TAuswertungRows Rows);
    const TAuswertungRows &Rows() const { return m_rows; }

private:
    QStringList m_titles;
    TAuswertungRows m_rows;
};
