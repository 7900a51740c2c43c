#include "reports/PageLayout.h"

#include "app/Utils.h"
#include "reports/PrintDocuments.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Page constants, in units of 0.1 mm.
constexpr int LeftEdge = 100;      // 10 mm left margin
constexpr int TitleTop = 100;      // 10 mm top margin
constexpr int BottomMargin = 100;  // the bottom line 10 mm above the end
constexpr int FooterOffset = 80;   // the footer 8 mm above the end
constexpr int TitleHeight = 40;
constexpr int TextInset = 3;       // text from a column's left edge
constexpr int HeadRoom = 700;      // what title, column titles and footer take
constexpr int RulerFontHeight = 25;

// The right end of every horizontal line: the margins are 10 mm left and
// 5 mm right.
int RightEdge(const TPageGeometry &G)
{
    return (G.PrintWidthMM - 10 - 5) * 10;
}

int BottomLine(const TPageGeometry &G)
{
    return G.PrintHeightMM * 10 - BottomMargin;
}

QList<int> ParseWidths(const QString &Widths)
{
    QList<int> result;
    const QChar sep(QLatin1Char('@'));
    for (int i = 1; i <= CountTokens(sep, Widths); ++i)
        result.append(StrToInt(GetToken(sep, Widths, i)));
    return result;
}

// Texts stand with the top of their cell at Y, as a canvas's TextOut puts
// them.
void TextOut(QPainter &Canvas, int X, int Y, const QString &Text)
{
    if (!Text.isEmpty())
        Canvas.drawText(QPoint(X, Y + Canvas.fontMetrics().ascent()), Text);
}

// Right-aligned in the box from Left to Right, top at Y.
void TextOutRight(QPainter &Canvas, int Left, int Right, int Y, const QString &Text)
{
    if (Text.isEmpty())
        return;
    const int width = Canvas.fontMetrics().horizontalAdvance(Text);
    TextOut(Canvas, qMax(Left, Right - width), Y, Text);
}

// The boundaries between whole characters of Text: a surrogate pair is one
// character and is never split.
QList<int> CharacterEnds(const QString &Text)
{
    QList<int> ends;
    ends.reserve(Text.size() + 1);
    ends.append(0);
    for (int i = 0; i < Text.size(); ++i) {
        if (Text.at(i).isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
            ++i;
        ends.append(i + 1);
    }
    return ends;
}

const QString Dots = QStringLiteral("...");

} // namespace

QString PrintStampText(const QDateTime &Now)
{
    return QStringLiteral("Ausdruck vom ") + DateToStr(Now.date()) + QStringLiteral(", ")
           + Now.time().toString(QStringLiteral("hh:mm"));
}

int LinePitch(const QString &PaperFormat)
{
    return PaperFormat == QLatin1String("DIN A4") ? 38 : 33;
}

int RowsPerPage(int PrintHeightMM, const QString &PaperFormat)
{
    const int content = (PrintHeightMM - 10 - 10) * 10;
    return (content - HeadRoom) / LinePitch(PaperFormat);
}

void SetLayoutFont(QPainter &Canvas, int Height)
{
    QFont font(QStringLiteral("Arial"));
    const int pixels = qMax(1, Height);
    font.setPixelSize(pixels);
    const int cell = QFontMetrics(font, Canvas.device()).height();
    if (cell > pixels)
        font.setPixelSize(qMax(1, pixels * pixels / cell));
    Canvas.setFont(font);
}

QString FitTextToColumn(const QString &Text, int Width, const QPainter &Canvas)
{
    if (Text.isEmpty())
        return QString();
    const QFontMetrics metrics = Canvas.fontMetrics();
    if (metrics.horizontalAdvance(Text) <= Width)
        return Text;
    // The longest prefix of whole characters that fits with "..." after it;
    // a prefix's width grows with its length, so a binary search finds what
    // removing one character after another would.
    const QList<int> ends = CharacterEnds(Text);
    int fits = 0;                       // an index into ends known to fit (0: the empty prefix)
    int fails = int(ends.size()) - 1;   // one known not to: the whole text
    while (fails - fits > 1) {
        const int middle = fits + (fails - fits) / 2;
        if (metrics.horizontalAdvance(Text.left(ends.at(middle)) + Dots) > Width)
            fails = middle;
        else
            fits = middle;
    }
    return Text.left(ends.at(fits)) + Dots;
}

QString PadTextToColumn(const QString &Text, int Width, const QPainter &Canvas)
{
    if (Text.isEmpty())
        return QString();
    const QFontMetrics metrics = Canvas.fontMetrics();
    if (metrics.horizontalAdvance(Text) > Width)
        return FitTextToColumn(Text, Width, Canvas);
    QString padded = Text;
    const QString blanks = QStringLiteral("  ");
    // A '.' always has a width, so the loop ends.
    while (metrics.horizontalAdvance(padded + blanks) < Width)
        padded += QLatin1Char('.');
    return padded;
}

TPageLayout::TPageLayout()
    : PageStarts(501, 0)
{
}

int TPageLayout::PageStart(int Page, int PositionCount) const
{
    if (Page < 1 || Page > PageCount || Page >= PageStarts.size())
        return PositionCount + 1;
    return PageStarts.at(Page);
}

