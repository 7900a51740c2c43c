#include "bookings/TTreeView.h"

#include "bookings/ItemHeightDelegate.h"

#include <QHeaderView>
#include <QPainter>

TTreeView::TTreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setUniformRowHeights(true);
}

void TTreeView::SetItemHeight(int Height)
{
    QAbstractItemDelegate *old = itemDelegate();
    setItemDelegate(new ItemHeightDelegate(Height, this));
    delete old;
}

void TTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // The style draws the background and the expand buttons; the lines go
    // on top, leaving the button's place free.
    QTreeWidget::drawBranches(painter, rect, index);

    const int indent = indentation();
    if (indent <= 0 || rect.width() < indent)
        return;

    painter->save();
    QPen pen(palette().color(QPalette::Dark));
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);

    const int top = rect.top();
    const int bottom = rect.bottom();
    const int middle = top + rect.height() / 2;

    // The node's own column: up to the node before it (its previous sibling
    // or its parent; the first root has none), down to its next sibling,
    // and across to the node's text.
    int left = rect.right() + 1 - indent;
    int x = left + indent / 2;
    const bool hasAbove = index.row() > 0 || index.parent().isValid();
    const bool hasBelow = index.siblingAtRow(index.row() + 1).isValid();
    const int gap = model()->hasChildren(index) ? 5 : 0;
    if (hasAbove)
        painter->drawLine(x, top, x, middle - gap);
    if (hasBelow)
        painter->drawLine(x, middle + gap, x, bottom);
    painter->drawLine(x + gap, middle, left + indent - 1, middle);

    // Each ancestor's column: a line through the whole row while that
    // ancestor has a sibling below it.
    for (QModelIndex ancestor = index.parent(); ancestor.isValid() && left - indent >= rect.left();
         ancestor = ancestor.parent()) {
        left -= indent;
        x = left + indent / 2;
        if (ancestor.siblingAtRow(ancestor.row() + 1).isValid())
            painter->drawLine(x, top, x, bottom);
    }
    painter->restore();
}
