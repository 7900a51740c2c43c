#include "app/Tfrm_Main.h"

#include "app/Utils.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/EuerReport.h"
#include "reports/Tf_time.h"
#include "tests/support/MainWindowFixture.h"

#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <QTextItem>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A paint device that keeps what is painted on it: the filled rectangles
// with their colours and the texts with their colours and positions.
class RecordingEngine : public QPaintEngine
{
public:
    struct Fill
    {
        QRectF rect;
        QColor color;
    };
    struct Text
    {
        QString text;
        QColor color;
        QPointF baseline; // the left end of the text's baseline
        QFont font;
    };
    QList<Fill> fills;
    QList<Text> texts;

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyFont)
            m_font = state.font();
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            fills.append({QRectF(rects[i]), m_brush.color()});
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            fills.append({rects[i], m_brush.color()});
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        texts.append({item.text(), m_pen.color(), p, m_font});
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}

private:
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &m_engine; }
    RecordingEngine &engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 2000;
        case PdmWidthMM:
        case PdmHeightMM: return 529;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable RecordingEngine m_engine;
};

// The bookings of report_2010.qto, moved by whole years so that 2010 is the
// current year (the report of an empty SelectedYear).
QStringList ThisYearsFixtureRows()
{
    const QStringList fields{"Beleg",   "Datum",    "Kategorie", "Buchungstext", "Aus", "Netto",
                             "MWSt",    "MWStProz", "Bestand",   "ID",           "EUER", "AfA",
                             "Splittbuchung", "Datalink", "Bildliste", "Empfaenger"};
    TcsvList fixture(QChar(1), QChar(8));
    EXPECT_TRUE(fixture.LoadFromFile(FixturePath(QStringLiteral("report_2010.qto")), fields.join(QChar(1))));
    const int year = QDate::currentDate().year();
    QStringList rows;
    for (QString row : fixture.Data) {
        for (int old : {2011, 2010, 2009})
            row.replace(QStringLiteral(".%1").arg(old), QStringLiteral(".%1").arg(year + old - 2010));
        rows.append(row);
    }
    return rows;
}

} // namespace

class ReportPage : public MainWindowFixture
{
protected:
    // Starts the program on a bookings file with these rows and shows it.
    void startWith(const QStringList &rows, bool show = true)
    {
        writeDataFile(documents() + QStringLiteral("/Quittoria.qto"), rows);
        startProgram();
        if (show) {
            window()->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        }
    }

    QString cell(int row, int col) const
    {
        const QTableWidgetItem *item = window()->sgReport->item(row, col);
        return item ? item->text() : QString();
    }

    // One booking of this year on line 04 "Bezogene Fremdleistungen".
    static QString booking(const char *netto)
    {
        return row({{"Datum", QStringLiteral("15.03.%1").arg(QDate::currentDate().year())},
                    {"Aus", QString::fromLatin1(netto)},
                    {"Netto", QString::fromLatin1(netto)},
                    {"EUER", QStringLiteral("Bezogene Fremdleistungen")}});
    }

    // The recording of one body cell painted through the grid's delegate.
    RecordingEngine &paintCell(RecordingDevice &device, int row, int col, bool selected)
    {
        QTableWidget *grid = window()->sgReport;
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.rect = QRect(100, 40, grid->columnWidth(col) - 1, 17);
        option.state = QStyle::State_Enabled;
        if (selected)
            option.state |= QStyle::State_Selected;
        QPainter painter(&device);
        grid->itemDelegate()->paint(&painter, option, grid->model()->index(row, col));
        return device.engine();
    }
};

