#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rows of a CSV text as a spreadsheet reads them: fields separated by
// Sep, rows ended by a line feed, a field in double quotes holding
// separators, line feeds and doubled quotes. A text ending in a line feed
// has no empty row after it.
inline QList<QStringList> ReadCsv(const QString &Text, QChar Sep)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < Text.size() && Text.at(i + 1) == u'"')
                field += Text.at(++i);
            else
                quoted = false;
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == Sep) {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}
