#pragma once

class QTableWidget;

// Removes data row Row of a grid whose titles are its header: the rows below
// move up by one and the last row goes. A grid with a single row keeps it
// and only empties its cells. A row outside the grid raises ListIndexError.
// Nothing in the program calls it.
void DeleteGridRow(QTableWidget *Grid, int Row);
