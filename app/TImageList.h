#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

class QPainter;

// A numbered list of images of one size, as the tool bars and grids use
// them. The images come from the program's resources: Folder + "/NN.png"
// for NN = 00, 01, ...
class TImageList
{
public:
    TImageList(const QString &Folder, int Count);

    int Count() const { return int(m_images.size()); }
    // An index outside the list raises ListIndexError.
    const QPixmap &Pixmap(int Index) const;
    QIcon Icon(int Index) const { return QIcon(Pixmap(Index)); }
    // Draws image Index with its top left corner at X, Y.
    void Draw(QPainter &Painter, int X, int Y, int Index) const;

private:
    QList<QPixmap> m_images;
};