// The page change recomputes the report once the window shows; showing the
// page that is already shown does not, switching away and back does.
TEST_F(ReportPage, PageChangeRecomputesWhileVisible)
{
    startWith({booking("10,00")}, false);
    Tfrm_Main *w = window();
    const QString caption = QStringLiteral("Report EÜR-Betriebsausgaben ( %1 )")
                                .arg(QDate::currentDate().year());

    // Not yet visible: the page shows, the report stays as designed.
    w->bnReport->click();
    EXPECT_EQ(w->ActivePageCaption(), "Report");
    EXPECT_EQ(w->lbReport->text(), "Report");
    EXPECT_EQ(w->sgReport->rowCount(), 1);

    w->bnBuchung->click();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->bnReport->click();
    EXPECT_EQ(w->lbReport->text(), caption);
    EXPECT_EQ(w->sgReport->rowCount(), 37);
    EXPECT_EQ(cell(4, 2), "10,00");
    EXPECT_EQ(cell(36, 2), "10,00");

    DataList->Data.append(booking("5,00"));
    w->bnReport->click();
    EXPECT_EQ(cell(4, 2), "10,00") << "the page already shown is not recomputed";

    w->bnKat->click();
    w->bnReport->click();
    EXPECT_EQ(cell(4, 2), "15,00");
    EXPECT_EQ(cell(36, 4), "15,00");
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A booking date that is no date: the error box, and what the computation
// wrote before it shows (the caption, the titles, the form lines).
TEST_F(ReportPage, DateThatIsNoDateShowsTheError)
{
    startWith({booking("10,00")});
    Tfrm_Main *w = window();
    DataList->Data.append(row({{"Datum", "31.02.2010"}, {"Aus", "1,00"}, {"Netto", "1,00"}}));
    w->bnReport->click();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains("31.02.2010"));
    EXPECT_EQ(w->lbReport->text(), QStringLiteral("Report EÜR-Betriebsausgaben ( %1 )")
                                        .arg(QDate::currentDate().year()));
    EXPECT_EQ(w->sgReport->rowCount(), 37);
    EXPECT_EQ(cell(0, 4), "Summe Brutto");
    EXPECT_EQ(cell(1, 0), "21,190");
    EXPECT_EQ(cell(36, 0), "57,199");
    EXPECT_EQ(cell(4, 2), "");
    EXPECT_EQ(w->ActivePageCaption(), "Report");
}

// The grid's design, and column 1 taking what the other columns leave.
TEST_F(ReportPage, GridShapeAndResize)
{
    startWith({});
    Tfrm_Main *w = window();
    w->bnReport->click();
    QTableWidget *grid = w->sgReport;

    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->rowCount(), 37);
    const int widths[] = {64, 0, 111, 117, 116};
    for (int c : {0, 2, 3, 4})
        EXPECT_EQ(grid->columnWidth(c), widths[c]) << c;
    EXPECT_EQ(grid->rowHeight(1), 18);
    EXPECT_EQ(grid->horizontalHeader()->height(), 18);
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    // Row 0 holds the titles; the header draws them above the scrolling rows.
    EXPECT_TRUE(grid->isRowHidden(0));
    const char *const titles[] = {"Zeile", "EÜR-Bezugsfeld", "Summe Netto", "AfA", "Summe Brutto"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(cell(0, c), QString::fromUtf8(titles[c]));
    EXPECT_TRUE(grid->showGrid());
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->property("HelpContext").toInt(), 1);
    EXPECT_EQ(grid->font().pointSize(), 9);
    EXPECT_EQ(grid->horizontalHeader()->font().pointSize(), 9);

    for (const QSize size : {QSize(1000, 700), QSize(650, 471), QSize(1400, 300)}) {
        SCOPED_TRACE(size.width());
        w->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->columnWidth(1), grid->viewport()->width() - 64 - 111 - 117 - 116);
        EXPECT_GT(grid->columnWidth(1), 0);
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    }
}

// Column 0, the form's line numbers, stays where it is while the grid
// scrolls sideways: the cell a user sees at the grid's left edge is the
// row's column 0 however far the grid has scrolled, up and down alike,
// and a click there selects the row.
TEST_F(ReportPage, ColumnZeroStaysWhenScrollingSideways)
{
    startWith({booking("10,00")});
    Tfrm_Main *w = window();
    w->bnReport->click();
    QTableWidget *grid = w->sgReport;
    grid->setFixedSize(300, 200); // narrower than the fixed columns
    QCoreApplication::processEvents();
    QScrollBar *sideways = grid->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);

    // The column and the row of the cell shown at a point of the grid.
    const auto shownAt = [grid](const QPoint &At) {
        QWidget *widget = grid->childAt(At);
        auto *view = widget ? qobject_cast<QTableView *>(widget->parentWidget()) : nullptr;
        if (!view || widget != view->viewport())
            return QModelIndex();
        return view->indexAt(view->viewport()->mapFrom(grid, At));
    };
    const int left = grid->frameWidth() + 10;
    const int top = grid->frameWidth() + grid->horizontalHeader()->height();
    for (const int scroll : {0, sideways->maximum() / 2, sideways->maximum()}) {
        SCOPED_TRACE(scroll);
        sideways->setValue(scroll);
        grid->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        QModelIndex shown = shownAt(QPoint(left, top + 18 * 3 + 5));
        EXPECT_EQ(shown.column(), 0);
        EXPECT_EQ(shown.row(), 4) << "row 0 is hidden: the fourth row shown is row 4";
        EXPECT_EQ(shown.data().toString(), "24,110");

        grid->verticalScrollBar()->setValue(10);
        QCoreApplication::processEvents();
        shown = shownAt(QPoint(left, top + 5));
        EXPECT_EQ(shown.column(), 0);
        EXPECT_EQ(shown.row(), grid->rowAt(5));
    }
    // The columns right of it are there to scroll to.
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownAt(QPoint(grid->viewport()->width() - 5, top + 5)).column(), 4);

    grid->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    QTest::mouseClick(grid->childAt(QPoint(left, top + 5)), Qt::LeftButton, {},
                      grid->childAt(QPoint(left, top + 5))->mapFrom(grid, QPoint(left, top + 5)));
    EXPECT_EQ(grid->currentRow(), 1);
}

