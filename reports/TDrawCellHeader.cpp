#include "reports/TDrawCellHeader.h"

#include "app/TApplication.h"

#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <utility>

TDrawCellHeader::TDrawCellHeader(QTableView *Grid, int RowHeight, TDrawCellEvent OnDrawCell)
    : QHeaderView(Qt::Horizontal, Grid)
    , m_grid(Grid)
    , m_rowHeight(RowHeight)
    , m_onDrawCell(std::move(OnDrawCell))
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionsMovable(false);
}

QSize TDrawCellHeader::sizeHint() const
{
    // The view reserves the header's hinted height above the rows.
    return {QHeaderView::sizeHint().width(), m_rowHeight};
}

void TDrawCellHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The cell leaves its last column and row of pixels to the grid lines,
    // as the body's cells do.
    const QRect cell = rect.adjusted(0, 0, -1, -1);
    painter->save();
    painter->setClipRect(rect);
    painter->setFont(font());
    painter->setPen(m_grid->palette().color(QPalette::Text));
    if (m_onDrawCell)
        Guarded([&] { m_onDrawCell(painter, logicalIndex, 0, cell, false); });

    QStyleOptionViewItem option;
    option.initFrom(m_grid);
    const auto gridColor = QColor::fromRgba(
        QRgb(m_grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, m_grid)));
    painter->setPen(gridColor);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
