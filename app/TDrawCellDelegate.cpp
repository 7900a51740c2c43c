/*
 * Paints each grid cell by setting up the painter as the cell-drawing event expects and then
 * calling that event. With no event set the cell stays unpainted, since the base class paint is
 * never called.
 */
#include "app/TDrawCellDelegate.h"

#include "app/TApplication.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <utility>

TDrawCellDelegate::TDrawCellDelegate(QTableView *Grid, int FixedCols, TDrawCellEvent OnDrawCell)
    : QStyledItemDelegate(Grid)
    , m_grid(Grid)
    , m_fixedCols(FixedCols)
    , m_onDrawCell(std::move(OnDrawCell))
{
}

void TDrawCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    if (!m_onDrawCell)
        return;
    // A column below m_fixedCols counts as fixed. With FixedCols 1, column 0 is fixed and column 1
    // is not, so only column 1 can be reported selected.
    const bool fixed = index.column() < m_fixedCols;
    const bool selected = !fixed && option.state.testFlag(QStyle::State_Selected);

    // The restore after the event undoes the clip, font and pen set here, so none of them carries
    // over into the next cell.
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(fixed ? m_grid->horizontalHeader()->font() : m_grid->font());
    painter->setPen(m_grid->palette().color(QPalette::Text));
    // Painting must not unwind through the view; a failure shows its box.
    Guarded([&] { m_onDrawCell(painter, index.column(), index.row(), option.rect, selected); });
    painter->restore();
}
