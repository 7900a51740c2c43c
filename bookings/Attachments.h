#pragma once

// Receipt attachments without a window: the attachment list of a booking
// (field Bildliste), which files are shown and their size text, and the
// zoom arithmetic of the attachments window (bookings/TFrame_Scanner.h).
//
// An attachment is a link: the full path of a picture file that stays where
// it is. Nothing here copies, moves, renames or deletes a file.

#include <QChar>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// ---------------------------------------------------------------------------
// The attachment list: full paths joined by #3, no separator at the end;
// the empty text holds no attachment.

inline const QChar AttachmentSep(3);

// The paths in order, as the tokens of the list (an empty token between two
// separators stays an empty path).
QStringList SplitAttachmentList(const QString &List);
// The paths appended one by one with AppendWithSep, so that an empty path
// adds no token of its own.
QString JoinAttachmentList(const QStringList &Paths);

// Whether a path can be kept in the data file as it is: the file's rows and
// fields are separated by control characters, and it is stored in
// Windows-1252. A path with a control character, or with a character that
// Windows-1252 cannot hold, would break the row or come back as another
// path.
bool CanStoreAttachmentPath(const QString &Path);

// ---------------------------------------------------------------------------
// The pictures of the attachments window, shared by every instance for the
// whole run: SourceBitmap the picture as loaded, ZoomBitmap the picture at
// the size shown. Both keep the last picture shown after the window closed.

extern QImage SourceBitmap;
extern QImage ZoomBitmap;

// Makes Bitmap empty (0 x 0) when there is one.
void EmptyBitmap(QImage *Bitmap);

// The extension of the path's file name, from its last '.' on, lower-cased:
// ".jpg" for SCAN.JPG; empty when the name has no '.'. A '.' in a folder
// name does not count.
QString PictureExtension(const QString &Path);
// Only ".bmp", ".jpg" and ".png" files that exist are shown; "scan.jpeg"
// can be linked but is not shown.
bool IsShownPicture(const QString &Path);

// Why a linked file shows no picture.
enum class TPictureFault {
    None,       // it is shown
    Missing,    // no file of that name
    NotShown,   // a kind of file that is not shown (its extension)
    Unreadable, // no picture the reader can read
    TooLarge,   // more pixels than MaxPicturePixels
};
// The fault a file shows before it is read: Missing, NotShown or None.
TPictureFault PictureFileFault(const QString &Path);
// What the attachments window says in place of the size text; Extension is
// the file's (PictureExtension). The empty text for None.
QString PictureFaultText(TPictureFault Fault, const QString &Extension);

// The largest picture the window holds, in pixels of 32 bits (256 MB): a
// loaded picture, and a zoomed one. A scan of 20,000 x 20,000 pixels, or a
// damaged header that announces such a size, would otherwise take all
// memory.
inline constexpr qint64 MaxPicturePixels = 256ll * 1024 * 1024 / 4;
bool PictureFits(const QSize &Size);

// Reads a picture file with Qt's image reader, as 32-bit pixels. The empty
// picture when the file cannot be read as a picture (Fault, when given,
// Unreadable), or when it is larger than MaxPicturePixels (TooLarge): its
// header is checked before any pixel is read, so that a file of a few bytes
// announcing a huge picture allocates nothing.
QImage ReadPicture(const QString &Path, TPictureFault *Fault = nullptr);

// The bits per pixel that a BMP file's header states; -1 when the file
// cannot be read or is no BMP file.
int BmpBitsPerPixel(const QString &Path);
// 1 "2F", 4 "16F", 8 "256F", 16 "16k", 24 "16M", 32 "16M+"; any other
// depth the empty text.
QString ColorDepthText(int BitsPerPixel);
// "16M, 1024 x 768 Pixel" for a ".bmp" file (the depth text first, also
// when it is empty), "640 x 480 Pixel" for any other.
QString PictureSizeText(const QString &Extension, int BitsPerPixel, int Width, int Height);
// What the bar under the picture shows: a blank and the path's folder, the
// path up to its last '/' without it.
QString PictureFolderCaption(const QString &Path);

// ---------------------------------------------------------------------------
// Zoom

// The zoom box's items, in order; "Ganze Seite" is the first choice.
QStringList ZoomItems();
inline const QString ZoomGanzeSeite = QStringLiteral("Ganze Seite");
inline const QString ZoomFensterbreite = QStringLiteral("Fensterbreite");
inline const QString Zoom100 = QStringLiteral("100%");

// The percentage of a zoom text: the whole number in it once its first '%'
// is removed; 100 for a text that is no whole number ("abc").
int ZoomPercent(const QString &Mode);

// Where the picture goes for a zoom mode.
struct TZoomLayout
{
    QSize PaintBox;         // the paint box's size, the zoomed picture's size
    bool ScrollBars = true; // "Ganze Seite" hides both scroll bars
    QRect ZoomRect;         // the picture's rectangle in the paint box
};

// The largest size a paint box can take (the toolkit's limit for a widget);
// sizes beyond it are cut to it.
inline constexpr int MaxPaintBoxSize = 16777215;

// The paint box and ZoomRect for a picture of Picture's size in a scroll box
// of ScrollBox's outer size, by the zoom text Mode:
// - "Ganze Seite": the picture fitted into the scroll box less 10 pixels on
//   each axis (ScaleToFit), but never enlarged: when both sides would grow,
//   it keeps its own size.
// - "Fensterbreite": the width of the scroll box less 60 pixels; the height
//   grows or shrinks by the same number of pixels scaled by H / W (cut
//   toward zero), and a landscape picture is 60 pixels lower still.
// - any other text a percentage (ZoomPercent): each side changed by its
//   percentage, the change cut toward zero.
// A side below 0 becomes 0. ZoomRect is the picture's size centred in the
// paint box, which is the whole paint box. Picture must not be empty.
TZoomLayout ZoomLayout(const QString &Mode, const QSize &Picture, const QSize &ScrollBox);

// Size centred in a box of Box's size, each offset rounded to the nearest
// integer (halves to the even one).
QRect CenteredRect(const QSize &Box, const QSize &Size);

// The paint box's left edge in the scroll box: 10 when it is wider than the
// scroll box, else centred (the difference halved, cut toward zero).
int PaintBoxLeft(int PaintBoxWidth, int ScrollBoxWidth);
// The paint box's top edge.
inline constexpr int PaintBoxTop = 2;

// Source stretched to Size: averaged where it is reduced, each pixel
// repeated where it is enlarged. The empty picture, as after a failed
// stretch, when it cannot be made or is larger than MaxPicturePixels (a
// zoom text such as "5000%" of a scanned page).
QImage StretchBitmap(const QImage &Source, const QSize &Size);
