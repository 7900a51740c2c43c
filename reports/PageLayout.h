#pragma once

// The page layout of the printouts: title, column grid, rows and footer of
// each page, laid out on the page image (0.1 mm per pixel, (0, 0) the
// top-left corner of the printable area), and the ruler of the preview.
//
// Pages are found by one counting pass, which walks every row position and
// records where each page starts; drawing a page afterwards reads only the
// rows of that page, from its start.

#include "reports/PageGeometry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class QPainter;
class TPrintDocument;

// "Ausdruck vom 06.03.2011, 21:59": the stamp every page of a printout
// carries, taken once when the preview opens.
QString PrintStampText(const QDateTime &Now);

// The line pitch: 38 units on "DIN A4", 33 on any other paper.
int LinePitch(const QString &PaperFormat);
// The rows of a page of printable height H mm: (C - 700) div pitch, C the
// content height (H - 20) x 10.
int RowsPerPage(int PrintHeightMM, const QString &PaperFormat);

// Sets Canvas's font to "Arial" with its cell height (ascent plus descent)
// at most Height units, so that a row of Height units holds its text.
void SetLayoutFont(QPainter &Canvas, int Height);

// Text that fits Width units in Canvas's current font: unchanged when it
// fits, otherwise shortened by whole characters until it fits with "..."
// appended. The empty text stays empty.
QString FitTextToColumn(const QString &Text, int Width, const QPainter &Canvas);
// As FitTextToColumn; a text that fits gets '.' appended for as long as it
// stays narrower than Width with two blanks after it. Nothing calls it.
QString PadTextToColumn(const QString &Text, int Width, const QPainter &Canvas);

class TPageLayout
{
public:
    // The page number that asks PrintDocument for the counting pass.
    static constexpr int CountPages = 10000;

    TPageLayout();

    // The printer's page; only W and H (PrintWidthMM, PrintHeightMM) are
    // used here.
    TPageGeometry Geometry;
    // The paper format the line pitch follows ("DIN A4").
    QString PaperFormat;
    QString PrintStamp;

    // PageStarts[page] is the first row position examined on that page,
    // pages 1 to PageCount; the table grows with the document, so a
    // printout of any length keeps its pages.
    QList<int> PageStarts;
    int PageCount = 0;
    int CurrentPage = 1;
    bool CountingPass = false;
    // The document last laid out.
    QString ColumnTitles;
    QString ColumnWidths;

    // Receives "Seite 2 von 3" while a page is drawn, "Seite  1 von 2" while
    // pages are counted.
    std::function<void(const QString &)> ShowStatus;

    // Lays out page Page of Document on Canvas, whose device is the page
    // image. With CountingPass set and Page CountPages, counts every page
    // first (drawing nothing, filling PageStarts and PageCount), then clears
    // CountingPass and draws page 1. A page outside 1 to PageCount is drawn
    // with its title, grid and footer but without rows.
    //
    // A row that IsPrinted cannot judge (a booking date that is no date)
    // raises its ConvertError and ends the layout.
    void PrintDocument(QPainter &Canvas, const TPrintDocument &Document, int Page);

    // The ruler along the top edge: a tick per millimetre, longer ones per
    // half and whole centimetre, the centimetres numbered from 0.
    void PrintLineal(QPainter &Canvas) const;

    // The first row position of Page; past the last position for a page the
    // counting pass has not found.
    int PageStart(int Page, int PositionCount) const;

private:
    void ClearPage(QPainter &Canvas) const;
};
