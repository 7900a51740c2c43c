/*
 * Renders the EÜR report's expense lines as form pages and saves them as JPEG files. FormLines
 * takes line numbers, field codes and texts from a report computed over no bookings. FormPages
 * cuts them into pages of FormLinesPerPage lines. DrawFormPage paints one page with header, rows
 * and footer. WriteFormPages runs this chain into a folder, and the amount boxes stay empty, so
 * the pages show the layout without figures.
 */
#include "reports/FormPages.h"

#include "data/Errors.h"
#include "data/qv_csv.h"
#include "reports/EuerReport.h"

#include <QDir>
#include <QFont>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace {

// Geometry in pixels of the 150 dpi page (about 5.9 pixels to the
// millimetre).
constexpr int Left = 90;
constexpr int Right = FormPageSize.width() - 90;
constexpr int TitleTop = 80;
constexpr int BandTop = 214;
constexpr int BandHeight = 46;
constexpr int HeadTop = BandTop + BandHeight;
constexpr int HeadHeight = 40;
// HeadTop is 214 + 46 = 260 and RowsTop is 260 + 40 = 300, so the row at index i of a page starts
// at 300 + 64·i.
constexpr int RowsTop = HeadTop + HeadHeight;
constexpr int RowHeight = 64;
constexpr int FooterTop = FormPageSize.height() - 120;

// The columns: line number, text, field code, euros, cents.
constexpr int ZeileRight = Left + 90;
// Columns are measured back from Right: the code column is 130 pixels wide, then a 30-pixel gap, a
// euro box 300 - 80 - 10 = 210 pixels wide, and the cents box in the last 80.
constexpr int TextRight = Right - 460;
constexpr int CodeRight = Right - 330;
constexpr int EuroLeft = Right - 300;
constexpr int CentLeft = Right - 80;

const QColor Ink(0, 0, 0);
const QColor Grey(110, 110, 110);
const QColor Rule(190, 190, 190);
const QColor BandFill(215, 225, 235);
const QColor StripeFill(246, 246, 246);

QFont pageFont(int Pixels, bool Bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(Pixels);
    font.setBold(Bold);
    return font;
}

// Sets font and pen on every call, so no piece of text depends on painter state left by earlier
// drawing.
void drawText(QPainter &Canvas, const QRect &Box, int Flags, const QString &Text, const QFont &Font,
              const QColor &Colour = Ink)
{
    Canvas.setFont(Font);
    Canvas.setPen(Colour);
    Canvas.drawText(Box, Flags, Text);
}

