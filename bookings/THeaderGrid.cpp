#include "bookings/THeaderGrid.h"

#include "bookings/BookingList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The title row: sections drawn by the grid's owner, presses and releases
// reported to it, borders dragged as the header view drags them.
class TTitleHeader : public QHeaderView
{
public:
    explicit TTitleHeader(THeaderGrid *grid)
        : QHeaderView(Qt::Horizontal, grid)
        , m_grid(grid)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionsMovable(false);
        setStretchLastSection(false);
        setMinimumSectionSize(0);
        setSectionResizeMode(QHeaderView::Interactive);
        setFocusPolicy(Qt::NoFocus);
    }

    // As high as a row of the grid below, so that the sort mark, 7 pixels
    // below the top, fits.
    QSize sizeHint() const override
    {
        QSize hint = QHeaderView::sizeHint();
        hint.setHeight(qMax(hint.height(), MinimumHeight));
        return hint;
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        painter->save();
        painter->setClipRect(rect);
        painter->setPen(palette().color(QPalette::ButtonText));
        m_grid->DrawCell(*painter, logicalIndex, rect);
        // The title, as a grid writes it: left, in the pen colour left by the
        // owner, clipped by the cell.
        const QRect text = rect.adjusted(TitleIndent, 0, -2, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          m_grid->Title(logicalIndex));
        painter->restore();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        emit m_grid->mouseDown(event->button(), m_grid->mapFromGlobal(event->globalPosition().toPoint()));
        QHeaderView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QHeaderView::mouseReleaseEvent(event);
        emit m_grid->mouseUp(event->button(), m_grid->mapFromGlobal(event->globalPosition().toPoint()));
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // A double click is a press like any other; the header's own
        // resizing of a column to its title does not happen.
        mousePressEvent(event);
    }

private:
    static constexpr int MinimumHeight = 20;
    THeaderGrid *m_grid;
};

} // namespace

THeaderGrid::THeaderGrid(int Columns, QWidget *parent)
    : QTableWidget(0, Columns, parent)
{
    setHorizontalHeader(new TTitleHeader(this));
    verticalHeader()->hide();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QString THeaderGrid::Title(int Col) const
{
    const QTableWidgetItem *item = horizontalHeaderItem(Col);
    return item ? item->text() : QString();
}

int THeaderGrid::ColumnAt(int X) const
{
    return horizontalHeader()->logicalIndexAt(X - horizontalHeader()->x());
}

void THeaderGrid::SetScrollOffset(int Offset)
{
    m_offset = qMax(Offset, 0);
    horizontalHeader()->setOffset(m_offset);
}

void THeaderGrid::Repaint()
{
    horizontalHeader()->viewport()->update();
}

void THeaderGrid::SetDrawCell(DrawCellHandler DrawCell)
{
    m_drawCell = std::move(DrawCell);
}

void THeaderGrid::DrawCell(QPainter &Canvas, int ACol, const QRect &Rect) const
{
    if (m_drawCell)
        m_drawCell(Canvas, ACol, Rect);
}

void THeaderGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    emit resized();
}

// The titles follow the grid below, not this table's own (hidden) scroll
// bar, whose range lacks the width of the grid's vertical scroll bar.
void THeaderGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    horizontalHeader()->setOffset(m_offset);
}

void THeaderGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    horizontalHeader()->setOffset(m_offset);
}
