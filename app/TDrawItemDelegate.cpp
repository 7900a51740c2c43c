/*
 * Paints each list item by setting up the painter with the list's font and colours and handing it
 * to the draw-item event. It reports one fixed height for every item, so the view lays the items
 * out in equal rows.
 */
#include "app/TDrawItemDelegate.h"

#include "app/TApplication.h"

#include <QListView>
#include <QPainter>

#include <utility>

TDrawItemDelegate::TDrawItemDelegate(QListView *List, int ItemHeight, TDrawItemEvent OnDrawItem)
    : QStyledItemDelegate(List)
    , m_list(List)
    , m_itemHeight(ItemHeight)
    , m_onDrawItem(std::move(OnDrawItem))
{
}

void TDrawItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    if (!m_onDrawItem)
        return;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette &palette = m_list->palette();

    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(m_list->font());
    // The brush is only set up here and nothing is filled with it. The event must paint the item's
    // background itself.
    painter->setBrush(selected ? palette.highlight() : palette.base());
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Painting must not unwind through the view; a failure shows its box.
    Guarded([&] { m_onDrawItem(painter, index.row(), option.rect, selected); });
    painter->restore();
}

QSize TDrawItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The width follows the option's rect and the index is ignored, so every row is m_itemHeight
    // high whatever its content.
    return QSize(option.rect.width(), m_itemHeight);
}
