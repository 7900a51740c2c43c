/*
 * Keeps a caption and an alignment and maps the three bevel kinds onto frame styles. paintEvent
 * draws the caption over the frame. Each setter that changes the text or its placement calls
 * update, so the next paint shows the change.
 */
#include "app/TPanel.h"

#include <QPainter>
#include <QPalette>

TPanel::TPanel(QWidget *parent)
    : QFrame(parent)
{
    SetBevel(bvNone);
}

void TPanel::SetCaption(const QString &Caption)
{
    // An unchanged caption skips the repaint.
    if (m_caption == Caption)
        return;
    m_caption = Caption;
    update();
}

void TPanel::SetAlignment(Qt::Alignment Alignment)
{
    m_alignment = Alignment;
    update();
}

void TPanel::SetBevel(Bevel BevelOuter)
{
    switch (BevelOuter) {
    case bvNone: setFrameStyle(QFrame::NoFrame); break;
    case bvRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case bvLowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    }
    // The line width is 1 for every bevel, so switching bevels never changes the frame's
    // thickness.
    setLineWidth(1);
}

void TPanel::SetColor(const QColor &Color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Color);
    setPalette(palette);
    // Without autofill, the new Window colour would not be painted behind the panel's contents.
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    // Two pixels of room inside the bevel, as a text never touches the frame.
    const QRect area = contentsRect().adjusted(2, 0, -2, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    // Vertical centring is always added to the chosen horizontal alignment, and the text is kept
    // to one line.
    painter.drawText(area, int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine, m_caption);
}