// What the delegate draws for each kind of cell: amounts as "-", in red
// with " €", or nothing; the other cells left-aligned at left + 2,
// top + 2; the selection in light grey, but never on the fixed column.
TEST_F(ReportPage, CellDrawing)
{
    startWith({});
    Tfrm_Main *w = window();
    w->bnReport->click();
    QTableWidget *grid = w->sgReport;
    const QColor black = grid->palette().color(QPalette::Text);
    const QColor red(255, 0, 0);
    const QColor white(255, 255, 255);
    const QColor grey(207, 207, 207);
    const QColor base = grid->palette().color(QPalette::Base);

    struct Case
    {
        int row, col;
        const char *cell;
        bool selected;
        QColor background;
        const char *drawn; // nullptr: no text
        QColor color;
        bool right;        // right-aligned 5 pixels in; else at left + 2
    };
    const Case cases[] = {
        {4, 2, "0,00", false, white, "-", black, true},
        {4, 3, " 0,00 ", true, grey, "-", black, true},
        {4, 4, "12,50", false, white, "12,50 €", red, true},
        {36, 2, "1234,50", true, grey, "1234,50 €", red, true},
        {6, 3, "", false, white, nullptr, black, true},
        {6, 3, "", true, grey, nullptr, black, true},
        {4, 1, "Bezogene Fremdleistungen", false, base, "Bezogene Fremdleistungen", black, false},
        {4, 1, "Bezogene Fremdleistungen", true, grey, "Bezogene Fremdleistungen", black, false},
        {4, 0, "24,110", false, base, "24,110", black, false},
        {4, 0, "24,110", true, base, "24,110", black, false}, // fixed: never selected
        {35, 0, "", false, base, nullptr, black, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("row %1, column %2, \"%3\"%4")
                         .arg(c.row).arg(c.col).arg(QString::fromUtf8(c.cell))
                         .arg(c.selected ? " selected" : "").toStdString());
        grid->item(c.row, c.col) ? grid->item(c.row, c.col)->setText(QString::fromUtf8(c.cell))
                                 : grid->setItem(c.row, c.col, new QTableWidgetItem(QString::fromUtf8(c.cell)));
        RecordingDevice device;
        const RecordingEngine &painted = paintCell(device, c.row, c.col, c.selected);
        const QRect rect(100, 40, grid->columnWidth(c.col) - 1, 17);

        ASSERT_EQ(painted.fills.size(), 1);
        EXPECT_EQ(painted.fills[0].rect, QRectF(rect));
        EXPECT_EQ(painted.fills[0].color, c.background);
        if (!c.drawn) {
            EXPECT_TRUE(painted.texts.isEmpty());
            continue;
        }
        QString text;
        for (const RecordingEngine::Text &t : painted.texts)
            text += t.text;
        EXPECT_EQ(text, QString::fromUtf8(c.drawn));
        ASSERT_FALSE(painted.texts.isEmpty());
        const RecordingEngine::Text &first = painted.texts.first();
        EXPECT_EQ(first.color, c.color);
        const QFont font = c.col == 0 ? grid->horizontalHeader()->font() : grid->font();
        EXPECT_EQ(first.font.pointSize(), font.pointSize());
        const QFontMetricsF metrics(first.font, &device);
        EXPECT_NEAR(first.baseline.y(), rect.top() + 2 + metrics.ascent(), 1.0);
        if (c.right)
            EXPECT_NEAR(first.baseline.x() + metrics.horizontalAdvance(text), rect.right() + 1 - 5, 1.0);
        else
            EXPECT_NEAR(first.baseline.x(), rect.left() + 2, 0.01);
    }

    // The title row: button face, the title at left + 2, top + 2.
    RecordingDevice device;
    {
        QPainter painter(&device);
        w->sgReportDrawCell(&painter, 2, 0, QRect(10, 0, 110, 17), false);
    }
    const RecordingEngine &painted = device.engine();
    ASSERT_EQ(painted.fills.size(), 1);
    EXPECT_EQ(painted.fills[0].color, grid->palette().color(QPalette::Button));
    ASSERT_FALSE(painted.texts.isEmpty());
    EXPECT_EQ(painted.texts.first().text, "Summe Netto");
    EXPECT_NEAR(painted.texts.first().baseline.x(), 12, 0.01);
}

