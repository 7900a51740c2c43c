#include "bookings/LineFile.h"

#include "data/Errors.h"
#include "data/Win1252.h"
#include "app/Utils.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

QStringList LoadLineFile(const QString &FileName)
{
    return SplitLines(LoadTextFile(FileName));
}

void SaveLineFile(const QString &FileName, const QStringList &Lines)
{
    QString text;
    for (const QString &line : Lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    const QByteArray bytes = Utf8ToWin1252(text);

    // QSaveFile replaces a file the user may not write as long as the folder
    // allows it; refuse that, as a plain write would.
    if (::access(QFile::encodeName(FileName).constData(), W_OK) != 0 && errno != ENOENT)
        throw FileError::cannotWrite(FileName, qt_error_string(errno));

    // Written beside the old file and renamed over it once complete, so a
    // failed write never leaves half a list behind.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError::cannotCreate(FileName, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError::cannotWrite(FileName, reason);
    }
    if (!file.commit())
        throw FileError::cannotWrite(FileName, file.errorString());
}
