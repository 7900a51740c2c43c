#pragma once

#include <QStyledItemDelegate>

// Draws items as the view's style does, each row a fixed number of pixels
// high: the item height of the category tree and the payee list.
class ItemHeightDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ItemHeightDelegate(int Height, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_height;
};
