#pragma once

// The scanning functions of the attachments window. Its scan buttons are
// hidden, so none of this is reachable for the user; it stays for a
// machine that has the TWAIN library.
//
// The library "eztw32" is loaded by name at run time along the system's
// library path and unloaded after each call; the program never brings one
// of its own.

#include <QString>
#include <QtGlobal>

class QImage;

// The requests CallTwain knows.
inline const QString TwainAcquireToFileName = QStringLiteral("TWAIN_AcquireToFileName");
inline const QString TwainSelectImageSource = QStringLiteral("TWAIN_SelectImageSource");

// Results of CallTwain besides the library's own.
inline constexpr int TwainLibraryMissing = -99;
inline constexpr int TwainFunctionMissing = -98;

// Runs a request through the library "eztw32": TWAIN_AcquireToFileName
// calls the library's "TWAIN_AcquireToFilename" with the window handle and
// the file name and gives its result; TWAIN_SelectImageSource calls the
// function of that name with the window handle and gives 0. -99 when the
// library cannot be loaded, -98 when it lacks the function (or the request
// is none of the two). A C++ exception raised inside the call is dropped:
// the acquire request then gives -98, the source request 0.
int CallTwain(const QString &Request, const QString &FileName, quintptr WindowHandle);
// The same with another library, named as QLibrary finds it.
int CallTwainLibrary(const QString &Library, const QString &Request, const QString &FileName,
                     quintptr WindowHandle);

// What the source button says about a result: the library or the function
// missing, or "Fehler n aufgetreten."; the empty text for 0.
QString TwainResultMessage(int Result);

// Writes a scanned picture: as JPEG of quality 90 when the lower-cased name
// contains ".jpg" or ".jpeg", else as BMP when it contains ".bmp", else not
// at all. A failed write raises FileError.
void SaveScanImage(const QImage &Bitmap, const QString &FileName);
