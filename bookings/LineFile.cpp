#include "bookings/LineFile.h"

#include "data/Errors.h"
#include "data/FileReplace.h"
#include "data/Win1252.h"
#include "app/Utils.h"

#include <QFileInfo>
#include <QSet>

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

void refuseUnreadLineFile(const QString &FileName)
{
    if (unreadFiles().contains(key(FileName)))
        throw FileError(QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden und bleibt unverändert: "
                                       "Die Änderung wird nicht in ihr gespeichert.")
                            .arg(FileName));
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

void ForgetUnreadLineFiles()
{
    unreadFiles().clear();
}

void SaveLineFile(const QString &FileName, const QStringList &Lines)
{
    refuseUnreadLineFile(FileName);
    QString text;
    for (const QString &line : Lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    ReplaceFileContent(FileName, Utf8ToWin1252(text));
}
