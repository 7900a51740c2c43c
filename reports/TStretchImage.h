#pragma once

#include <QPixmap>
#include <QWidget>

class QImage;

// An image control that shows a picture stretched proportionally into its
// bounds, from the top left corner or centred. The picture belongs to the
// caller, who calls Changed() after drawing on it. The scaled copy is kept
// until the picture or the size changes, so that repaints cost no scaling.
class TStretchImage : public QWidget
{
    Q_OBJECT

public:
    explicit TStretchImage(QWidget *parent = nullptr);

    void SetPicture(const QImage *Picture);
    const QImage *Picture() const { return m_picture; }
    void Changed();
    // Centred in the bounds instead of at the top left corner.
    void SetCenter(bool Center);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const QImage *m_picture = nullptr;
    QPixmap m_scaled;
    bool m_center = false;
};
