#pragma once

#include <QString>
#include <QStringList>

// Readable rows for the tests: '|' stands for the field separator #1 and '~'
// for the value separator #8, so "11~x|1~y" is 11 #8 x #1 1 #8 y.
inline QString Row(const QString &Notation)
{
    QString row = Notation;
    row.replace(QLatin1Char('|'), QChar(1));
    row.replace(QLatin1Char('~'), QChar(8));
    return row;
}

inline const QChar FS(1);
inline const QChar VS(8);

// The field list of a new file (#1-joined), tags 1 to 16 in this order.
inline QString DefaultFields()
{
    return QStringList{"Beleg",   "Datum",    "Kategorie", "Buchungstext", "Aus", "Netto",
                       "MWSt",    "MWStProz", "Bestand",   "ID",           "EUER", "AfA",
                       "Splittbuchung", "Datalink", "Bildliste", "Empfaenger"}
        .join(QChar(1));
}
