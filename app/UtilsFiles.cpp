// The utility unit: files, the host name and the installation mode.

#include "app/Utils.h"

#include "data/Errors.h"
#include "data/Win1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/utsname.h>

// Set by InitUtils.
QString AppDir;
QString ResourcesDir;
QString AppConfigDir;
QString AppConfigFile;
QString HomeDir;

namespace {

bool statEntry(const QString &Name, struct stat &Info)
{
    if (Name.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(Name);
    return ::stat(path.constData(), &Info) == 0;
}

bool entryExists(const QString &Name)
{
    struct stat info;
    return statEntry(Name, info);
}

} // namespace

qint64 GetFileSize(const QString &Name)
{
    // Folders are entries too and report the size the file system gives them.
    struct stat info;
    if (!statEntry(Name, info))
        return -1;
    return qint64(info.st_size);
}

QString LoadTextFile(const QString &Name)
{
    // Every file is taken as Windows-1252; the encoding is never guessed.
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError::cannotRead(Name, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError::cannotRead(Name, file.errorString());
    return Win1252ToUtf8(bytes);
}

bool CopyFile(const QString &Source, const QString &Dest)
{
    // Both QFiles close when they go, also when a step throws.
    QFile source(Source);
    if (!source.open(QIODevice::ReadOnly))
        throw FileError::cannotRead(Source, source.errorString());

    // Emptying Dest would destroy the source when both name the same file.
    struct stat sourceInfo;
    struct stat destInfo;
    if (statEntry(Source, sourceInfo) && statEntry(Dest, destInfo)
        && sourceInfo.st_dev == destInfo.st_dev && sourceInfo.st_ino == destInfo.st_ino)
        throw FileError::cannotWrite(Dest, QStringLiteral("Quelle und Ziel sind dieselbe Datei"));

    // Unbuffered, and what a write leaves is written again: a disk that
    // fills up takes part of a write without a reason, and only the next
    // write says why it stops.
    QFile dest(Dest);
    if (!dest.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw FileError::cannotCreate(Dest, dest.errorString());

    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(buffer.data(), buffer.size());
        if (n < 0)
            throw FileError::cannotRead(Source, source.errorString());
        if (n == 0)
            break;
        for (qint64 done = 0; done < n;) {
            const qint64 written = dest.write(buffer.constData() + done, n - done);
            if (written <= 0)
                throw FileError::cannotWrite(Dest, dest.errorString());
            done += written;
        }
    }
    return true;
}

QString GetHostName()
{
    struct utsname name;
    if (::uname(&name) != 0)
        return QString();
    return QString::fromLocal8Bit(name.nodename);
}

QString MobilePath(const QString &Path)
{
    // The installed layout ("Fixed") keeps every path as it is; the portable
    // layout, which would map paths onto the program's drive, is never taken.
    return Path;
}

QString UniqueFileName(const QString &Name, const QString &Start)
{
    qint64 number = 1;
    if (!Start.isEmpty())
        number = StrToInt(Start); // raises ConvertError for a Start that is no number
    else if (!entryExists(Name))
        return Name;

    // Base name and extension of the file name part only: a '.' or digits
    // in a folder name belong to neither.
    const qsizetype nameStart = Name.lastIndexOf(QLatin1Char('/')) + 1;
    qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        dot = Name.size();
    const QString extension = Name.mid(dot);
    qsizetype baseEnd = dot;
    while (baseEnd > nameStart && Name[baseEnd - 1].isDigit() && Name[baseEnd - 1].unicode() < 0x80)
        --baseEnd;
    const QString base = Name.left(baseEnd);

    if (!Start.isEmpty()) {
        const QString candidate = base + Start + extension;
        if (!entryExists(candidate))
            return candidate;
    }
    for (;; ++number) {
        const QString candidate = base + QString::number(number) + extension;
        if (!entryExists(candidate))
            return candidate;
    }
}

QDateTime GetFileDate(const QString &Name)
{
    const QFileInfo info(Name);
    return info.exists() ? info.lastModified() : QDateTime::currentDateTime();
}

void WaitMs(int Milliseconds, bool ProcessEvents)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    while (QDateTime::currentMSecsSinceEpoch() - start <= Milliseconds) {
        if (ProcessEvents)
            QCoreApplication::processEvents();
    }
}
