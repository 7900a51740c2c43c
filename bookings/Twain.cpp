/*
 * Runs one scanning request at a time through a library loaded by name, turns its result codes
 * into messages, and writes scanned pictures to disk. CallTwain only fixes the library name.
 * CallTwainLibrary loads the library, resolves the single function the request names, calls it
 * with the window handle and unloads the library again before returning, so no state is kept
 * between calls.
 */
#include "bookings/Twain.h"

#include "data/Errors.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLibrary>

namespace {

using AcquireToFilenameFunction = int (*)(void *Window, const char *FileName);
using SelectImageSourceFunction = int (*)(void *Window);

} // namespace

int CallTwain(const QString &Request, const QString &FileName, quintptr WindowHandle)
{
    return CallTwainLibrary(QStringLiteral("eztw32"), Request, FileName, WindowHandle);
}

int CallTwainLibrary(const QString &Library, const QString &Request, const QString &FileName,
                     quintptr WindowHandle)
{
    QLibrary library(Library);
    if (!library.load())
        return TwainLibraryMissing;

    // Stays -98 when the request text is neither known request or its function cannot be resolved;
    // only a call that returns replaces it with the library's code.
    int result = TwainFunctionMissing;
    void *window = reinterpret_cast<void *>(WindowHandle);
    if (Request == TwainAcquireToFileName) {
        if (auto acquire = reinterpret_cast<AcquireToFilenameFunction>(
                library.resolve("TWAIN_AcquireToFilename"))) {
            // The name in the file system's local 8-bit encoding, held in name until the call has
            // returned.
            const QByteArray name = QFile::encodeName(FileName);
            // A call that fails reports as a function that could not run.
            try {
                result = acquire(window, name.constData());
            } catch (...) {
            }
        }
    } else if (Request == TwainSelectImageSource) {
        if (auto select = reinterpret_cast<SelectImageSourceFunction>(
                library.resolve("TWAIN_SelectImageSource"))) {
            try {
                select(window);
            } catch (...) {
            }
            // Set after the call whether it returned or threw, so a resolved source function
            // always gives 0.
            result = 0;
        }
    }
    library.unload();
    return result;
}

QString TwainResultMessage(int Result)
{
    switch (Result) {
    case 0: return QString();
    case TwainLibraryMissing: return QStringLiteral("Die Datei eztw32.dll konnte nicht gefunden werden!");
    case TwainFunctionMissing: return QStringLiteral("Die Funktion konnte nicht ausgeführt werden!");
    default: return QStringLiteral("Fehler %1 aufgetreten.").arg(Result);
    }
}

void SaveScanImage(const QImage &Bitmap, const QString &FileName)
{
    const QString lower = FileName.toLower();
    QByteArray format;
    // These are substring tests, not suffix tests, so "scan.jpg.bak" is still written as JPEG; any
    // other name returns without writing anything.
    if (lower.contains(QLatin1String(".jpg")) || lower.contains(QLatin1String(".jpeg")))
        format = "JPEG";
    else if (lower.contains(QLatin1String(".bmp")))
        format = "BMP";
    else
        return;
    QImageWriter writer(FileName, format);
    if (format == "JPEG")
        writer.setQuality(90);
    if (!writer.write(Bitmap))
        throw FileError::cannotWrite(FileName, writer.errorString());
}