// The grid shows the cells of the computation, over a file with bookings on
// many lines, split bookings and depreciation among them.
TEST_F(ReportPage, ShowsTheComputedReport)
{
    startWith(ThisYearsFixtureRows());
    Tfrm_Main *w = window();
    w->bnReport->click();
    ASSERT_TRUE(dialogs.errors().isEmpty());

    TEuerReport expected;
    ComputeEuerReport(expected, *DataList, QString());
    EXPECT_EQ(w->lbReport->text(), expected.Caption);
    ASSERT_EQ(w->sgReport->rowCount(), expected.RowCount());
    for (int r = 0; r < expected.RowCount(); ++r)
        for (int c = 0; c < TEuerReport::ColCount; ++c)
            EXPECT_EQ(cell(r, c), expected.Cell(c, r)) << "row " << r << ", column " << c;

    // A few cells worked out by hand (tests/fixtures/report_2010.notes).
    struct Spot
    {
        int row, col;
        const char *text;
    };
    const Spot spots[] = {
        {8, 2, "4100,00"}, {8, 3, "991,67"}, {7, 3, ""},        {12, 3, "150,10"},
        {17, 1, "Aufwendungen für Telekommunikation"},         {27, 4, "71,40"},
        {35, 1, ""},       {36, 1, "Summe über alles:"},        {36, 2, "35337,52"},
        {36, 4, "36276,35"},
    };
    for (const Spot &s : spots)
        EXPECT_EQ(cell(s.row, s.col), QString::fromUtf8(s.text)) << "row " << s.row << ", column " << s.col;
}

// The period dialog, confirmed while the page is shown, recomputes the
// report for the chosen year: the hand-worked grid of the fixture file.
TEST_F(ReportPage, PeriodDialogRecomputesTheShownReport)
{
    TestEnvironment::writeFile(documents() + QStringLiteral("/Quittoria.qto"),
                               TestEnvironment::readFile(FixturePath(QStringLiteral("report_2010.qto"))));
    startProgram();
    Tfrm_Main *w = window();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->bnReport->click();
    ASSERT_EQ(cell(8, 2), "0,00"); // the current year has none of the bookings

    const auto chooseYear = [](int year, int result) {
        return [year, result](QDialog *dialog) {
            auto *period = qobject_cast<Tf_time *>(dialog);
            EXPECT_TRUE(period);
            if (period)
                period->dtYear2->setValue(year);
            return result;
        };
    };
    dialogs.modalAnswers = {chooseYear(2011, mrCancel), chooseYear(2010, mrOK)};
    w->bnCalcTime1->click();
    EXPECT_EQ(cell(8, 2), "0,00") << "Cancel changes nothing";
    w->bnCalcTime1->click();
    ASSERT_TRUE(dialogs.modalAnswers.isEmpty());
    ASSERT_TRUE(dialogs.errors().isEmpty());

    EXPECT_EQ(w->lbReport->text(), "Report EÜR-Betriebsausgaben ( 2010 )");
    QFile file(FixturePath(QStringLiteral("report_2010.expected")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(w->sgReport->rowCount(), lines.size());
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cells = lines[r].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 5) << "expected row " << r;
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(cell(r, c), cells[c]) << "row " << r << ", column " << c;
    }
}
