/*
 * Turns what a printer reports in printer pixels into a page geometry in whole millimetres, and
 * places the paper sheet and its printable image in the preview's client area. FromPrinter divides
 * each pixel measure by the resolution and rounds it; PlainA4 gives a fallback sheet when IsUsable
 * fails. FitSheet reads only the paper size and the unprintable strips, and PrinterPaperName maps
 * the program's paper format names to a printer's paper names.
 */
#include "reports/PageGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds to the nearest integer, halves to the even one. A value that is no
// finite number, or lies outside the integers, cannot come from a sane
// printer; it gives 0 or the nearest integer instead of undefined behaviour.
int RoundEven(double Value)
{
    // NaN and the infinities have no nearest integer, so they give 0.
    if (!std::isfinite(Value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Clamping first keeps the conversion to int in range, where an out-of-range double would be
    // undefined; nearbyint rounds halves to even only under the default rounding mode.
    return int(std::nearbyint(std::clamp(Value, lowest, highest)));
}

// The integer part, with the same care.
int Truncate(double Value)
{
    if (!std::isfinite(Value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return int(std::trunc(std::clamp(Value, lowest, highest)));
}

// 25.4 mm per inch divided by dots per inch: 600 dpi gives about 0.0423 mm per pixel. A resolution
// of 0 or less gives 0, so every millimetre value becomes 0 and IsUsable fails.
double MMPerPixel(int Resolution)
{
    return Resolution > 0 ? 25.4 / Resolution : 0.0;
}

// How many screen pixels the zoomed view shows per millimetre.
constexpr int ZoomPixelsPerMM = 5;

} // namespace

TPrinterDescription::~TPrinterDescription() = default;

TPageGeometry TPageGeometry::FromPrinter(const TPrinterMetrics &Printer)
{
    TPageGeometry g;
    g.MMPerPixelX = MMPerPixel(Printer.ResolutionX);
    g.MMPerPixelY = MMPerPixel(Printer.ResolutionY);
    // For example, 4960 pixels at 600 dpi is 209.97 mm, which rounds to 210.
    g.PaperWidthMM = RoundEven(Printer.PaperWidth * g.MMPerPixelX);
    g.PaperHeightMM = RoundEven(Printer.PaperHeight * g.MMPerPixelY);
    g.UnprintableLeftMM = RoundEven(Printer.PageRect.left() * g.MMPerPixelX);
    g.UnprintableTopMM = RoundEven(Printer.PageRect.top() * g.MMPerPixelY);
    g.PrintWidthMM = RoundEven(Printer.PageRect.width() * g.MMPerPixelX);
    g.PrintHeightMM = RoundEven(Printer.PageRect.height() * g.MMPerPixelY);
    return g;
}

TPageGeometry TPageGeometry::PlainA4(bool Landscape)
{
    TPageGeometry g;
    // 0.1 mm per pixel matches the page image's units; the unprintable strips stay 0.
    g.MMPerPixelX = 0.1;
    g.MMPerPixelY = 0.1;
    g.PaperWidthMM = Landscape ? 297 : 210;
    g.PaperHeightMM = Landscape ? 210 : 297;
    g.PrintWidthMM = g.PaperWidthMM;
    g.PrintHeightMM = g.PaperHeightMM;
    return g;
}

bool TPageGeometry::IsUsable() const
{
    return MMPerPixelX > 0 && MMPerPixelY > 0 && PaperWidthMM > 0 && PaperHeightMM > 0 && PrintWidthMM > 0
           && PrintHeightMM > 0;
}

QString TPageGeometry::MarginHint() const
{
    return QStringLiteral("Nicht bedruckbar: links: %1 mm, rechts: %2 mm, oben: %3 mm, unten: %4 mm.")
        .arg(UnprintableLeftMM)
        .arg(RightMarginMM())
        .arg(UnprintableTopMM)
        .arg(BottomMarginMM());
}

QSize TPageGeometry::ImageSize() const
{
    // Ten image pixels per millimetre: a 200 mm printable width gives 2000 pixels.
    return QSize(PrintWidthMM * 10, PrintHeightMM * 10);
}

TSheetPlacement FitSheet(const TPageGeometry &Geometry, int ClientWidth, int ClientHeight,
                         bool ZoomedView, const QString &PaperFormat)
{
    TSheetPlacement placement;
    const int paperW = Geometry.PaperWidthMM;
    const int paperH = Geometry.PaperHeightMM;
    // Without a paper size, both rectangles stay default-constructed and empty.
    if (paperW <= 0 || paperH <= 0)
        return placement;

    const double cw = ClientWidth;
    const double ch = ClientHeight;
    // The ratio leaves out the 10 and 8 pixel offsets. For a client area of 800 x 600 it is
    // 790/592, about 1.33, which exceeds A4 portrait's 210/297, about 0.71. The fitted view then
    // gets height 584, width round(412.9) = 413, and left round(193.5) = 194.
    const double boxRatio = (cw - 10) / (ch - 8);
    const double paperRatio = double(paperW) / paperH;
    int left = 10;
    int top = 8;
    int width = 0;
    int height = 0;

    const auto centre = [&] { left = RoundEven(cw / 2 - width / 2.0); };

    if (boxRatio < paperRatio) {
        // A box narrower than the paper: the sheet takes the width, zoomed
        // or not, and stands in the middle of the height.
        width = ClientWidth - 20;
        height = RoundEven(width / paperRatio);
        top = RoundEven(ch / 2 + 8 - height / 2.0);
    } else if (!ZoomedView) {
        height = ClientHeight - 16;
        width = RoundEven(height * paperRatio);
        centre();
    } else {
        // At 5 pixels per mm, A4 portrait is 1050 x 1485 pixels; top keeps its 8.
        width = paperW * ZoomPixelsPerMM;
        height = paperH * ZoomPixelsPerMM;
        left = 20;
    }

    if (!ZoomedView && PaperFormat == QLatin1String("DIN A5")) {
        // Only left is recentred after this shrink; top stays where the branch above put it.
        width = Truncate(width * 0.72);
        height = Truncate(height * 0.72);
        centre();
    }
    // This test also holds for "DIN A5" paper smaller than 210 x 290 mm, so the two scalings can
    // both apply. A paper height of 210 gives a factor of 1.
    if (!ZoomedView && PaperFormat != QLatin1String("DIN A4") && (paperW < 210 || paperH < 290)) {
        const double factor = paperH / 210.0;
        width = Truncate(width * factor);
        height = Truncate(height * factor);
        centre();
    }
    placement.Sheet = QRect(left, top, width, height);

    // Screen pixels per millimetre of the sheet as drawn.
    const double s = double(height) / paperH;
    // The printable area is offset by the unprintable strips, scaled to screen pixels.
    placement.Image = QRect(RoundEven(left + s * Geometry.UnprintableLeftMM),
                            RoundEven(top + s * Geometry.UnprintableTopMM),
                            RoundEven(Geometry.PrintWidthMM * s), RoundEven(Geometry.PrintHeightMM * s));
    return placement;
}

QString PrinterPaperName(const QString &PaperFormat, const QStringList &SupportedPapers)
{
    if (PaperFormat == QLatin1String("DIN A3"))
        return QStringLiteral("A3");
    if (PaperFormat == QLatin1String("DIN A5"))
        return QStringLiteral("A5");
    if (PaperFormat == QLatin1String("DIN A4")) {
        // The match is case-sensitive, and the first paper in list order wins.
        for (const QString &paper : SupportedPapers)
            if (paper.contains(QLatin1String("A4")))
                return paper;
        return QStringLiteral("A4");
    }
    return QString();
}
