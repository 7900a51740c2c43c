#pragma once

#include <QString>
#include <QStringList>

// Readable stored texts for the tests: '|' stands for the field separator
// #1, '~' for the value separator #8, '^' for the cell separator #5, '$' for
// the part separator #6 and '%' for the line-break mark #2.
// "5~1,00|13~a^b$c" is 5 #8 1,00 #1 13 #8 a #5 b #6 c.
inline QString N(const QString &Notation)
{
    QString text = Notation;
    text.replace(QLatin1Char('|'), QChar(1));
    text.replace(QLatin1Char('~'), QChar(8));
    text.replace(QLatin1Char('^'), QChar(5));
    text.replace(QLatin1Char('$'), QChar(6));
    text.replace(QLatin1Char('%'), QChar(2));
    return text;
}

// The field list of a new file (#1-joined), tags 1 to 16 in this order.
inline QString DefaultFields()
{
    return QStringList{"Beleg",   "Datum",    "Kategorie", "Buchungstext", "Aus", "Netto",
                       "MWSt",    "MWStProz", "Bestand",   "ID",           "EUER", "AfA",
                       "Splittbuchung", "Datalink", "Bildliste", "Empfaenger"}
        .join(QChar(1));
}
