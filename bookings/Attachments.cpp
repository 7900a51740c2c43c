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
    const QString extension = PictureExtension(Path);
    return (extension == QLatin1String(".bmp") || extension == QLatin1String(".jpg"))
           && QFileInfo(Path).isFile();
}

bool PictureFits(const QSize &Size)
{
    return Size.width() >= 0 && Size.height() >= 0
           && qint64(Size.width()) * Size.height() <= MaxPicturePixels;
}

QImage ReadPicture(const QString &Path)
{
    QImageReader reader(Path);
    // The limit counts the 32-bit picture the file becomes, not the file's
    // own depth: a 1-bit scan of 20,000 x 20,000 pixels is 50 MB in the
    // file and 1.6 GB on screen.
    const QSize announced = reader.size();
    if (announced.isValid() && !PictureFits(announced))
        return QImage();
    // Qt's reader keeps an allocation limit of its own for what it cannot
    // tell in advance. Its default, 128 MB, would already refuse a colour
    // scan of an A4 page at 600 dpi (139 MB); for this read it is ours.
    const int qtLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)));
    const QImage picture = reader.read();
    QImageReader::setAllocationLimit(qtLimit);
    if (picture.isNull() || !PictureFits(picture.size()))
        return QImage();
    return picture.convertToFormat(QImage::Format_RGB32);
}

int BmpBitsPerPixel(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(30);
    if (head.size() < 26 || !head.startsWith("BM"))
        return -1;
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    // The info header follows the 14-byte file header; the old OS/2 form
    // (12 bytes) keeps its bit count 4 bytes earlier than all the others.
    const quint32 infoSize = qFromLittleEndian<quint32>(bytes + 14);
    const int at = infoSize == 12 ? 24 : 28;
    if (head.size() < at + 2)
        return -1;
    return qFromLittleEndian<quint16>(bytes + at);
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
