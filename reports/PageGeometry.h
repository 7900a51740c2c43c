#pragma once

// The geometry of a printout: the printer's page in millimetres, and where
// the paper sheet and the page image stand in the print preview.
//
// The page image is a bitmap of the printer's printable area in which one
// pixel is 0.1 mm; every layout coordinate is in these units.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// What the printer reports, in printer pixels.
struct TPrinterMetrics
{
    int ResolutionX = 0; // dots per inch
    int ResolutionY = 0;
    int PaperWidth = 0;  // the whole paper
    int PaperHeight = 0;
    QRect PageRect;      // the printable rectangle on the paper
};

// A printer's page as something that reports it: the preview reads the
// program's printer, unless such a description is put in its place (a page
// of known size, in tests).
class TPrinterDescription
{
public:
    virtual ~TPrinterDescription();
    virtual TPrinterMetrics Metrics() const = 0;
};

// The printer's page in whole millimetres. Values are rounded to the
// nearest millimetre, halves to the even one.
struct TPageGeometry
{
    double MMPerPixelX = 0;
    double MMPerPixelY = 0;
    int PaperWidthMM = 0;
    int PaperHeightMM = 0;
    int UnprintableLeftMM = 0; // the strips the printer cannot print on
    int UnprintableTopMM = 0;
    int PrintWidthMM = 0;      // the printable area, W and H of the layout
    int PrintHeightMM = 0;

    // A resolution that is not positive gives a geometry of zeros rather
    // than a division by zero.
    static TPageGeometry FromPrinter(const TPrinterMetrics &Printer);
    // A plain A4 sheet printable to its edges, for a printer whose page
    // cannot be laid out on (no resolution, no printable area).
    static TPageGeometry PlainA4(bool Landscape);

    // Whether pages can be laid out on it: a resolution, paper and a
    // printable area.
    bool IsUsable() const;

    int RightMarginMM() const { return PaperWidthMM - (PrintWidthMM + UnprintableLeftMM); }
    int BottomMarginMM() const { return PaperHeightMM - (PrintHeightMM + UnprintableTopMM); }
    // The paper outline's hint: "Nicht bedruckbar: links: 4 mm, rechts: ...".
    QString MarginHint() const;
    // The page image: W x 10 by H x 10 pixels.
    QSize ImageSize() const;
};

// Where the preview puts the paper sheet and the page image in a scroll box
// whose client area is ClientWidth x ClientHeight screen pixels.
struct TSheetPlacement
{
    QRect Sheet; // the paper outline
    QRect Image; // the printable area on it, the page image stretched into it
};

// The fitted view puts the whole sheet into the client area; the zoomed one
// shows 5 screen pixels per millimetre, unless the paper is wider than the
// box allows. Paper without a size gives empty rectangles.
TSheetPlacement FitSheet(const TPageGeometry &Geometry, int ClientWidth, int ClientHeight,
                         bool ZoomedView, const QString &PaperFormat);

// The printer's paper name for a paper format of the program: "DIN A3"
// gives "A3", "DIN A5" "A5", and "DIN A4" the first of the printer's
// papers whose name contains "A4" ("A4" when none does). Any other format
// gives the empty text: the printer's paper stays.
QString PrinterPaperName(const QString &PaperFormat, const QStringList &SupportedPapers);
