#include "reports/CsvExport.h"

#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/FileReplace.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"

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
    ReplaceFileContent(FileName, Utf8ToWin1252(text));
    return int(lines.size()) - 1;
}
