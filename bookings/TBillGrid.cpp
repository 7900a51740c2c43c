/*
 * A read-only table view over TBillModel that selects whole rows, with every cell painted by a
 * handler the owner sets through SetDrawCell, reached via TDrawCellDelegate and DrawCell. Row and
 * column counts pass straight to the model. Row and SetRow keep exactly one whole row selected and
 * current. Left clicks and keyboard moves of that row emit rowClicked; right clicks are swallowed
 * before they can change it.
 */
#include "bookings/TBillGrid.h"

#include "bookings/TBillModel.h"

#include "app/TDrawCellDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Pixel height of every row; the Fixed resize mode below keeps the user from changing it.
constexpr int RowHeight = 20;

} // namespace

TBillGrid::TBillGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new TBillModel(this))
{
    setModel(m_model);
    // Every cell is drawn by the owner's cell drawing, nothing by the style.
    setItemDelegate(new TDrawCellDelegate(this, 0, [this](QPainter *Canvas, int ACol, int ARow,
                                                          const QRect &Rect, bool Selected) {
        DrawCell(*Canvas, ACol, ARow, Rect, Selected);
    }));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setGridStyle(Qt::SolidLine);
}

int TBillGrid::RowCount() const
{
    return m_model->rowCount();
}

void TBillGrid::SetRowCount(int n)
{
    m_model->SetRowCount(n);
    // Rows added to a grid with no current cell make row 0 current; with n at 0 nothing is
    // selected and Row reports -1.
    if (RowCount() > 0 && !currentIndex().isValid())
        SetRow(0);
}

int TBillGrid::Row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TBillGrid::SetRow(int r)
{
    if (r < 0 || r >= RowCount())
        return;
    // Keeps the current column so the row change does not scroll sideways; with no current cell
    // column() is -1 and 0 is used. It is then clamped to the last column: current column 5 in a
    // grid of 3 columns gives min(5, 2) = 2, and with no columns the index is invalid and nothing
    // changes.
    const int column = qMax(currentIndex().column(), 0);
    const QModelIndex target = m_model->index(r, qMin(column, qMax(ColCount() - 1, 0)));
    if (!target.isValid())
        return;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect
                                                  | QItemSelectionModel::Rows);
    scrollTo(target);
}

int TBillGrid::ColCount() const
{
    return m_model->columnCount();
}

void TBillGrid::SetColCount(int n)
{
    // Taken before the model changes; only a grid that had no current row before gets row 0 here.
    const int row = Row();
    m_model->SetColCount(n);
    // A grid that had no column had no current cell either.
    if (row < 0 && RowCount() > 0 && !currentIndex().isValid())
        SetRow(0);
}

void TBillGrid::Repaint()
{
    viewport()->update();
}

void TBillGrid::SetColumnField(std::function<QString(int)> ColumnField)
{
    m_model->SetColumnField(std::move(ColumnField));
}

void TBillGrid::SetDrawCell(DrawCellHandler DrawCell)
{
    m_drawCell = std::move(DrawCell);
}

void TBillGrid::DrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &Rect, bool Selected) const
{
    if (m_drawCell)
        m_drawCell(Canvas, ACol, ARow, Rect, Selected);
}

void TBillGrid::mousePressEvent(QMouseEvent *event)
{
    // The right button opens the popup menu over the selected booking; it
    // does not select the row under the pointer.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    // Notes a left press inside the grid, so the release emits rowClicked only for a click that
    // started here; a press of any other button resets it.
    m_leftPressed = event->button() == Qt::LeftButton;
    QTableView::mousePressEvent(event);
}

void TBillGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Base handling runs first, so the clicked row is already selected when rowClicked fires.
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_leftPressed) {
        m_leftPressed = false;
        emit rowClicked();
    }
}

void TBillGrid::keyPressEvent(QKeyEvent *event)
{
    // A key that moves nothing, including any key on an empty grid (-1 to -1), emits no
    // rowClicked.
    const int before = Row();
    QTableView::keyPressEvent(event);
    if (Row() != before)
        emit rowClicked();
}

QItemSelectionModel::SelectionFlags TBillGrid::selectionCommand(const QModelIndex &index,
                                                                const QEvent *event) const
{
    // The selected row is always the current one: Ctrl+click does not
    // deselect it.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    // Any selection the base view would make becomes a clear-and-select of the whole row; only its
    // NoUpdate answers pass unchanged, so a Ctrl+click that would toggle the row off selects it
    // again.
    return QTableView::selectionCommand(index, event) == QItemSelectionModel::NoUpdate
               ? QItemSelectionModel::NoUpdate
               : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}
