#include "reports/CsvExport.h"

#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Errors.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace {

// Replaces FileName by Bytes in one step: the bytes go to a temporary file
// beside it, renamed over the old one only once all of them are written.
void ReplaceFile(const QString &FileName, const QByteArray &Bytes)
{
    // QSaveFile would replace a file the user may not write as long as the
    // folder allows it; refuse that, as a plain write would.
    if (::access(QFile::encodeName(FileName).constData(), W_OK) != 0 && errno != ENOENT)
        throw FileError::cannotWrite(FileName, qt_error_string(errno));

    // Unbuffered, so that the one write reports how much reached the disk:
    // through Qt's buffer a write cut short (disk full, file size limit)
    // still ends in a commit that succeeds, over the old file.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError::cannotCreate(FileName, file.errorString());
    errno = 0;
    if (file.write(Bytes) != Bytes.size()) {
        const QString reason = errno != 0 ? qt_error_string(errno) : file.errorString();
        file.cancelWriting();
        throw FileError::cannotWrite(FileName, reason);
    }
    if (!file.commit())
        throw FileError::cannotWrite(FileName, file.errorString());
}

} // namespace

QStringList CsvExportLines(const TcsvList &List, const TSortIndex &Index, bool Down, QChar Sep)
{
    QStringList lines;
    lines.reserve(Index.Count() + 1);

    QString header;
    for (const TCSVFieldDef &def : List.FieldDefs) {
        header += def.Name;
        header += Sep;
    }
    lines << header;

    const int count = Index.Count();
    for (int i = 0; i < count; ++i) {
        const int row = Index.Objects(GetListPos(i, count, Down));
        QString line;
        // By name, as every reader of the table: a field the row lacks
        // gives the empty value.
        for (const TCSVFieldDef &def : List.FieldDefs) {
            line += List.GetValue(def.Name, row);
            line += Sep;
        }
        lines << line;
    }
    return lines;
}

QString CsvFileName(const QString &Name)
{
    const qsizetype folderEnd = qMax(Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    return (dot > folderEnd ? Name.left(dot) : Name) + QStringLiteral(".csv");
}

int ExportCsv(const QString &FileName, const TcsvList &List, const TSortIndex &Index, bool Down,
              QChar Sep)
{
    const QStringList lines = CsvExportLines(List, Index, Down, Sep);
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    // The line feed is ASCII, so converting the whole text converts each
    // line; characters without a Windows-1252 form are dropped.
    ReplaceFile(FileName, Utf8ToWin1252(text));
    return int(lines.size()) - 1;
}
