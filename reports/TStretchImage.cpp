/*
 * Paints a caller-owned QImage scaled to fit the widget with its aspect ratio kept, anchored at
 * the top left or centred. The scaled pixmap is cached and dropped on a new picture, Changed() or
 * a resize, so the next paint rescales it once.
 */
#include "reports/TStretchImage.h"

#include <QImage>
#include <QPainter>

TStretchImage::TStretchImage(QWidget *parent)
    : QWidget(parent)
{
}

void TStretchImage::SetPicture(const QImage *Picture)
{
    m_picture = Picture;
    Changed();
}

void TStretchImage::Changed()
{
    // An empty cache makes the next paint rescale the picture.
    m_scaled = QPixmap();
    update();
}

void TStretchImage::SetCenter(bool Center)
{
    m_center = Center;
    update();
}

void TStretchImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No update() is needed here, because a resize already schedules a repaint.
    m_scaled = QPixmap();
}

void TStretchImage::paintEvent(QPaintEvent *)
{
    if (!m_picture || m_picture->isNull() || width() <= 0 || height() <= 0)
        return;
    if (m_scaled.isNull()) {
        // Smooth scaling averages the 0.1 mm lines of a page instead of
        // dropping most of them.
        const qreal ratio = devicePixelRatioF();
        // Scaling is done in device pixels. A 200 × 100 widget at ratio 2 gets an image fitted
        // into 400 × 200, which setDevicePixelRatio then draws as 200 × 100 logical pixels.
        m_scaled = QPixmap::fromImage(m_picture->scaled(size() * ratio, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(ratio);
    }
    // The letterboxed size: the scaled picture may be narrower or shorter than the widget.
    QRect target(QPoint(0, 0), m_scaled.deviceIndependentSize().toSize());
    if (m_center)
        target.moveCenter(rect().center());
    QPainter painter(this);
    painter.drawPixmap(target.topLeft(), m_scaled);
}
