#pragma once

#include "reports/EuerReport.h"
#include "reports/PageLayout.h"

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>

class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QWidget;
class TPanel;
class TPrinterDescription;
class TStretchImage;

// The page preview of both printouts: the booking list and the EÜR report,
// as PrintType chooses. It lays out the pages on one page image (0.1 mm
// per pixel, reports/PageLayout.h), shows one page at a time scaled onto a
// paper sheet, pages through them, zooms, shows the unprintable margins
// with a ruler, and prints through the print dialog or at once. A printed
// page is the same layout, without the ruler, drawn at the printer's
// resolution over its printable rectangle, so that its text stays text.
//
// A printer that reports no resolution, or no printable area, still shows
// the pages, on a plain A4 sheet; printing then, or printing with no
// printer at all, gives a message and prints nothing. Printing at once
// into a file that exists asks before it replaces the file.
//
// Creating the window runs FormCreate, which counts the pages; a failure
// there (a booking date that is no date) leaves the constructor with its
// error, so that no preview of a half-counted document opens.
//
// The documents cannot change while the modal preview is open, but the
// printer's page can: the print dialog chooses another printer or paper,
// and printing at once goes to the current printer again. Whenever the
// printable area read from the printer differs from the one the pages were
// counted on, they are counted again, so that every row stands on exactly
// one page of what is shown and printed.
class Tf_Preview : public QDialog
{
    Q_OBJECT

public:
    // The report printout prints Report, the cells of the report grid,
    // under the year SelectedYear; the booking list reads DataList and
    // SortIndex.
    explicit Tf_Preview(QWidget *parent = nullptr, const TEuerReport &Report = TEuerReport(),
                        const QString &SelectedYear = QString());
    ~Tf_Preview() override;

    // A description every preview reads the printer's page from instead of
    // the printer; nullptr (at start) reads the printer. Returns the one
    // before.
    static const TPrinterDescription *SetPrinterDescription(const TPrinterDescription *Description);

    // The tool bar, from the left.
    TPanel *ToolBar1 = nullptr;
    TPanel *pnStatus = nullptr;          // "Seite 1 von 3"
    QToolButton *bnFirstPage = nullptr;  // "I<"
    QToolButton *bnDecPage = nullptr;    // "<"
    QToolButton *bnIncPage = nullptr;    // ">"
    QToolButton *bnLastPage = nullptr;   // ">I"
    QToolButton *bnUnzoom = nullptr;     // fitted view; with bnZoom one group, down at start
    QToolButton *bnZoom = nullptr;       // full-size view
    QToolButton *sbRand = nullptr;       // margins and ruler, a toggle
    QToolButton *bnPrintDirect = nullptr; // print at once to the current printer
    QPushButton *bnPrint = nullptr;      // "&Dialog"
    QPushButton *bnESC = nullptr;        // "Schließen"

    // The status bar.
    TPanel *StatusBar1 = nullptr;
    QLabel *lbPaperSize = nullptr;       // "Papierformat: DIN A4"
    QLabel *lbFontName = nullptr;
    QLabel *lbFontSize = nullptr;

    // The sheet: the paper outline Shape1, on it the page image Image1 over
    // the printable area. PaperControl is a plain sheet kept hidden.
    QScrollArea *ScrollBox1 = nullptr;
    TPanel *Shape1 = nullptr;
    TStretchImage *Image1 = nullptr;
    TPanel *PaperControl = nullptr;
    // One-shot, 200 ms after opening: fits the sheet once the window has
    // its final size.
    QTimer *Timer1 = nullptr;

    // Image1's picture.
    QImage PageImage;

    // The layout's state: the page geometry, PageStarts, PageCount,
    // CurrentPage, PrintStamp.
    const TPageLayout &Layout() const { return m_layout; }
    bool ZoomedView() const { return m_zoomedView; }

    void FormCreate();
    void FormResize();
    void FormCloseQuery();
    void FormDestroy();
    void FormActivate();
    void Timer1Timer();
    void bnFirstPageClick();
    void bnDecPageClick();
    void bnIncPageClick();
    void bnLastPageClick();
    void bnZoomClick();
    void bnUnzoomClick();
    void sbRandClick();
    void bnPrintClick();
    void bnPrintDirectClick();
    void SpeedButton4Click();
    // Bound to no control; does what SpeedButton4Click does.
    void bnESCClick();

    // Lays out page Page of the document PrintType names on Canvas (the
    // page image, or the printer scaled to it), then the ruler while sbRand
    // is down, unless the page is rendered for the printer. Page CountPages
    // with the counting pass set counts the pages first.
    void PrintPage(QPainter &Canvas, int Page);
    void PrintBuchungsListe(QPainter &Canvas, int Page);
    void PrintEURListe(QPainter &Canvas, int Page);
    void PrintLineal(QPainter &Canvas);
    // Reads the page geometry from the printer, fits the sheet into the
    // scroll box, sizes the page image and clears it.
    void BlattAnpassen();
    // Stores Paper in PaperFormat and sets the printer's paper; a paper the
    // printer refuses raises AppError.
    void SetPaper(const QString &Paper);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Every way of closing passes here: the buttons, Escape, the close box.
    void done(int result) override;

private:
    // BlattAnpassen for the page of Printer, which may be the printer as
    // the print dialog left it; counts the pages again when its printable
    // area differs from the one they were counted on.
    void FitSheetTo(const QPrinter &Printer);
    // The counting pass: fills PageStarts and PageCount, and draws page 1.
    void CountPages();
    // bnPrintDirect's hint names where printing at once goes.
    void ShowPrintDirectTarget();
    void DrawCurrentPage();
    // Prints pages From to To to Printer under JobTitle; false, after a
    // message, when there is nothing it can print to. A job that fails
    // raises AppError with the reason.
    bool PrintPages(QPrinter &Printer, const QString &JobTitle, int From, int To);
    void PrintPagesOn(QPainter &Painter, QPrinter &Printer, int From, int To);

    TPageLayout m_layout;
    TEuerReport m_report;
    QString m_selectedYear;
    // The printable area in mm (W x H) that PageStarts were counted on;
    // empty before the first count.
    QSize m_countedArea;
    bool m_zoomedView = false;
    bool m_renderingForPrinter = false;
    bool m_created = false;
};
