#include "bookings/LineFile.h"

#include "data/FileReplace.h"
#include "data/Win1252.h"
#include "app/Utils.h"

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
    ReplaceFileContent(FileName, Utf8ToWin1252(text));
}
