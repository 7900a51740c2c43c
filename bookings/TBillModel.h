#pragma once

#include <QAbstractTableModel>

#include <functional>

// The booking grid's model: as many rows and columns as its owner sets, and
// every cell read from DataList through SortIndex when asked (BillCell), so
// nothing is copied. Display row r shows index position r when DownSort is
// set, else RowCount - 1 - r.
//
// Roles: DisplayRole the cell's text before shortening, ForegroundRole red
// for a negative Bestand and black otherwise, TextAlignmentRole right for
// the amount columns, and the two roles below.
class TBillModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        CellKindRole = Qt::UserRole + 1, // TBillCell::TKind as int
        AttachmentRole,                  // the Beleg cell of a booking with attachments
    };

    explicit TBillModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void SetRowCount(int n);
    void SetColCount(int n);
    // The field shown in a column; the empty text shows nothing.
    void SetColumnField(std::function<QString(int)> ColumnField);
    QString ColumnField(int Col) const;

private:
    int m_rows = 0;
    int m_cols = 0;
    std::function<QString(int)> m_columnField;
};
