#pragma once

// The file of the kill test: 10,000 bookings that differ from one
// generation to the next at the header, the first row and the last row, so
// that a file holding parts of two generations, or only part of one, shows.

#include "data/qv_csv.h"

#include <QString>
#include <QStringList>

inline constexpr int KillTestBookings = 10000;

// Makes a table of the test the given generation.
inline void SetKillTestGeneration(TcsvList &Table, int Generation)
{
    Table.WriteSectionValue(QStringLiteral("Kill"), QStringLiteral("Generation"),
                            QString::number(Generation));
    Table.SetValue(QStringLiteral("Beleg"), QStringLiteral("G%1").arg(Generation), 0);
    Table.SetValue(QStringLiteral("Buchungstext"), QStringLiteral("Ende %1").arg(Generation),
                   KillTestBookings - 1);
}

inline TcsvList KillTestTable(int Generation)
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(QStringList{"Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto", "MWSt",
                              "MWStProz", "Bestand", "ID", "EUER", "AfA", "Splittbuchung",
                              "Datalink", "Bildliste", "Empfaenger"}
                      .join(QChar(1)));
    table.Data.reserve(KillTestBookings);
    for (int i = 0; i < KillTestBookings; ++i) {
        const QString row
            = QStringList{QStringLiteral("1") + QChar(8) + QString::number(i + 1),
                          QStringLiteral("2") + QChar(8)
                              + QStringLiteral("%1.%2.2010")
                                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                          QStringLiteral("3") + QChar(8) + QStringLiteral("Büro:Porto"),
                          QStringLiteral("4") + QChar(8)
                              + QStringLiteral("Buchung %1 für Bäckerei & Co €").arg(i + 1),
                          QStringLiteral("5") + QChar(8)
                              + QStringLiteral("%1,%2").arg(i % 500).arg(i % 100, 2, 10, QLatin1Char('0')),
                          QStringLiteral("10") + QChar(8) + QString::number(i + 1),
                          QStringLiteral("16") + QChar(8) + QStringLiteral("Empfänger %1").arg(i % 37)}
                  .join(QChar(1));
        table.Data << row;
    }
    SetKillTestGeneration(table, Generation);
    return table;
}

inline int KillTestGeneration(const TcsvList &Table)
{
    bool ok = false;
    const int generation
        = Table.ReadSectionValue(QStringLiteral("Kill"), QStringLiteral("Generation")).toInt(&ok);
    return ok ? generation : -1;
}
