#pragma once

#include "data/qv_csv.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

// Bookings tables for the tests, built from readable rows.
using Fields = QList<QPair<QString, QString>>;

// The 16 fields of a new file, joined by #1.
inline QString NewFileFields()
{
    return QStringList{"Beleg",   "Datum",    "Kategorie", "Buchungstext", "Aus", "Netto",
                       "MWSt",    "MWStProz", "Bestand",   "ID",           "EUER", "AfA",
                       "Splittbuchung", "Datalink", "Bildliste", "Empfaenger"}
        .join(QChar(1));
}

// A table with the fields of a new file (plus Extra, #1-joined) and one row
// per entry, each holding only the fields given.
inline std::unique_ptr<TcsvList> MakeTable(const QList<Fields> &Rows,
                                           const QString &Extra = QString())
{
    auto table = std::make_unique<TcsvList>(QChar(1), QChar(8));
    table->NewFile(Extra.isEmpty() ? NewFileFields() : NewFileFields() + QChar(1) + Extra);
    for (const Fields &fields : Rows) {
        table->Data.append(QString());
        for (const auto &[name, value] : fields)
            table->SetValue(name, value, int(table->Data.size()) - 1);
    }
    return table;
}

// One value of every row, in row order.
inline QStringList Column(const TcsvList &Table, const QString &Name)
{
    QStringList values;
    for (int row = 0; row < Table.Data.size(); ++row)
        values.append(Table.GetValue(Name, row));
    return values;
}
