#pragma once

#include "app/TDrawCellDelegate.h"

#include <QTableView>

// The fixed column 0 of an owner-drawn grid: a view of the grid's own
// model and selection that shows only column 0 and lies over the grid's
// left edge, so that the column stays in view while the other columns
// scroll sideways beneath it. It scrolls up and down with the grid, keeps
// the grid's row heights, hidden rows and the width of column 0, and draws
// its cells and its title through the grid's cell-drawing event, as fixed
// cells. The grid itself is unchanged: its column 0 is still there (the
// printout and the tests read it), only covered.
class TFixedColumnView : public QTableView
{
    Q_OBJECT

public:
    TFixedColumnView(QTableView *Grid, int RowHeight, const TDrawCellEvent &OnDrawCell);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void placeOverGrid();
    void copyRows(int First, int Last);

    QTableView *m_grid;
};
