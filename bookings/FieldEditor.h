#pragma once

// The field editor's logic: every field of one booking row as raw text, and
// the edited values written back. No arithmetic, no formatting, no checks
// beyond what the row format itself cannot hold.

#include <QList>
#include <QString>

class TcsvList;

// One line of the editor: a field definition and the booking's value.
struct TFieldLine
{
    QString Nr;
    QString Name;
    QString Value;
};

// One line per field definition of List, in definition order, with the
// value of row Row (empty for a field the row lacks).
QList<TFieldLine> BookingFields(const TcsvList &List, int Row);

// The first line whose value the row format cannot hold: a field or value
// separator would cut the row into other fields, a line break would cut the
// file into other rows. -1 when every value can be stored.
int UnstorableField(const TcsvList &List, const QList<TFieldLine> &Lines);

// Writes every line's value into row Row under its name, in order, changed
// or not; a field the row lacks stays absent while its value is empty.
// Raises ListIndexError for a row outside the table.
void StoreBookingFields(TcsvList &List, int Row, const QList<TFieldLine> &Lines);
