/*
 * Draws a horizontal bar chart on a panel from a list of label, value and colour entries. Clear
 * and AddBar change the list and repaint unless a BeginUpdate/EndUpdate bracket is open, in which
 * case a single repaint follows the outermost EndUpdate. paintEvent draws the panel frame first,
 * then draw lays out the caption, the label column, the value texts and the bars from the current
 * widget size.
 */
#include "reports/TBarChart.h"

#include "app/TApplication.h"
#include "app/Utils.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr int Margin = 8;
constexpr int MaxRowHeight = 36;
const QColor EdgeColor(96, 96, 96);
const QColor AxisColor(128, 128, 128);

} // namespace

TBarChart::TBarChart(QWidget *parent)
    : TPanel(parent)
{
    SetColor(QColor(255, 255, 255));
}

void TBarChart::SetDepth(int Depth)
{
    // A negative depth is taken as 0, which draws flat bars.
    m_depth = qMax(0, Depth);
    update();
}

void TBarChart::BeginUpdate()
{
    ++m_updating;
}

void TBarChart::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the counter never drops below
    // zero. Only the outermost EndUpdate repaints.
    if (m_updating > 0 && --m_updating == 0)
        update();
}

void TBarChart::Clear()
{
    m_bars.clear();
    if (!Updating())
        update();
}

void TBarChart::AddBar(const QString &Label, qint64 Value, const QColor &Color)
{
    m_bars.append({Label, Value, Color});
    if (!Updating())
        update();
}

void TBarChart::paintEvent(QPaintEvent *event)
{
    // The frame and the background; the caption is drawn here, at the top.
    QFrame::paintEvent(event);
    // While updates are suspended, only the frame and background are painted.
    if (Updating())
        return;
    QPainter painter(this);
    Guarded([&] { draw(painter); });
}

void TBarChart::draw(QPainter &Painter) const
{
    QRect area = contentsRect().adjusted(Margin, Margin, -Margin, -Margin);
    if (area.width() <= 0 || area.height() <= 0)
        return;

    Painter.setPen(palette().color(QPalette::WindowText));
    if (!Caption().isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        Painter.setFont(bold);
        const QFontMetrics metrics(bold);
        Painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         metrics.elidedText(Caption(), Qt::ElideRight, area.width()));
        // The bars are laid out below the caption line.
        area.setTop(area.top() + metrics.height() + Margin);
        Painter.setFont(font());
    }
    // The top faces need m_depth pixels above the first row.
    if (m_bars.isEmpty() || area.height() <= m_depth)
        return;

    const QFontMetrics metrics(font());
    QStringList values;
    int labelWidth = 0;
    int valueWidth = 0;
    qint64 low = 0;
    qint64 high = 0;
    for (const TChartBar &bar : m_bars) {
        // The texts are made once, both to measure the widest value and to be drawn later by
        // index.
        values.append(FloatToStrGeneral(static_cast<long double>(bar.Value)));
        labelWidth = qMax(labelWidth, metrics.horizontalAdvance(bar.Label));
        valueWidth = qMax(valueWidth, metrics.horizontalAdvance(values.last()));
        // low and high start at 0, so the axis always contains zero. Values 5 and 20 give an axis
        // from 0 to 20.
        low = qMin(low, bar.Value);
        high = qMax(high, bar.Value);
    }
    // Long labels take at most two fifths of the width and end in "...".
    labelWidth = qMin(labelWidth + 2 * Margin, area.width() * 2 / 5);
    // A negative value is written before its bar, a positive one after it.
    const int plotLeft = area.left() + labelWidth + (low < 0 ? valueWidth + 4 : 0);
    // On the right, room is kept for a positive value's text and the bar's slanted side face.
    const int plotWidth = area.right() - plotLeft - valueWidth - m_depth - Margin;
    if (plotWidth <= 0)
        return;
    const long double span = static_cast<long double>(high) - static_cast<long double>(low);
    const auto xOf = [&](qint64 Value) {
        // span is 0 only when every value is 0; then all bars collapse onto plotLeft.
        if (span <= 0)
            return plotLeft;
        // With low −10, high 30 and plotWidth 200, xOf(0) is plotLeft + 10 / 40 × 200 = plotLeft +
        // 50.
        return plotLeft
               + int((static_cast<long double>(Value) - static_cast<long double>(low)) / span * plotWidth);
    };
    const int zero = xOf(0);

    const int plotTop = area.top() + m_depth;
    // Rows share the height evenly but never exceed 36 pixels. If too many bars leave rows under 2
    // pixels, nothing is drawn.
    const int rowHeight = qMin(MaxRowHeight, (area.bottom() - plotTop) / int(m_bars.size()));
    if (rowHeight < 2)
        return;
    const int barHeight = qMax(2, rowHeight * 3 / 5);

    Painter.setPen(AxisColor);
    // The axis starts m_depth higher so that it reaches past the top faces.
    Painter.drawLine(zero, plotTop - m_depth, zero, plotTop + rowHeight * int(m_bars.size()));

    for (int i = 0; i < m_bars.size(); ++i) {
        const TChartBar &bar = m_bars.at(i);
        const int rowTop = plotTop + i * rowHeight;
        const int y = rowTop + (rowHeight - barHeight) / 2;
        const int x = xOf(bar.Value);
        // The front spans from the zero line to the value on either side. The bottom-right point
        // is inclusive, hence the −1.
        const QRect front(QPoint(qMin(zero, x), y), QPoint(qMax(zero, x), y + barHeight - 1));
        const int d = m_depth;

        Painter.setPen(EdgeColor);
        if (d > 0) {
            // The top and side faces are the front's top and right edges shifted up and right by d
            // pixels.
            const QPolygon top({front.topLeft(), front.topLeft() + QPoint(d, -d),
                                front.topRight() + QPoint(d, -d), front.topRight()});
            const QPolygon side({front.topRight(), front.topRight() + QPoint(d, -d),
                                 front.bottomRight() + QPoint(d, -d), front.bottomRight()});
            Painter.setBrush(bar.Color.lighter(125));
            Painter.drawPolygon(top);
            Painter.setBrush(bar.Color.darker(130));
            Painter.drawPolygon(side);
        }
        Painter.setBrush(bar.Color);
        Painter.drawRect(front);
        Painter.setBrush(Qt::NoBrush);

        Painter.setPen(palette().color(QPalette::WindowText));
        const QRect labelRect(area.left(), rowTop, labelWidth - Margin, rowHeight);
        Painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(bar.Label, Qt::ElideRight, labelRect.width()));
        if (bar.Value < 0) {
            const QRect valueRect(front.left() - 4 - valueWidth, rowTop, valueWidth, rowHeight);
            Painter.drawText(valueRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, values.at(i));
        } else {
            // Starting past the side face, so the text does not overlap the 3-D edge.
            const QRect valueRect(front.right() + d + 4, rowTop, valueWidth + Margin, rowHeight);
            Painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, values.at(i));
        }
    }
}
