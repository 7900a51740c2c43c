#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextItem>

// A page-sized paint device that keeps what is drawn on it: the texts with
// the top of their cell, the lines, the filled rectangles and how many
// images. Texts and
// lines are what a page layout is made of, so a test can read a laid-out
// page without depending on how glyphs are rasterised.
class RecordingCanvas : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF baseline; // the left end of the baseline
        QFont font;
        int top() const; // the top of the text's cell
        int width() const;
    };

    RecordingCanvas(int Width, int Height) : m_engine(this), m_width(Width), m_height(Height) {}

    QList<Text> texts;
    QList<QLineF> lines;
    QList<QRectF> fills;
    int pixmaps = 0; // images drawn

    void clear()
    {
        texts.clear();
        lines.clear();
        fills.clear();
        pixmaps = 0;
    }
    QStringList textStrings() const
    {
        QStringList result;
        for (const Text &t : texts)
            result << t.text;
        return result;
    }
    // Horizontal lines, as (y, x1, x2).
    QList<QLineF> horizontalLines() const
    {
        QList<QLineF> result;
        for (const QLineF &l : lines)
            if (l.y1() == l.y2() && l.x1() != l.x2())
                result << l;
        return result;
    }
    QList<QLineF> verticalLines() const
    {
        QList<QLineF> result;
        for (const QLineF &l : lines)
            if (l.x1() == l.x2() && l.y1() != l.y2())
                result << l;
        return result;
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_width;
        case PdmHeight: return m_height;
        case PdmWidthMM: return m_width / 10;
        case PdmHeightMM: return m_height / 10;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 254;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(RecordingCanvas *Canvas) : QPaintEngine(QPaintEngine::AllFeatures), m_canvas(Canvas) {}

        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyFont)
                m_font = state.font();
        }
        using QPaintEngine::drawLines;
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_canvas->lines.append(lines[i]);
        }
        using QPaintEngine::drawRects;
        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_canvas->fills.append(rects[i]);
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            m_canvas->texts.append({item.text(), p, m_font});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++m_canvas->pixmaps; }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}

    private:
        RecordingCanvas *m_canvas;
        QFont m_font;
    };

    mutable Engine m_engine;
    int m_width;
    int m_height;
};

inline int RecordingCanvas::Text::top() const
{
    return qRound(baseline.y()) - QFontMetrics(font).ascent();
}

inline int RecordingCanvas::Text::width() const
{
    return QFontMetrics(font).horizontalAdvance(text);
}
