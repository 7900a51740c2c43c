/*
 * Removes one row of a table widget, or, when it is the grid's only row, just empties that row's
 * cells.
 */
#include "app/GridUtils.h"

#include "data/Errors.h"

#include <QTableWidget>

void DeleteGridRow(QTableWidget *Grid, int Row)
{
    if (Row < 0 || Row >= Grid->rowCount())
        throw ListIndexError::outOfBounds(Row);
    if (Grid->rowCount() < 2) {
        for (int column = 0; column < Grid->columnCount(); ++column)
            delete Grid->takeItem(Row, column);
        return;
    }
    Grid->removeRow(Row);
}
