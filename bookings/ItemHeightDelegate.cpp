/*
 * Keeps the style's width for each item but sets its height to the Height given at construction.
 */
#include "bookings/ItemHeightDelegate.h"

ItemHeightDelegate::ItemHeightDelegate(int Height, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_height(Height)
{
}

QSize ItemHeightDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_height);
}
