/*
 * Covers the left edge of a table view with a second view that shows only column 0, on the same
 * model and selection model. Cells and title are drawn through the given cell-drawing event.
 * Signal links and event filters on the grid, its viewport and its title header keep scroll
 * position, row heights, hidden rows, column 0's width, the title font and the overlay's geometry
 * in step with the grid.
 */
#include "reports/TFixedColumnView.h"

#include "reports/TDrawCellHeader.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

TFixedColumnView::TFixedColumnView(QTableView *Grid, int RowHeight, const TDrawCellEvent &OnDrawCell)
    : QTableView(Grid)
    , m_grid(Grid)
{
    setObjectName(Grid->objectName() + QStringLiteral("Fixed"));
    setModel(Grid->model());
    // Sharing the selection model makes a row selected in either view show as selected in both.
    setSelectionModel(Grid->selectionModel());
    setSelectionBehavior(Grid->selectionBehavior());
    setSelectionMode(Grid->selectionMode());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(Grid->showGrid());
    setWordWrap(false);
    // This view has no scroll bars of its own; it moves only through the link to the grid's
    // vertical scroll bar.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(Grid->verticalScrollMode());

    // Cells and title are drawn as the grid's own: fonts and colours of
    // the grid.
    auto *title = new TDrawCellHeader(Grid, RowHeight, OnDrawCell);
    setHorizontalHeader(title);
    title->setSectionResizeMode(QHeaderView::Fixed);
    title->setMinimumSectionSize(0);
    title->setFont(Grid->horizontalHeader()->font());
    setItemDelegate(new TDrawCellDelegate(Grid, 1, OnDrawCell));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(Grid->verticalHeader()->minimumSectionSize());
    verticalHeader()->setDefaultSectionSize(Grid->verticalHeader()->defaultSectionSize());
    // Columns added to the model after construction are not hidden here.
    for (int col = 1; col < model()->columnCount(); ++col)
        setColumnHidden(col, true);
    setColumnWidth(0, Grid->columnWidth(0));
    // An empty model gives copyRows(0, −1), which copies nothing.
    copyRows(0, model()->rowCount() - 1);

    // The rows move together, both ways (the wheel over this view).
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // No endless loop: a scroll bar emits valueChanged only when the value actually changes, so
    // the echo stops at the second bar.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, Grid->verticalScrollBar(), &QScrollBar::setValue);
    connect(Grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int Row, int, int) { copyRows(Row, Row); });
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int First, int Last) { copyRows(First, Last); });
    // Only a width change of column 0 matters; the overlay is then resized to match.
    connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int Col, int, int Width) {
        if (Col != 0)
            return;
        setColumnWidth(0, Width);
        placeOverGrid();
    });

    // The grid's size, its title row's and the fonts it is given later.
    Grid->installEventFilter(this);
    // A viewport resize, such as a horizontal scroll bar appearing, changes the covered height
    // without resizing the grid itself.
    Grid->viewport()->installEventFilter(this);
    Grid->horizontalHeader()->installEventFilter(this);
    // Keeps the grid's viewport below this overlay, so the fixed column is painted on top.
    Grid->viewport()->stackUnder(this);
    placeOverGrid();
    show();
}

bool TFixedColumnView::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Resize)
        placeOverGrid();
    else if (Event->type() == QEvent::FontChange && Watched == m_grid->horizontalHeader())
        horizontalHeader()->setFont(m_grid->horizontalHeader()->font());
    return QTableView::eventFilter(Watched, Event);
}

void TFixedColumnView::placeOverGrid()
{
    // Over the grid's title cell of column 0 and the column below it.
    const int frame = m_grid->frameWidth();
    // The left edge skips the grid's frame, plus the row header's width only while that header is
    // visible. The height covers the title row and the viewport but not a horizontal scroll bar.
    setGeometry(frame + m_grid->verticalHeader()->width() * int(m_grid->verticalHeader()->isVisible()), frame,
                m_grid->columnWidth(0), m_grid->horizontalHeader()->height() + m_grid->viewport()->height());
}

void TFixedColumnView::copyRows(int First, int Last)
{
    // Negative First values are clamped to 0. Rows hidden in the grid keep their height here
    // untouched.
    for (int row = qMax(First, 0); row <= Last; ++row) {
        if (m_grid->isRowHidden(row)) {
            setRowHidden(row, true);
        } else {
            setRowHidden(row, false);
            setRowHeight(row, m_grid->rowHeight(row));
        }
    }
}
