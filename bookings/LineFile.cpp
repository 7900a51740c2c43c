#include "bookings/LineFile.h"

#include "data/Errors.h"
#include "data/Win1252.h"
#include "app/Utils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <unistd.h>

namespace {

// The absolute names of the list files that exist but could not be read.
QSet<QString> &unreadFiles()
{
    static QSet<QString> files;
    return files;
}

QString key(const QString &FileName)
{
    return QFileInfo(FileName).absoluteFilePath();
}

} // namespace

QStringList LoadLineFile(const QString &FileName)
{
    QString text;
    try {
        text = LoadTextFile(FileName);
    } catch (...) {
        if (QFileInfo::exists(FileName))
            unreadFiles().insert(key(FileName));
        throw;
    }
    unreadFiles().remove(key(FileName));
    return SplitLines(text);
}

void RefuseUnreadLineFile(const QString &FileName)
{
    if (unreadFiles().contains(key(FileName)))
        throw FileError(QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden und bleibt unverändert: "
                                       "Die Änderung wird nicht in ihr gespeichert.")
                            .arg(FileName));
}

void ForgetUnreadLineFiles()
{
    unreadFiles().clear();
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
