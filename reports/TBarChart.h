#pragma once

#include "app/TPanel.h"
#include "reports/Auswertung.h"

#include <QList>

// A bar chart: one horizontal bar per entry with its label at the left and
// its whole-number value after it, drawn in 3-D with a depth of Depth()
// pixels, under the chart's caption (the panel's Caption). The value axis
// runs from the smallest value (or 0) to the largest (or 0), so negative
// bars grow to the left of the zero line.
//
// A panel, so ApplyFormFont gives it the panel font.
class TBarChart : public TPanel
{
    Q_OBJECT

public:
    explicit TBarChart(QWidget *parent = nullptr);

    int Depth() const { return m_depth; }
    void SetDepth(int Depth);

    // Drawing is suspended from BeginUpdate to the matching EndUpdate, which
    // draws the chart again.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return m_updating > 0; }

    void Clear();
    void AddBar(const QString &Label, qint64 Value, const QColor &Color);
    const QList<TChartBar> &Bars() const { return m_bars; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw(QPainter &Painter) const;

    QList<TChartBar> m_bars;
    int m_depth = 5;
    int m_updating = 0;
};