void TPageLayout::ClearPage(QPainter &Canvas) const
{
    // The page in layout units: the whole page image, or the printable
    // rectangle of a printer page scaled to it.
    Canvas.fillRect(QRect(QPoint(0, 0), Geometry.ImageSize()), Qt::white);
}

void TPageLayout::PrintDocument(QPainter &Canvas, const TPrintDocument &Document, int Page)
{
    if (!CountingPass)
        ClearPage(Canvas);

    ColumnTitles = Document.ColumnTitles();
    ColumnWidths = Document.ColumnWidths();
    const QList<int> widths = ParseWidths(ColumnWidths);
    const QChar sep(QLatin1Char('@'));

    const int positions = Document.PositionCount();
    const int pitch = LinePitch(PaperFormat);
    const int xR = RightEdge(Geometry);
    const int bottom = BottomLine(Geometry);
    // A page too short for a single row still takes one, so that counting
    // always comes to an end.
    const int rowSlots = qMax(1, Document.RowSlots(RowsPerPage(Geometry.PrintHeightMM, PaperFormat)));
    const QString title = Document.TitlePrefix() + PrintStamp;

    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setRenderHint(QPainter::Antialiasing, false);

    for (;;) {
        // The counting pass lays out every page and draws none of them, how
        // many pages there may be.
        const bool countAll = CountingPass && Page == CountPages;
        int layoutPage = CountingPass ? 1 : Page;
        int j = CountingPass ? 1 : PageStart(Page, positions);

        for (;;) {
            const bool draw = !countAll && layoutPage == Page;
            const int first = j;
            int y = TitleTop;
            if (draw) {
                SetLayoutFont(Canvas, TitleHeight);
                TextOut(Canvas, LeftEdge, y, title);
            }
            y += TitleHeight;
            if (draw)
                Canvas.drawLine(LeftEdge, y, xR, y);
            const int gridTop = y;
            y += pitch;
            if (draw) {
                SetLayoutFont(Canvas, pitch);
                int x = LeftEdge;
                for (int c = 0; c < widths.size(); ++c) {
                    TextOut(Canvas, x + TextInset, y, GetToken(sep, ColumnTitles, c + 1));
                    x += widths.at(c) * 10;
                }
            }
            y += pitch;
            if (draw)
                Canvas.drawLine(LeftEdge, y, xR, y);
            y += pitch;

            for (int k = 1; k <= rowSlots && j <= positions; ++k) {
                if (!Document.IsPrinted(j)) {
                    ++j;
                    continue;
                }
                if (draw) {
                    int x = LeftEdge;
                    for (int c = 0; c < widths.size(); ++c) {
                        const int width = widths.at(c) * 10;
                        const QString text = FitTextToColumn(Document.CellText(j, c + 1), width - 2 * TextInset,
                                                             Canvas);
                        if (c < Document.LeftAlignedColumns())
                            TextOut(Canvas, x + TextInset, y, text);
                        else
                            TextOutRight(Canvas, x + TextInset, x + width - TextInset, y, text);
                        x += width;
                    }
                }
                y += pitch;
                ++j;
                if (j <= positions && draw)
                    Canvas.drawLine(LeftEdge, y + 2, xR, y + 2);
                y += pitch / 2;
            }

            if (draw) {
                // The column grid runs down to the bottom line, however many
                // rows the page holds.
                int x = LeftEdge;
                for (int c = 0; c < widths.size(); ++c) {
                    Canvas.drawLine(x, gridTop, x, bottom);
                    x += widths.at(c) * 10;
                }
                Canvas.drawLine(xR, gridTop, xR, bottom);
                Canvas.drawLine(LeftEdge, bottom, xR, bottom);
                TextOut(Canvas, LeftEdge, Geometry.PrintHeightMM * 10 - FooterOffset,
                        QStringLiteral("Seite ") + QString::number(layoutPage));
                if (!CountingPass && ShowStatus)
                    ShowStatus(QStringLiteral("Seite %1 von %2").arg(layoutPage).arg(PageCount));
            }
            if (CountingPass) {
                if (ShowStatus)
                    ShowStatus(QStringLiteral("Seite  1 von %1").arg(layoutPage));
                if (PageStarts.size() <= layoutPage)
                    PageStarts.resize(layoutPage + 1);
                PageStarts[layoutPage] = first;
            }

            if (countAll && j > positions) {
                PageCount = layoutPage;
                CurrentPage = 1;
                CountingPass = false;
                Page = 1;
                break; // and lay out page 1
            }
            ++layoutPage;
            if (!countAll && layoutPage > Page)
                return;
        }
        ClearPage(Canvas);
    }
}

void TPageLayout::PrintLineal(QPainter &Canvas) const
{
    const int width = Geometry.PrintWidthMM * 10;
    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    SetLayoutFont(Canvas, RulerFontHeight);
    Canvas.drawLine(0, 1, width, 1);
    for (int x = 1; x <= width; x += 10) {
        const int mm = x - 1;
        if (mm % 100 == 0) {
            Canvas.drawLine(x, 1, x, 35);
            TextOut(Canvas, x, 35, QString::number(x / 100));
        } else if (mm % 50 == 0) {
            Canvas.drawLine(x, 1, x, 30);
        } else {
            Canvas.drawLine(x, 1, x, 20);
        }
    }
}
