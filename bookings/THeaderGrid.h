#pragma once

#include <QTableWidget>

#include <functional>

// The header grid above the booking grid: one title row, shown by the
// table's own header, whose titles are the horizontal header items (the
// field names). It is flat, has no scroll bars and no cells; the user drags
// the column borders. The owner draws each title's background (with the
// sort mark) and is told of every press and release; the grid then writes
// the title in the pen colour the owner left.
class THeaderGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit THeaderGrid(int Columns, QWidget *parent = nullptr);

    QString Title(int Col) const;
    // The column under x (in the grid's coordinates), -1 outside every column.
    int ColumnAt(int X) const;
    // Shows the titles from this pixel offset on, in step with the grid below.
    void SetScrollOffset(int Offset);
    int ScrollOffset() const { return m_offset; }
    // Redraws every title.
    void Repaint();

    using DrawCellHandler = std::function<void(QPainter &Canvas, int ACol, const QRect &Rect)>;
    void SetDrawCell(DrawCellHandler DrawCell);
    void DrawCell(QPainter &Canvas, int ACol, const QRect &Rect) const;

signals:
    void mouseDown(Qt::MouseButton Button, const QPoint &Pos);
    void mouseUp(Qt::MouseButton Button, const QPoint &Pos);
    // The grid's size changed.
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    DrawCellHandler m_drawCell;
    int m_offset = 0;
};
