#include "reports/PageGeometry.h"
#include "reports/PageLayout.h"
#include "reports/PrintDocuments.h"

#include "app/Utils.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Errors.h"
#include "tests/bookings/BookingTable.h"
#include "tests/reports/RecordingCanvas.h"

#include <QDate>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Stamp = QStringLiteral("Ausdruck vom 06.03.2011, 21:59");

// A booking table of Count bookings, dated one a day from First on, each
// with its number as Beleg and "Text n" as its text; sorted by date.
struct Bookings
{
    explicit Bookings(int Count, const QDate &First = QDate(2011, 1, 1))
    {
        QList<Fields> rows;
        for (int i = 1; i <= Count; ++i)
            rows.append(Fields{{"Beleg", QString::number(i)},
                               {"Datum", DateToStr(First.addDays(i - 1))},
                               {"Buchungstext", QStringLiteral("Text %1").arg(i)},
                               {"Kategorie", "Büro:Porto"},
                               {"Aus", "12,50"}});
        table = MakeTable(rows);
        FillSortIndex(index, *table, "Datum");
    }
    TBookingListDocument document(const QDate &From = QDate(2000, 1, 1), const QDate &To = QDate(2100, 1, 1)) const
    {
        return TBookingListDocument(*table, index, true, From, To);
    }
    std::unique_ptr<TcsvList> table;
    TSortIndex index;
};

// A report grid of Rows rows: row 0 the titles, then "r1", "r2", ... in
// column 0 and the given amount in column 2.
TEuerReport ReportGrid(int Rows, const QString &Amount = "12,50")
{
    TEuerReport report;
    report.Cells.resize(Rows);
    for (int r = 1; r < Rows; ++r) {
        report.Cells[r][0] = QStringLiteral("r%1").arg(r);
        report.Cells[r][2] = Amount;
    }
    return report;
}

// A page of the printable size W x H mm, on which a test lays out and reads
// what was drawn.
struct Printout
{
    explicit Printout(int W = 287, int H = 200, const QString &Paper = "DIN A4")
        : canvas(W * 10, H * 10)
    {
        layout.Geometry.PrintWidthMM = W;
        layout.Geometry.PrintHeightMM = H;
        layout.PaperFormat = Paper;
        layout.PrintStamp = Stamp;
        layout.ShowStatus = [this](const QString &Text) { status << Text; };
    }
    void count(const TPrintDocument &Document)
    {
        canvas.clear();
        QPainter painter(&canvas);
        layout.CountingPass = true;
        layout.PrintDocument(painter, Document, TPageLayout::CountPages);
    }
    void draw(const TPrintDocument &Document, int Page)
    {
        canvas.clear();
        QPainter painter(&canvas);
        layout.PrintDocument(painter, Document, Page);
    }
    QList<int> pageStarts() const { return layout.PageStarts.mid(1, layout.PageCount); }
    // The texts of the rows: everything below the column titles and above
    // the footer.
    QStringList rowTexts() const
    {
        QStringList result;
        for (const RecordingCanvas::Text &t : canvas.texts)
            if (t.top() > 200 && t.top() < canvas.height() - 100)
                result << t.text;
        return result;
    }

    TPageLayout layout;
    RecordingCanvas canvas;
    QStringList status;
};

} // namespace

