#pragma once

#include "app/TDrawCellDelegate.h"

#include <QHeaderView>

class QTableView;

// The fixed title row of an owner-drawn grid. The grid's row 0 holds the
// titles and is hidden in the body; this header draws its cells through the
// grid's cell-drawing event, as fixed cells that are never selected, so the
// titles stay in view while the rows scroll. It is one row high, with the
// grid's lines at the right and bottom edge of each cell.
class TDrawCellHeader : public QHeaderView
{
    Q_OBJECT

public:
    TDrawCellHeader(QTableView *Grid, int RowHeight, TDrawCellEvent OnDrawCell);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QTableView *m_grid;
    int m_rowHeight;
    TDrawCellEvent m_onDrawCell;
};