void drawHeader(QPainter &Canvas, int Page, int PageCount)
{
    // The year in its box, as the form prints it beside the title.
    const QRect year(Left, TitleTop, 130, 62);
    Canvas.setPen(QPen(Ink, 3));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawRect(year);
    // The printed year is the fixed text 2010, the year FormLines computes its report for and the
    // one in the file names.
    drawText(Canvas, year, Qt::AlignCenter, QStringLiteral("2010"), pageFont(36, true));

    const int textLeft = year.right() + 30;
    drawText(Canvas, QRect(textLeft, TitleTop - 6, 700, 48), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Anlage EÜR"), pageFont(40, true));
    drawText(Canvas, QRect(textLeft, TitleTop + 44, 800, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Einnahmenüberschussrechnung nach § 4 Abs. 3 EStG"), pageFont(22));
    drawText(Canvas, QRect(Right - 300, TitleTop - 6, 300, 48), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Seite %1 von %2").arg(Page).arg(PageCount), pageFont(22));

    Canvas.setPen(QPen(Ink, 3));
    Canvas.drawLine(Left, BandTop - 24, Right, BandTop - 24);

    const QRect band(Left, BandTop, Right - Left, BandHeight);
    Canvas.fillRect(band, BandFill);
    // Only page 1 shows the plain heading; every later page is marked as a continuation.
    drawText(Canvas, band.adjusted(14, 0, -14, 0), Qt::AlignLeft | Qt::AlignVCenter,
             Page == 1 ? QStringLiteral("Betriebsausgaben")
                       : QStringLiteral("Betriebsausgaben (Fortsetzung)"),
             pageFont(26, true));

    const QFont head = pageFont(18, true);
    const int top = HeadTop;
    drawText(Canvas, QRect(Left, top, ZeileRight - Left, HeadHeight), Qt::AlignCenter,
             QStringLiteral("Zeile"), head, Grey);
    drawText(Canvas, QRect(ZeileRight + 12, top, TextRight - ZeileRight, HeadHeight),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Bezeichnung"), head, Grey);
    drawText(Canvas, QRect(TextRight, top, CodeRight - TextRight, HeadHeight), Qt::AlignCenter,
             QStringLiteral("Kennzahl"), head, Grey);
    drawText(Canvas, QRect(EuroLeft, top, CentLeft - EuroLeft - 10, HeadHeight),
             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("EUR"), head, Grey);
    drawText(Canvas, QRect(CentLeft, top, Right - CentLeft, HeadHeight), Qt::AlignCenter,
             QStringLiteral("Ct"), head, Grey);
}

void drawLine(QPainter &Canvas, const TFormLine &Line, int Top, bool Striped)
{
    const QRect row(Left, Top, Right - Left, RowHeight);
    if (Striped)
        Canvas.fillRect(row, StripeFill);
    // A totals line gets a 3-pixel black rule above it and bold text; other lines get a 1-pixel
    // light rule.
    Canvas.setPen(QPen(Line.Total ? Ink : Rule, Line.Total ? 3 : 1));
    Canvas.drawLine(Left, Top, Right, Top);

    drawText(Canvas, QRect(Left, Top, ZeileRight - Left, RowHeight), Qt::AlignCenter, Line.Zeile,
             pageFont(24, true));
    drawText(Canvas, QRect(ZeileRight + 12, Top + 4, TextRight - ZeileRight - 24, RowHeight - 8),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Line.Text, pageFont(22, Line.Total));
    if (!Line.Kennzahl.isEmpty())
        drawText(Canvas, QRect(TextRight, Top, CodeRight - TextRight, RowHeight), Qt::AlignCenter,
                 Line.Kennzahl, pageFont(22, true));

    // The boxes for the amount, euros and cents, left empty.
    Canvas.setPen(QPen(Grey, 1.5));
    // The white fill covers the stripe so the empty amount fields stay white; the brush is reset
    // afterwards so later outlines are not filled.
    Canvas.setBrush(Qt::white);
    Canvas.drawRect(QRect(EuroLeft, Top + 12, CentLeft - EuroLeft - 10, RowHeight - 24));
    Canvas.drawRect(QRect(CentLeft, Top + 12, Right - CentLeft, RowHeight - 24));
    Canvas.setBrush(Qt::NoBrush);
}

void drawFooter(QPainter &Canvas)
{
    Canvas.setPen(QPen(Ink, 2));
    Canvas.drawLine(Left, FooterTop, Right, FooterTop);
    drawText(Canvas, QRect(Left, FooterTop + 12, Right - Left, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             QStringLiteral("Quittoria: die Zeilen und Kennzahlen der Betriebsausgaben, wie der EÜR-Report "
                            "sie führt. Eine Übersicht zum Vergleich, kein amtlicher Vordruck."),
             pageFont(18), Grey);
}

} // namespace

QList<TFormLine> FormLines()
{
    // The report over no booking holds exactly its line texts and numbers.
    TEuerReport report;
    const TcsvList none(QChar(1), QChar(8));
    ComputeEuerReport(report, none, QStringLiteral("2010"));

    QList<TFormLine> lines;
    const auto add = [&](int Row, bool Total) {
        const QString &zeile = report.Cell(TEuerReport::colZeile, Row);
        // The line cell is split at its first comma into line number and field code; "23,280"
        // gives Zeile "23" and Kennzahl "280", and a cell without a comma is all number with no
        // code.
        const qsizetype comma = zeile.indexOf(QLatin1Char(','));
        TFormLine line;
        line.Zeile = comma < 0 ? zeile : zeile.left(comma);
        line.Kennzahl = comma < 0 ? QString() : zeile.mid(comma + 1);
        line.Text = report.Cell(TEuerReport::colName, Row);
        line.Total = Total;
        lines.append(line);
    };
    // Row 0 holds the titles, the row before the last is the empty spacer.
    const int last = report.RowCount() - 1;
    // With n form lines the report has n + 3 rows and last is n + 2, so this takes rows 1 to n and
    // skips the spacer at n + 1; the totals row follows as the final line.
    for (int row = 1; row < last - 1; ++row)
        add(row, false);
    add(last, true);
    return lines;
}

QList<QList<TFormLine>> FormPages(const QList<TFormLine> &Lines)
{
    QList<QList<TFormLine>> pages;
    // Each page takes the next FormLinesPerPage lines; the last may hold fewer, and an empty list
    // yields no pages.
    for (qsizetype at = 0; at < Lines.size(); at += FormLinesPerPage)
        pages.append(Lines.mid(at, FormLinesPerPage));
    return pages;
}

QString FormPageFileName(int Page)
{
    return QStringLiteral("EUR2010_Seite%1.jpg").arg(Page);
}

QImage DrawFormPage(const QList<TFormLine> &Lines, int Page, int PageCount)
{
    QImage image(FormPageSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setRenderHint(QPainter::TextAntialiasing);

    drawHeader(canvas, Page, PageCount);
    int top = RowsTop;
    for (qsizetype i = 0; i < Lines.size(); ++i, top += RowHeight)
        drawLine(canvas, Lines.at(i), top, i % 2 == 1);
    canvas.setPen(QPen(Rule, 1));
    // After the loop top lies just below the last row, so this rule closes the table.
    canvas.drawLine(Left, top, Right, top);
    drawFooter(canvas);
    return image;
}

QStringList WriteFormPages(const QString &Folder)
{
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(Folder))
        throw FileError::cannotCreate(Folder, QStringLiteral("Der Ordner kann nicht angelegt werden."));
    const QList<QList<TFormLine>> pages = FormPages(FormLines());
    QStringList names;
    for (int page = 1; page <= int(pages.size()); ++page) {
        const QString name = FormPageFileName(page);
        const QString path = QDir(Folder).filePath(name);
        // QSaveFile replaces the target only on commit, so a failing page leaves an older file of
        // that name as it was, while pages written before it stay written.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw FileError::cannotWrite(path, file.errorString());
        QImageWriter writer(&file, "jpg");
        writer.setQuality(90);
        if (!writer.write(DrawFormPage(pages.at(page - 1), page, int(pages.size()))))
            throw FileError::cannotWrite(path, writer.errorString());
        if (!file.commit())
            throw FileError::cannotWrite(path, file.errorString());
        // The file names are returned, not full paths, in page order.
        names.append(name);
    }
    return names;
}