TEST(PageGeometry, FromThePrinter)
{
    struct Case
    {
        const char *name;
        TPrinterMetrics printer;
        TPageGeometry expected;
        QString hint;
    };
    const Case cases[] = {
        {"PDF, A4 landscape, 1200 dpi",
         {1200, 1200, 14033, 9917, QRect(167, 167, 13699, 9583)},
         {25.4 / 1200, 25.4 / 1200, 297, 210, 4, 4, 290, 203},
         "Nicht bedruckbar: links: 4 mm, rechts: 3 mm, oben: 4 mm, unten: 3 mm."},
        {"A4 portrait, 600 dpi",
         {600, 600, 4960, 7016, QRect(100, 120, 4760, 6776)},
         {25.4 / 600, 25.4 / 600, 210, 297, 4, 5, 202, 287},
         "Nicht bedruckbar: links: 4 mm, rechts: 4 mm, oben: 5 mm, unten: 5 mm."},
        {"no resolution", {0, 0, 4960, 7016, QRect(100, 120, 4760, 6776)}, {}, 
         "Nicht bedruckbar: links: 0 mm, rechts: 0 mm, oben: 0 mm, unten: 0 mm."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TPageGeometry g = TPageGeometry::FromPrinter(c.printer);
        EXPECT_DOUBLE_EQ(g.MMPerPixelX, c.expected.MMPerPixelX);
        EXPECT_DOUBLE_EQ(g.MMPerPixelY, c.expected.MMPerPixelY);
        EXPECT_EQ(g.PaperWidthMM, c.expected.PaperWidthMM);
        EXPECT_EQ(g.PaperHeightMM, c.expected.PaperHeightMM);
        EXPECT_EQ(g.UnprintableLeftMM, c.expected.UnprintableLeftMM);
        EXPECT_EQ(g.UnprintableTopMM, c.expected.UnprintableTopMM);
        EXPECT_EQ(g.PrintWidthMM, c.expected.PrintWidthMM);
        EXPECT_EQ(g.PrintHeightMM, c.expected.PrintHeightMM);
        EXPECT_EQ(g.MarginHint(), c.hint);
        EXPECT_EQ(g.ImageSize(), QSize(c.expected.PrintWidthMM * 10, c.expected.PrintHeightMM * 10));
    }
}

TEST(PageGeometry, SheetInTheScrollBox)
{
    const TPageGeometry landscape{0, 0, 297, 210, 4, 4, 290, 203};
    const TPageGeometry a5{0, 0, 148, 210, 4, 4, 140, 202};
    const TPageGeometry letter{0, 0, 216, 279, 4, 4, 208, 271};
    struct Case
    {
        const char *name;
        TPageGeometry geometry;
        QSize client;
        bool zoomed;
        QString paper;
        QRect sheet;
        QRect image;
    };
    const Case cases[] = {
        // A wide box: the sheet takes the height and stands in the middle;
        // a left edge of 78.5 rounds to the even 78.
        {"fitted, wide box", landscape, {700, 400}, false, "DIN A4", {78, 8, 543, 384}, {85, 15, 530, 371}},
        // A narrow box: the sheet takes the width, zoomed or not.
        {"fitted, narrow box", landscape, {500, 600}, false, "DIN A4", {10, 138, 480, 339}, {16, 144, 468, 328}},
        {"zoomed, narrow box", landscape, {500, 600}, true, "DIN A4", {10, 138, 480, 339}, {16, 144, 468, 328}},
        {"zoomed", landscape, {700, 400}, true, "DIN A4", {20, 8, 1485, 1050}, {40, 28, 1450, 1015}},
        {"DIN A5, fitted", a5, {700, 400}, false, "DIN A5", {252, 8, 195, 276}, {257, 13, 184, 265}},
        {"small paper of another format", letter, {700, 400}, false, "DIN A3", {153, 8, 394, 510}, {160, 15, 380, 495}},
        {"no paper", TPageGeometry(), {700, 400}, false, "DIN A4", QRect(), QRect()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TSheetPlacement p = FitSheet(c.geometry, c.client.width(), c.client.height(), c.zoomed, c.paper);
        EXPECT_EQ(p.Sheet, c.sheet);
        EXPECT_EQ(p.Image, c.image);
    }
}

TEST(PageGeometry, PrinterPaperName)
{
    const QStringList papers{"Letter", "ISO A4 (210 x 297 mm)", "A4"};
    struct Case
    {
        QString format;
        QStringList supported;
        QString expected;
    };
    const Case cases[] = {
        {"DIN A4", papers, "ISO A4 (210 x 297 mm)"},
        {"DIN A4", {}, "A4"},
        {"DIN A4", {"Letter", "Legal"}, "A4"},
        {"DIN A3", papers, "A3"},
        {"DIN A5", papers, "A5"},
        {"Letter", papers, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrinterPaperName(c.format, c.supported), c.expected) << c.format.toStdString();
}

TEST(PageLayout, StampPitchAndRows)
{
    EXPECT_EQ(PrintStampText(QDateTime(QDate(2011, 3, 6), QTime(9, 5, 30))), "Ausdruck vom 06.03.2011, 09:05");
    EXPECT_EQ(LinePitch("DIN A4"), 38);
    EXPECT_EQ(LinePitch("DIN A5"), 33);
    EXPECT_EQ(RowsPerPage(200, "DIN A4"), 28); // (1800 - 700) div 38
    EXPECT_EQ(RowsPerPage(200, "DIN A3"), 33); // (1800 - 700) div 33
    EXPECT_EQ(RowsPerPage(203, "DIN A4"), 29);
}

// The counting pass walks the whole list once and records where each page
// starts; then page 1 is drawn.
TEST(PageLayout, CountsPagesAndTheirStarts)
{
    struct Case
    {
        int bookings;
        int height; // printable height, mm
        QList<int> starts;
    };
    const Case cases[] = {
        {0, 200, {1}},
        {1, 200, {1}},
        {28, 200, {1}},
        {29, 200, {1, 29}},
        {57, 200, {1, 29, 57}},
        {84, 200, {1, 29, 57}},
        // A page too short for any row still takes one per page.
        {3, 80, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bookings << " bookings, " << c.height << " mm");
        const Bookings bookings(c.bookings);
        Printout printout(287, c.height);
        printout.count(bookings.document());
        EXPECT_FALSE(printout.layout.CountingPass);
        EXPECT_EQ(printout.layout.PageCount, c.starts.size());
        EXPECT_EQ(printout.layout.CurrentPage, 1);
        EXPECT_EQ(printout.pageStarts(), c.starts);

        QStringList status;
        for (int page = 1; page <= c.starts.size(); ++page)
            status << QStringLiteral("Seite  1 von %1").arg(page);
        status << QStringLiteral("Seite 1 von %1").arg(c.starts.size());
        EXPECT_EQ(printout.status, status);
        // Page 1 was drawn.
        EXPECT_TRUE(printout.canvas.textStrings().contains("Seite 1"));
    }
}

TEST(PageLayout, DrawsABookingListPage)
{
    const Bookings bookings(2);
    Printout printout;
    printout.count(bookings.document());
    printout.draw(bookings.document(), 1);
    const RecordingCanvas &canvas = printout.canvas;

    // Title, the nine column titles, two rows of nine cells, the footer;
    // an empty cell draws nothing.
    ASSERT_GE(canvas.texts.size(), 1);
    EXPECT_EQ(canvas.texts.at(0).text, "Buchungsliste, " + Stamp);
    EXPECT_EQ(canvas.texts.at(0).top(), 100);
    const QStringList titles{"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfaenger",
                             "Aus", "Netto", "MWSt", "Bestand"};
    const int columnLeft[] = {100, 200, 400, 1000, 1500, 2000, 2160, 2320, 2480};
    for (int c = 0; c < titles.size(); ++c) {
        const RecordingCanvas::Text &t = canvas.texts.at(1 + c);
        EXPECT_EQ(t.text, titles.at(c));
        EXPECT_EQ(t.top(), 178);
        EXPECT_EQ(qRound(t.baseline.x()), columnLeft[c] + 3);
    }
    // The cells as stored, the category with its colon.
    EXPECT_EQ(printout.rowTexts(),
              (QStringList{"1", "01.01.2011", "Text 1", "Büro:Porto", "12,50",
                           "2", "02.01.2011", "Text 2", "Büro:Porto", "12,50"}));
    for (const RecordingCanvas::Text &t : canvas.texts) {
        if (t.text == "Text 1") {
            EXPECT_EQ(t.top(), 254);
        } else if (t.text == "Text 2") {
            EXPECT_EQ(t.top(), 254 + 57);
        } else if (t.text == "12,50") {
            // Aus is right-aligned 3 units before its column's right edge.
            EXPECT_NEAR(t.baseline.x() + t.width(), 2000 + 160 - 3, 1);
        }
    }
    EXPECT_EQ(canvas.texts.last().text, "Seite 1");
    EXPECT_EQ(canvas.texts.last().top(), 1920);

    // Under the title, under the column titles, one separator (none after
    // the last row), the bottom line; all from x 100 to (287 - 15) x 10.
    QList<double> ys;
    for (const QLineF &l : canvas.horizontalLines()) {
        ys << l.y1();
        EXPECT_EQ(l.x1(), 100);
        EXPECT_EQ(l.x2(), 2720);
    }
    EXPECT_EQ(ys, (QList<double>{140, 216, 254 + 38 + 2, 1900}));
    // The grid: every column's left edge and the right edge, down to the
    // bottom line.
    QList<double> xs;
    for (const QLineF &l : canvas.verticalLines()) {
        xs << l.x1();
        EXPECT_EQ(l.y1(), 140);
        EXPECT_EQ(l.y2(), 1900);
    }
    EXPECT_EQ(xs, (QList<double>{100, 200, 400, 1000, 1500, 2000, 2160, 2320, 2480, 2720}));
    // The page was cleared white first.
    ASSERT_FALSE(canvas.fills.isEmpty());
    EXPECT_EQ(canvas.fills.first(), QRectF(0, 0, 2870, 2000));
}

// The example page: H = 200 mm, 28 rows of 57 units from y = 254 on, the
// last ending at 1850 above the bottom line at 1900.
TEST(PageLayout, AFullPage)
{
    const Bookings bookings(28);
    Printout printout;
    printout.count(bookings.document());
    ASSERT_EQ(printout.layout.PageCount, 1);
    QList<int> tops;
    for (const RecordingCanvas::Text &t : printout.canvas.texts)
        if (t.text.startsWith("Text "))
            tops << t.top();
    ASSERT_EQ(tops.size(), 28);
    for (int k = 0; k < 28; ++k)
        EXPECT_EQ(tops.at(k), 254 + k * 57) << k;
    EXPECT_EQ(tops.last() + 38 + 19, 1850);
    // 27 separators, none after the 28th row.
    const QList<QLineF> lines = printout.canvas.horizontalLines();
    ASSERT_EQ(lines.size(), 3 + 27);
    EXPECT_EQ(lines.at(2 + 26).y1(), 254 + 26 * 57 + 38 + 2);
    EXPECT_EQ(lines.last().y1(), 1900);
}

// A row outside the print period uses one of the page's slots but no space.
TEST(PageLayout, RowsOutsideThePrintPeriod)
{
    const QDate from(2011, 2, 1);
    {
        SCOPED_TRACE("the first 28 positions before the period");
        const Bookings bookings(31, from.addDays(-28));
        Printout printout;
        printout.count(bookings.document(from, QDate(2011, 12, 31)));
        EXPECT_EQ(printout.pageStarts(), (QList<int>{1, 29}));
        printout.draw(bookings.document(from, QDate(2011, 12, 31)), 1);
        EXPECT_TRUE(printout.rowTexts().isEmpty());
        EXPECT_EQ(printout.canvas.texts.size(), 1 + 9 + 1); // title, column titles, footer
        EXPECT_EQ(printout.canvas.horizontalLines().size(), 3);
        EXPECT_EQ(printout.canvas.verticalLines().size(), 10);
        printout.draw(bookings.document(from, QDate(2011, 12, 31)), 2);
        EXPECT_EQ(printout.rowTexts().filter("Text").size(), 3);
    }
    {
        SCOPED_TRACE("both ends of the period are printed");
        const Bookings bookings(4, from.addDays(-1)); // 31.01. to 03.02.
        Printout printout;
        printout.count(bookings.document(from, from.addDays(1)));
        EXPECT_EQ(printout.rowTexts().filter("Text"), (QStringList{"Text 2", "Text 3"}));
        // Text 3 has a further position after it, outside the period: it
        // gets its separator all the same.
        EXPECT_EQ(printout.canvas.horizontalLines().size(), 3 + 2);
    }
    {
        SCOPED_TRACE("a period that ends before it starts");
        const Bookings bookings(57, from);
        Printout printout;
        printout.count(bookings.document(from, from.addDays(-1)));
        EXPECT_EQ(printout.pageStarts(), (QList<int>{1, 29, 57}));
        for (int page = 1; page <= 3; ++page) {
            printout.draw(bookings.document(from, from.addDays(-1)), page);
            EXPECT_TRUE(printout.rowTexts().isEmpty()) << page;
            EXPECT_TRUE(printout.canvas.textStrings().contains(QStringLiteral("Seite %1").arg(page)));
        }
    }
}

// A row gets its separator whenever a further position follows, on this
// page or the next.
TEST(PageLayout, SeparatorsAcrossAPageBreak)
{
    const Bookings bookings(29);
    Printout printout;
    printout.count(bookings.document());
    EXPECT_EQ(printout.canvas.horizontalLines().size(), 3 + 28);
    printout.draw(bookings.document(), 2);
    EXPECT_EQ(printout.rowTexts().filter("Text"), QStringList{"Text 29"});
    EXPECT_EQ(printout.canvas.horizontalLines().size(), 3);
    EXPECT_EQ(printout.status.last(), "Seite 2 von 2");
}

TEST(PageLayout, ACellWiderThanItsColumnEndsInDots)
{
    Bookings bookings(1);
    bookings.table->SetValue("Buchungstext", QString(200, QLatin1Char('W')), 0);
    Printout printout;
    printout.count(bookings.document());
    for (const RecordingCanvas::Text &t : printout.canvas.texts) {
        if (!t.text.startsWith("WW"))
            continue;
        EXPECT_TRUE(t.text.endsWith("..."));
        EXPECT_LE(t.width(), 600 - 6);
        return;
    }
    ADD_FAILURE() << "the booking text was not drawn";
}

TEST(PageLayout, ABookingDateThatIsNoDateEndsTheLayout)
{
    Bookings bookings(3);
    bookings.table->SetValue("Datum", "31.02.2011", 1);
    Printout printout;
    EXPECT_THROW(printout.count(bookings.document()), ConvertError);
}

// The EÜR printout prints every row of the report grid below the titles:
// 36 of a 37-row grid, 27 on a page of 28 rows.
TEST(PageLayout, EuerReport)
{
    TEuerReport grid = ReportGrid(37);
    grid.Cells[3][2] = "0,00";
    grid.Cells[35] = {};
    grid.Cells[36][1] = "Summe über alles:";
    Printout printout;
    const TEuerReportDocument document(grid, "2010");
    printout.count(document);
    EXPECT_EQ(printout.pageStarts(), (QList<int>{1, 28}));
    EXPECT_EQ(printout.canvas.texts.at(0).text, "Report EÜR-Betriebsausgaben für 2010, " + Stamp);
    const QStringList titles = printout.canvas.textStrings().mid(1, 5);
    EXPECT_EQ(titles, (QStringList{"Zeile", "EUR-Feld", "Betrag", "Betrag-AFA", "Summe"}));
    QStringList page1 = printout.rowTexts();
    EXPECT_EQ(page1.filter(QRegularExpression("^r\\d+$")).size(), 27);
    EXPECT_EQ(page1.count("-"), 1); // row 3's 0,00
    EXPECT_EQ(page1.count("12,50"), 26);
    EXPECT_EQ(printout.canvas.horizontalLines().size(), 3 + 27);

    printout.draw(document, 2);
    const QStringList page2 = printout.rowTexts();
    EXPECT_EQ(page2.first(), "r28");
    EXPECT_TRUE(page2.contains("r34"));
    EXPECT_TRUE(page2.contains("Summe über alles:"));
    // Rows 28 to 36, the spacer among them: 8 separators.
    EXPECT_EQ(printout.canvas.horizontalLines().size(), 3 + 8);

    // Without a chosen year the title names the current one.
    const TEuerReportDocument thisYear(grid, "");
    printout.draw(thisYear, 1);
    EXPECT_EQ(printout.canvas.texts.at(0).text, QStringLiteral("Report EÜR-Betriebsausgaben für %1, ")
                                                        .arg(QDate::currentDate().year())
                                                    + Stamp);
}

// The page table grows with the document: a booking list (and a report) of
// more than 500 pages keeps the start of every page and prints its last
// one.
TEST(PageLayout, MoreThan500Pages)
{
    const int pages = 502;
    const Bookings bookings((pages - 1) * 28 + 3);
    const TBookingListDocument document = bookings.document();
    Printout printout;
    printout.count(document);
    ASSERT_EQ(printout.layout.PageCount, pages);
    EXPECT_EQ(printout.layout.PageStart(501, document.PositionCount()), 500 * 28 + 1);
    EXPECT_EQ(printout.layout.PageStart(pages, document.PositionCount()), 501 * 28 + 1);
    printout.draw(document, pages);
    EXPECT_EQ(printout.rowTexts().filter("Text"),
              (QStringList{"Text 14029", "Text 14030", "Text 14031"}));
    EXPECT_EQ(printout.canvas.texts.last().text, "Seite 502");
    EXPECT_EQ(printout.status.last(), "Seite 502 von 502");
    // A page that was not counted is drawn without rows.
    printout.draw(document, pages + 1);
    EXPECT_TRUE(printout.rowTexts().isEmpty());

    // The report too, with its one slot fewer.
    const TEuerReport grid = ReportGrid(600 * 27 + 1);
    const TEuerReportDocument report(grid, "2010");
    printout.count(report);
    ASSERT_EQ(printout.layout.PageCount, 600);
    EXPECT_EQ(printout.layout.PageStart(501, report.PositionCount()), 500 * 27 + 1);
    printout.draw(report, 600);
    EXPECT_EQ(printout.rowTexts().first(), QStringLiteral("r%1").arg(599 * 27 + 1));
    EXPECT_EQ(printout.canvas.texts.last().text, "Seite 600");
}

TEST(PageLayout, Ruler)
{
    Printout printout;
    {
        QPainter painter(&printout.canvas);
        printout.layout.PrintLineal(painter);
    }
    const RecordingCanvas &canvas = printout.canvas;
    // The centimetres 0 to 28 of a 287 mm page, each at its tick.
    QStringList numbers;
    for (int cm = 0; cm <= 28; ++cm)
        numbers << QString::number(cm);
    EXPECT_EQ(canvas.textStrings(), numbers);
    EXPECT_EQ(qRound(canvas.texts.at(3).baseline.x()), 301);
    EXPECT_EQ(canvas.texts.at(3).top(), 35);
    EXPECT_EQ(canvas.horizontalLines(), (QList<QLineF>{QLineF(0, 1, 2870, 1)}));
    const QList<QLineF> ticks = canvas.verticalLines();
    ASSERT_EQ(ticks.size(), 287);
    struct Tick
    {
        int index;
        double x;
        double end;
    };
    for (const Tick &t : {Tick{0, 1, 35}, Tick{1, 11, 20}, Tick{5, 51, 30}, Tick{10, 101, 35}, Tick{286, 2861, 20}}) {
        EXPECT_EQ(ticks.at(t.index), QLineF(t.x, 1, t.x, t.end)) << t.index;
    }
}

TEST(FitTextToColumn, ShortensByWholeCharacters)
{
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    SetLayoutFont(painter, 38);
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = 94; // the narrowest column, 10 mm, less 6

    EXPECT_EQ(FitTextToColumn("", width, painter), "");
    EXPECT_EQ(FitTextToColumn("12", width, painter), "12");
    const QString exact = "1";
    EXPECT_EQ(FitTextToColumn(exact, metrics.horizontalAdvance(exact), painter), exact);

    for (const QString &text : {QString("12345678901234567890"), QString::fromUtf8("😀😀😀😀😀😀😀😀")}) {
        const QString fitted = FitTextToColumn(text, width, painter);
        ASSERT_TRUE(fitted.endsWith("...")) << fitted.toStdString();
        const QString prefix = fitted.chopped(3);
        EXPECT_TRUE(text.startsWith(prefix));
        EXPECT_FALSE(prefix.isEmpty() ? false : prefix.back().isHighSurrogate());
        EXPECT_LE(metrics.horizontalAdvance(fitted), width);
        // One more character would not fit.
        const QString longer = text.left(prefix.size() + (text.at(prefix.size()).isHighSurrogate() ? 2 : 1));
        EXPECT_GT(metrics.horizontalAdvance(longer + "..."), width);
    }

    // Padding: dots after a text that fits, as long as two blanks after it
    // stay within the width.
    const QString padded = PadTextToColumn("12", 300, painter);
    EXPECT_TRUE(padded.startsWith("12."));
    EXPECT_EQ(padded.mid(2), QString(padded.size() - 2, QLatin1Char('.')));
    EXPECT_GE(metrics.horizontalAdvance(padded + "  "), 300);
    EXPECT_LT(metrics.horizontalAdvance(padded.chopped(1) + "  "), 300);
    EXPECT_EQ(PadTextToColumn("", 300, painter), "");
}
