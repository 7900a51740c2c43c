#pragma once

// Generated bookings tables for the tests that hold a computation against
// its literal reading of the expanded table: normal and split bookings,
// fields missing, values that are no date or no number, empty values,
// split parts short of cells or empty, a field given twice or without a
// value separator, texts with umlauts and line-break marks, and dates
// around the half year and the turn of the year in the written forms a
// file may hold.

#include "tests/bookings/SplitNotation.h"

#include "app/Utils.h"
#include "data/qv_csv.h"

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>

#include <iterator>

struct TGeneratedBookingsOptions
{
    int Rows = 80;
    // The share of dates that are no date, in one of so many rows; 0 for
    // none.
    int BadDateEvery = 0;
    QStringList Kategorien;
    QStringList EuerTexts;
};

inline TcsvList GeneratedBookings(quint32 Seed, const TGeneratedBookingsOptions &Options)
{
    QRandomGenerator random(Seed);
    const auto chance = [&random](int OneIn) { return OneIn > 0 && random.bounded(OneIn) == 0; };
    const auto pick = [&random](const QStringList &From) {
        return From.isEmpty() ? QString() : From.at(int(random.bounded(int(From.size()))));
    };
    const QStringList amounts{"1,10", "0,01", "-0,05", "12,5", "0,00", "", "x", "1000,49", "-7,3",
                              "0,1",  "0,2",  "3",     "1.234,50", "1e3", " 2,00", "9,99"};
    const QStringList texts{"Porto", "Büromaterial", "Übernachtung%Hotel", "", "Straße", "Fahrkarte",
                            "Ärztekammer", "Tankstelle €", "MIETE", "miete"};
    const QStringList afa{"", "0", "x", "3", "5", "10", "-2"};
    const auto datum = [&]() -> QString {
        // Around 1 July and the turn of the year, a few years apart.
        const QDate anchors[] = {QDate(2010, 6, 29), QDate(2010, 12, 30), QDate(2009, 12, 30),
                                 QDate(2011, 6, 29), QDate(2010, 3, 1),   QDate(2012, 1, 1)};
        const QDate date = anchors[random.bounded(int(std::size(anchors)))].addDays(int(random.bounded(4)));
        if (chance(Options.BadDateEvery))
            return pick({"", "32.01.2010", "abc", "1.13.2010", "29.02.2011"});
        if (chance(8))
            return QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year());
        if (chance(12))
            return QStringLiteral(" %1.%2.%3").arg(date.day()).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.year());
        return DateToStr(date);
    };
    const auto text = [&] { return pick(texts).replace(QLatin1Char('%'), QChar(2)); };

    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFields());
    for (int r = 0; r < Options.Rows; ++r) {
        table.Data.append(QString());
        // Each field now and then missing; the others in an order of their
        // own.
        const auto set = [&](const char *Name, const QString &Value) {
            if (!chance(9))
                table.SetValue(QLatin1String(Name), Value, r);
        };
        set("Beleg", QString::number(r + 1));
        // A date goes missing only where dates that are no date are asked
        // for: any row without one ends an evaluation.
        if (!chance(Options.BadDateEvery))
            table.SetValue(QStringLiteral("Datum"), datum(), r);
        set("Buchungstext", text());
        set("ID", QString::number(r + 100));
        const bool split = chance(4);
        set("Kategorie", split ? QStringLiteral("Splittbuchung") : pick(Options.Kategorien));
        set("Aus", pick(amounts));
        set("Netto", pick(amounts));
        set("MWSt", pick(amounts));
        set("EUER", pick(Options.EuerTexts));
        set("AfA", pick(afa));
        set("Empfaenger", pick({"Post", "Bäckerei Müller", ""}));
        if (split) {
            QStringList parts;
            for (int p = int(random.bounded(4)); p > 0; --p) {
                QStringList cells{text(),          pick(Options.Kategorien), pick(amounts), pick(amounts),
                                  pick(amounts),   pick({"19", "7", ""}),    pick(Options.EuerTexts),
                                  pick(afa)};
                // A part short of cells, or with none.
                if (chance(6))
                    cells = cells.mid(0, int(random.bounded(8)));
                parts.append(cells.join(QChar(5)));
            }
            set("Splittbuchung", parts.join(QChar(6)));
        }
        QString row = table.Data.at(r);
        // A field given twice reads as the first; a field without a value
        // separator holds no tag.
        if (chance(15))
            row += QChar(1) + QStringLiteral("6") + QChar(8) + pick(amounts);
        if (chance(15))
            row += QChar(1) + QStringLiteral("3") + QChar(8) + pick(Options.Kategorien);
        if (chance(15))
            row = QStringLiteral("2") + QChar(1) + row;
        table.Data.replace(r, row);
    }
    return table;
}
