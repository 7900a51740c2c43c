#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QListView;

// The draw-item event of an owner-drawn list box: paints item Index into
// ARect on Canvas. Selected is set for the selected item.
//
// The canvas comes prepared as an owner-drawn list prepares it: clipped to
// the item, with the list's font, the brush in the item's background colour
// (the selection colour for the selected item) and the pen in its text
// colour. Nothing else is drawn for the item, its background included.
using TDrawItemEvent
    = std::function<void(QPainter *Canvas, int Index, const QRect &ARect, bool Selected)>;

// Hands the painting of every item of a list to its draw-item event; every
// item is ItemHeight pixels high.
class TDrawItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TDrawItemDelegate(QListView *List, int ItemHeight, TDrawItemEvent OnDrawItem);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QListView *m_list;
    int m_itemHeight;
    TDrawItemEvent m_onDrawItem;
};
