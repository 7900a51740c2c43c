#pragma once

#include <QFrame>
#include <QString>

// A panel: a frame that draws its caption itself, aligned as set, inside its
// bevel. Children may be placed on it like on any frame. Its font is the
// panel font of ApplyFormFont (a panel is a QFrame).
class TPanel : public QFrame
{
    Q_OBJECT

public:
    enum Bevel { bvNone, bvRaised, bvLowered };

    explicit TPanel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &Caption);

    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment Alignment);

    void SetBevel(Bevel BevelOuter);
    // Fills the panel with Color (the panel's "Color" property).
    void SetColor(const QColor &Color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};
