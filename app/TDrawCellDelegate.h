#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QTableView;

// The cell-drawing event of an owner-drawn grid: paints cell (ACol, ARow)
// into ARect on Canvas. Selected is set for a cell of the selected row.
//
// The canvas comes prepared as an owner-drawn grid prepares it: clipped to
// the cell, with the title font for fixed cells and the grid's font
// elsewhere, the pen in the grid's text colour. Nothing else is drawn for
// the cell, its background included.
using TDrawCellEvent
    = std::function<void(QPainter *Canvas, int ACol, int ARow, const QRect &ARect, bool Selected)>;

// Hands the painting of every body cell of a grid to its cell-drawing
// event; the toolkit draws none of its own. The first FixedCols columns are
// fixed: drawn with the title font and never as selected.
class TDrawCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TDrawCellDelegate(QTableView *Grid, int FixedCols, TDrawCellEvent OnDrawCell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QTableView *m_grid;
    int m_fixedCols;
    TDrawCellEvent m_onDrawCell;
};
