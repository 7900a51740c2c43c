/*
 * Loads a fixed number of numbered images once, at construction, and hands them out by index with
 * a bounds check.
 */
#include "app/TImageList.h"

#include "data/Errors.h"

#include <QPainter>

TImageList::TImageList(const QString &Folder, int Count)
{
    for (int i = 0; i < Count; ++i)
        m_images << QPixmap(Folder + QStringLiteral("/%1.png").arg(i, 2, 10, QLatin1Char('0')));
}

const QPixmap &TImageList::Pixmap(int Index) const
{
    if (Index < 0 || Index >= m_images.size())
        throw ListIndexError::outOfBounds(Index);
    return m_images.at(Index);
}

void TImageList::Draw(QPainter &Painter, int X, int Y, int Index) const
{
    Painter.drawPixmap(X, Y, Pixmap(Index));
}
