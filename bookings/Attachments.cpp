#include "bookings/Attachments.h"

#include "app/Utils.h"
#include "app/UtilsDisplay.h"
#include "data/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

QImage SourceBitmap;
QImage ZoomBitmap;

QStringList SplitAttachmentList(const QString &List)
{
    QStringList paths;
    SplitToList(AttachmentSep, List, paths);
    return paths;
}

QString JoinAttachmentList(const QStringList &Paths)
{
    QString list;
    for (const QString &path : Paths)
        AppendWithSep(AttachmentSep, list, path);
    return list;
}

bool CanStoreAttachmentPath(const QString &Path)
{
    for (const QChar c : Path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return Win1252ToUtf8(Utf8ToWin1252(Path)) == Path;
}

void EmptyBitmap(QImage *Bitmap)
{
    if (Bitmap)
        *Bitmap = QImage();
}

QString PictureExtension(const QString &Path)
{
    const QString name = Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

bool IsShownPicture(const QString &Path)
{
    return PictureFileFault(Path) == TPictureFault::None;
}

TPictureFault PictureFileFault(const QString &Path)
{
    if (!QFileInfo(Path).isFile())
        return TPictureFault::Missing;
    const QString extension = PictureExtension(Path);
    if (extension != QLatin1String(".bmp") && extension != QLatin1String(".jpg")
        && extension != QLatin1String(".png"))
        return TPictureFault::NotShown;
    return TPictureFault::None;
}

QString PictureFaultText(TPictureFault Fault, const QString &Extension)
{
    switch (Fault) {
    case TPictureFault::None:
        return QString();
    case TPictureFault::Missing:
        return QStringLiteral("Die Datei fehlt.");
    case TPictureFault::NotShown:
        return Extension.isEmpty() ? QStringLiteral("Keine Vorschau für Dateien ohne Endung.")
                                   : QStringLiteral("Keine Vorschau für „%1“-Dateien.").arg(Extension);
    case TPictureFault::Unreadable:
        return QStringLiteral("Die Datei ist kein lesbares Bild.");
    case TPictureFault::TooLarge:
        return QStringLiteral("Das Bild ist zu groß für die Vorschau (mehr als %1 Millionen Pixel).")
            .arg(MaxPicturePixels / 1000000);
    }
    return QString();
}

namespace {

struct TBmpHeader
{
    int Bits = -1;
    QSize Size; // invalid when the header states none
};

TBmpHeader ReadBmpHeader(const QString &Path)
{
    TBmpHeader result;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray head = file.read(30);
    if (head.size() < 26 || !head.startsWith("BM"))
        return result;
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    // The info header follows the 14-byte file header; the old OS/2 form
    // (12 bytes) keeps 16-bit sides and its bit count 4 bytes earlier than
    // all the others. A negative height stands for rows from the top down.
    const quint32 infoSize = qFromLittleEndian<quint32>(bytes + 14);
    if (infoSize == 12) {
        result.Size = QSize(qFromLittleEndian<quint16>(bytes + 18), qFromLittleEndian<quint16>(bytes + 20));
        result.Bits = qFromLittleEndian<quint16>(bytes + 24);
        return result;
    }
    const qint32 height = qFromLittleEndian<qint32>(bytes + 22);
    result.Size = QSize(qFromLittleEndian<qint32>(bytes + 18),
                        int(qMin<qint64>(qAbs(qint64(height)), std::numeric_limits<int>::max())));
    if (head.size() >= 30)
        result.Bits = qFromLittleEndian<quint16>(bytes + 28);
    return result;
}

} // namespace

bool PictureFits(const QSize &Size)
{
    return Size.width() >= 0 && Size.height() >= 0
           && qint64(Size.width()) * Size.height() <= MaxPicturePixels;
}

QImage ReadPicture(const QString &Path, TPictureFault *Fault)
{
    const auto fail = [Fault](TPictureFault Why) {
        if (Fault)
            *Fault = Why;
        return QImage();
    };
    if (Fault)
        *Fault = TPictureFault::None;
    QImageReader reader(Path);
    // The limit counts the 32-bit picture the file becomes, not the file's
    // own depth: a 1-bit scan of 20,000 x 20,000 pixels is 50 MB in the
    // file and 1.6 GB on screen. Qt's BMP reader tells no size before it
    // reads; the file's header does.
    QSize announced = reader.size();
    if (!announced.isValid())
        announced = ReadBmpHeader(Path).Size;
    if (announced.isValid() && !PictureFits(announced))
        return fail(TPictureFault::TooLarge);
    // Qt's reader keeps an allocation limit of its own for what it cannot
    // tell in advance. Its default, 128 MB, would already refuse a colour
    // scan of an A4 page at 600 dpi (139 MB); for this read it is ours.
    const int qtLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)));
    const QImage picture = reader.read();
    QImageReader::setAllocationLimit(qtLimit);
    if (picture.isNull())
        return fail(TPictureFault::Unreadable);
    if (!PictureFits(picture.size()))
        return fail(TPictureFault::TooLarge);
    return picture.convertToFormat(QImage::Format_RGB32);
}

