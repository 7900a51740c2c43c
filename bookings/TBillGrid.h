#pragma once

#include <QTableView>

#include <functional>

class TBillModel;

// The booking grid: a view of DataList in the order of SortIndex. It holds
// no data; every cell is read from the table when it is drawn, so a list of
// any length costs only the visible cells. The owner sets the number of
// rows and columns (one row per SortIndex entry, as the callers keep it),
// the field each column shows and the cell drawing.
//
// Rows are 20 pixels high and selected whole, one at a time; there are no
// fixed rows or columns and no header (the header grid above shows the
// titles). A right click does not move the selection.
class TBillGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TBillGrid(QWidget *parent = nullptr);

    int RowCount() const;
    // Keeps the selected row where it still exists; a grid that gets rows
    // while none is selected selects row 0, as a grid always has a current
    // row.
    void SetRowCount(int n);
    // The selected display row, -1 when the grid has no rows.
    int Row() const;
    // Selects display row r and scrolls it into view; runs no click.
    void SetRow(int r);
    int ColCount() const;
    void SetColCount(int n);
    // Redraws every visible cell from the table.
    void Repaint();

    // The field shown in a column (the header grid's title).
    void SetColumnField(std::function<QString(int)> ColumnField);
    // Draws one cell into its rectangle: the owner's sgBillDrawCell.
    using DrawCellHandler = std::function<void(QPainter &Canvas, int ACol, int ARow,
                                               const QRect &Rect, bool Selected)>;
    void SetDrawCell(DrawCellHandler DrawCell);
    void DrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &Rect, bool Selected) const;

    TBillModel *Model() const { return m_model; }

signals:
    // A left click in the grid, or the keyboard moved the selected row.
    void rowClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    TBillModel *m_model;
    DrawCellHandler m_drawCell;
    bool m_leftPressed = false;
};