int BmpBitsPerPixel(const QString &Path)
{
    return ReadBmpHeader(Path).Bits;
}

QString ColorDepthText(int BitsPerPixel)
{
    switch (BitsPerPixel) {
    case 1: return QStringLiteral("2F");
    case 4: return QStringLiteral("16F");
    case 8: return QStringLiteral("256F");
    case 16: return QStringLiteral("16k");
    case 24: return QStringLiteral("16M");
    case 32: return QStringLiteral("16M+");
    default: return QString();
    }
}

QString PictureSizeText(const QString &Extension, int BitsPerPixel, int Width, int Height)
{
    QString text = QString::number(Width) + QStringLiteral(" x ") + QString::number(Height)
                   + QStringLiteral(" Pixel");
    if (Extension == QLatin1String(".bmp"))
        text.prepend(ColorDepthText(BitsPerPixel) + QStringLiteral(", "));
    return text;
}

QString PictureFolderCaption(const QString &Path)
{
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    return QLatin1Char(' ') + (slash < 0 ? QString() : Path.left(slash));
}

QStringList ZoomItems()
{
    return {QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
            Zoom100, QStringLiteral("150%"), QStringLiteral("200%"), ZoomFensterbreite, ZoomGanzeSeite};
}

int ZoomPercent(const QString &Mode)
{
    QString number = Mode;
    const qsizetype percent = number.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        number.remove(percent, 1);
    return StrToIntDef(number, 100);
}

namespace {

int clampSide(qint64 Side)
{
    return int(std::clamp<qint64>(Side, 0, MaxPaintBoxSize));
}

// Side changed by Percent - 100 percent of itself, the change cut toward
// zero: the exact value of trunc(Side / 100 * d), free of the rounding of
// a binary fraction.
qint64 zoomSide(qint64 Side, qint64 Percent)
{
    const qint64 d = Percent - 100;
    return d >= 0 ? Side + Side * d / 100 : Side - Side * -d / 100;
}

} // namespace

TZoomLayout ZoomLayout(const QString &Mode, const QSize &Picture, const QSize &ScrollBox)
{
    const qint64 w = Picture.width();
    const qint64 h = Picture.height();
    const qint64 sw = ScrollBox.width();
    TZoomLayout layout;
    qint64 width = w;
    qint64 height = h;

    if (Mode == ZoomGanzeSeite) {
        layout.ScrollBars = false;
        // A scroll box narrower than its margin fits the picture into one
        // pixel rather than dividing by nothing.
        double fitW = double(w);
        double fitH = double(h);
        ScaleToFit(qMax(1, ScrollBox.width() - 10), qMax(1, ScrollBox.height() - 10), fitW, fitH);
        // Small pictures are not enlarged.
        if (!(fitW > double(w) && fitH > double(h))) {
            width = qint64(fitW);
            height = qint64(fitH);
        }
    } else if (Mode == ZoomFensterbreite) {
        const qint64 d = sw - w - 60;
        width = sw - 60;
        height = h + (w > 0 ? d * h / w : 0);
        if (w > h)
            height -= 60;
    } else {
        const qint64 percent = ZoomPercent(Mode);
        width = zoomSide(w, percent);
        height = zoomSide(h, percent);
    }

    layout.PaintBox = QSize(clampSide(width), clampSide(height));
    layout.ZoomRect = CenteredRect(layout.PaintBox, layout.PaintBox);
    return layout;
}

QRect CenteredRect(const QSize &Box, const QSize &Size)
{
    const int left = int(std::nearbyint((double(Box.width()) - Size.width()) / 2));
    const int top = int(std::nearbyint((double(Box.height()) - Size.height()) / 2));
    return QRect(QPoint(left, top), Size);
}

int PaintBoxLeft(int PaintBoxWidth, int ScrollBoxWidth)
{
    return PaintBoxWidth > ScrollBoxWidth ? 10 : (ScrollBoxWidth - PaintBoxWidth) / 2;
}

QImage StretchBitmap(const QImage &Source, const QSize &Size)
{
    if (Source.isNull() || Size.isEmpty() || !PictureFits(Size))
        return QImage();
    // A reduced receipt stays legible only when its pixels are averaged;
    // an enlarged one shows the scan's own pixels.
    const bool reduced = Size.width() < Source.width() || Size.height() < Source.height();
    return Source.scaled(Size, Qt::IgnoreAspectRatio, reduced ? Qt::SmoothTransformation : Qt::FastTransformation);
}
